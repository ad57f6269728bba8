// SPDX-License-Identifier: MIT
#pragma once
// The per-user settings store: every section and key the game reads or writes, in one table, and
// typed access to them. The names are those of the existing settings files and stay as they are.
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QSettings;

namespace tarvu {
class IniFile;
}

namespace tarvu {

// One value of the store, as a change writes it.
struct SettingValue {
    QString section;
    QString key;
    QString value;
};

// Text values by section and key. A write goes through to the disk and is checked.
class SettingsStore {
public:
    // Reads a value as the store holds it: (section, key, default) -> value.
    using Reader = std::function<QString(const QString&, const QString&, const QString&)>;
    // A change worked out from the values as they are when it is written.
    using Change = std::function<std::vector<SettingValue>(const Reader&)>;

    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    virtual ~SettingsStore();

    virtual QString value(const QString& section, const QString& key,
                          const QString& defaultValue) = 0;
    // Writes what `change` makes of the values as they are on the disk at this moment (another
    // copy of the game may have changed them since this one read them), all in one write: they
    // reach the disk together or not at all. False when they did not reach it; they are kept for
    // the rest of the run either way, and the change is made again, over what the disk then
    // holds, with the next write that does.
    [[nodiscard]] virtual bool update(const Change& change) = 0;
    [[nodiscard]] bool setValues(std::vector<SettingValue> values) {
        return update([values = std::move(values)](const Reader&) { return values; });
    }
    [[nodiscard]] bool setValue(const QString& section, const QString& key, const QString& value) {
        return setValues({{section, key, value}});
    }
    // Where the values live, as the player would look for it.
    [[nodiscard]] virtual QString location() const = 0;
    // Why the store's file could not be used when it was opened (not a regular file, too large,
    // unreadable); empty when it could. Such a store keeps this run's values in memory only and
    // never touches the file.
    [[nodiscard]] virtual QString openProblem() const = 0;
    // Why the last write did not reach the disk, for the player; empty after one that did.
    [[nodiscard]] virtual QString writeProblem() const = 0;
};

// The user's settings, where the system keeps them. Elsewhere than on Windows they are the INI
// file "tarvu/tarvu.conf" in the user's configuration folder (XDG_CONFIG_HOME when that is an
// absolute path, else ~/.config), or the file a caller names; that file is read and written as
// the game's other files are (only a regular file of a sane size, decoded as they are, replaced
// whole and atomically, never through a link). On Windows they are in the registry, reached
// through QSettings, unless a caller names a file.
class UserSettingsStore final : public SettingsStore {
public:
    UserSettingsStore();
    explicit UserSettingsStore(const QString& iniPath);
    ~UserSettingsStore() override;

    QString value(const QString& section, const QString& key, const QString& defaultValue) override;
    bool update(const Change& change) override;
    [[nodiscard]] QString location() const override { return m_location; }
    [[nodiscard]] QString openProblem() const override { return m_openProblem; }
    [[nodiscard]] QString writeProblem() const override { return m_writeProblem; }

private:
    void open();
    bool writeFile();
    bool writeRegistry();
    QSettings& registry();

    QString m_path; // the INI file; empty for the registry
    QString m_location;
    QString m_openProblem;
    QString m_writeProblem;
    std::unique_ptr<IniFile> m_file; // the values as last read or written
    std::unique_ptr<QSettings> m_registry;
    std::vector<Change> m_pending;    // changes that could not be written yet, in order
    QMap<QString, QString> m_unsaved; // what they made of the values, "Section/Key" -> value
};

enum class Setting {
    WindowTop,       // WindowPos/Top: the main window's outer top edge, in 1/1440 inch
    WindowLeft,      // WindowPos/Left: its left edge
    PlayerName,      // Option/PlayerName: the name stored with every new record
    WarningSoundOff, // Option/BeepSw: "1" when the warning sound is off, "0" when it plays
    CharacterFile,   // Option/Character: an icon file for the character; empty for the built-in
    ResumeAtStart,   // Panic/taihenda: "1" after the Esc exit, so that the next start resumes
    ResumeFolders,   // Panic/Folders: the game folders whose Esc exit is still to be resumed
};

struct SettingKey {
    const char16_t* section;
    const char16_t* key;
    const char16_t* defaultValue;
};
SettingKey keyOf(Setting s);

// The player name before the first start has asked the system for the owner's.
inline constexpr char16_t kUnregisteredName[] = u"未登録";

class Settings {
public:
    explicit Settings(SettingsStore& store) : m_store(store) {}

    [[nodiscard]] QString text(Setting s) const;
    [[nodiscard]] bool setText(Setting s, const QString& value);

    [[nodiscard]] double windowTop() const; // 1/1440 inch; 0 when the text holds no number
    [[nodiscard]] double windowLeft() const;
    [[nodiscard]] bool setWindowPosition(const QString& top, const QString& left);
    // False until End has stored a position: the first start places the window itself.
    [[nodiscard]] bool hasWindowPosition() const;
    [[nodiscard]] QString playerName() const { return text(Setting::PlayerName); }
    [[nodiscard]] bool setPlayerName(const QString& name) {
        return setText(Setting::PlayerName, name);
    }
    // Any value but 0 switches the sound off; the switch is written as "1" or "0".
    [[nodiscard]] bool warningSoundOff() const;
    [[nodiscard]] bool setWarningSoundOff(bool off);
    [[nodiscard]] QString characterFile() const { return text(Setting::CharacterFile); }
    [[nodiscard]] bool setCharacterFile(const QString& path) {
        return setText(Setting::CharacterFile, path);
    }
    // Whether the game folder `folder` is to resume at this start. Only the numeric value 1 of
    // the flag asks for a resume, and only of the folders listed with it: copies of the game in
    // other folders share the store, and one must not take up another's position. A flag with no
    // list was written by an earlier version, which knew of one folder only; it counts for any.
    [[nodiscard]] bool resumeAtStart(const QString& folder) const;
    // Adds `folder` to the folders to resume, or takes it off, in the list as it is on the disk
    // at the moment of writing (other copies change it too); the flag stays "1" while any folder
    // is left to resume. The list and the flag are written together, in one write.
    [[nodiscard]] bool setResumeAtStart(const QString& folder, bool resume);

    [[nodiscard]] QString location() const { return m_store.location(); }
    [[nodiscard]] QString openProblem() const { return m_store.openProblem(); }
    [[nodiscard]] QString writeProblem() const { return m_store.writeProblem(); }

private:
    SettingsStore& m_store;
};

// The numbers in the store's texts. Numeric values are read with leadingNumber (textio.h).
//
// Window positions are stored in 1/1440 inch, the unit of the old Windows program's settings, so
// that a settings file written by it, or by this program at another screen resolution, puts the
// window in the same place. twipsToPixels and pixelsToTwipsText are the only conversions.
inline constexpr double kTwipsPerInch = 1440.0;
// The farthest a stored window position may put the window, in pixels either way: far beyond any
// screen, yet small enough that no geometry worked out from it can overflow.
inline constexpr int kMaxWindowCoordinate = 1'000'000;

// Rounds to the nearest integer, halves to even, kept within the int range.
int roundToInt(double value);
// A stored position in 1/1440 inch to whole pixels on a display of the given dots per inch,
// worked out in floating point and clamped to kMaxWindowCoordinate either way.
int twipsToPixels(double twips, double dpi);
// A pixel position to the stored text: a whole number of 1/1440 inch, no blank, no point.
QString pixelsToTwipsText(int pixels, double dpi);

} // namespace tarvu
