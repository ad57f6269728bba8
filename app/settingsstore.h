#pragma once
// The per-user settings store: text values by section and key. On Windows the registry; elsewhere
// the file "tarvu/tarvu.conf" in the user's configuration folder (XDG_CONFIG_HOME).
#include <QMap>
#include <QString>

#include <memory>

class QSettings;

namespace tarvu {

class SettingsStore {
public:
    // The user's own store.
    SettingsStore();
    // A store in the INI file at `path` (a test's, or a folder the program was told to use).
    explicit SettingsStore(const QString& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString value(const QString& section, const QString& key, const QString& defaultValue);
    // Writes the value through to the disk and checks that it got there: false when it did not.
    // The value is kept for the rest of the run either way.
    [[nodiscard]] bool setValue(const QString& section, const QString& key, const QString& value);

    // Where the values live, as the player would look for it.
    QString location() const { return m_location; }
    // Why the store's file could not be used when it was opened (not a regular file, too large,
    // unreadable); empty when it could. Such a store keeps this run's values in memory only and
    // never touches the file.
    QString openProblem() const { return m_openProblem; }

private:
    void open();
    QSettings& settings();

    QString m_path; // the INI file; empty for the platform's native store
    QString m_location;
    QString m_openProblem;
    std::unique_ptr<QSettings> m_settings;
    QMap<QString, QString> m_unsaved; // values that could not be written, for this run
};

} // namespace tarvu
