#pragma once
// The platform services the windows need, behind one seam, so that tests can script the answers
// instead of fighting modal loops.
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace tarvu {

class SettingsStore;

class Platform {
public:
    Platform();
    virtual ~Platform();

    // A modal message box with one OK button and no icon.
    virtual void message(QWidget* parent, const QString& text, const QString& title) = 0;
    // A modal Yes/No box with Yes as the default and no icon; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& text, const QString& title) = 0;
    // A one-line input box; Cancel gives the empty text.
    virtual QString inputBox(QWidget* parent, const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
    // The file-open dialog; nullopt when the player cancels.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                                const QString& filter) = 0;
    // Shows a dialog modally and returns its result.
    virtual int runModal(QDialog* dialog) = 0;

    // Asynchronous playback of a WAV file; a new sound cuts off the one playing.
    virtual void playSound(const QString& path) = 0;
    virtual void stopSounds() = 0;

    // Opens the help document (non-modal).
    virtual void openHelp(QWidget* parent, const QString& appPath) = 0;

    // The name of the machine's registered owner, or "不明".
    virtual QString ownerName() = 0;
    virtual QDateTime now() = 0;

    // The per-user settings store: text values by section and key. A write goes through to the
    // disk and is checked: false when it did not get there (the value holds for this run).
    virtual QString setting(const QString& section, const QString& key,
                            const QString& defaultValue);
    [[nodiscard]] virtual bool setSetting(const QString& section, const QString& key,
                                          const QString& value);
    // Where the store lives, to name it in a message.
    virtual QString settingsLocation();
    // Why the store's file could not be used at all (then nothing is saved); empty when it can.
    virtual QString settingsProblem();

    // Ends the program at once.
    virtual void endProgram() = 0;

private:
    SettingsStore& store();

    std::unique_ptr<SettingsStore> m_store;
};

// The real services: Qt's dialogs, Qt Multimedia, QSettings and the account database.
std::unique_ptr<Platform> makeDesktopPlatform();

// The owner name: on Windows the registered owner, elsewhere the account's full name; "不明"
// when there is none.
QString accountOwnerName();
// The full name in a passwd comment field (its first comma-separated part), or "不明".
QString ownerNameFromGecos(const char* gecos);

} // namespace tarvu
