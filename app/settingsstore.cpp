#include "app/settingsstore.h"

#include "records/textio.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace tarvu {

namespace {

QString userIniPath() {
#ifdef Q_OS_WIN
    return {};
#else
    // Where QSettings keeps the native store of organisation "tarvu", application "tarvu".
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tarvu/tarvu.conf");
#endif
}

} // namespace

SettingsStore::SettingsStore() : m_path(userIniPath()) {
    open();
}

SettingsStore::SettingsStore(const QString& path) : m_path(path) {
    open();
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::open() {
    if (m_path.isEmpty()) {
        m_location = QStringLiteral("HKEY_CURRENT_USER\\Software\\tarvu\\tarvu");
        return;
    }
    m_location = QDir::toNativeSeparators(m_path);
    // QSettings reads the whole file as it opens: a pipe would block it for good, a device
    // would fill the memory. Such a file is left alone.
    QString reason;
    if (checkReadable(m_path, kSettingsFileLimit, &reason) == ReadStatus::Unreadable)
        m_openProblem = reason;
}

QSettings& SettingsStore::settings() {
    if (!m_settings) {
        if (m_path.isEmpty())
            m_settings =
                std::make_unique<QSettings>(QStringLiteral("tarvu"), QStringLiteral("tarvu"));
        else
            m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    }
    return *m_settings;
}

QString SettingsStore::value(const QString& section, const QString& key,
                             const QString& defaultValue) {
    const QString name = section + u'/' + key;
    if (const auto it = m_unsaved.constFind(name); it != m_unsaved.cend())
        return *it;
    if (!m_openProblem.isEmpty())
        return defaultValue;
    const QVariant v = settings().value(name, defaultValue);
    // An unquoted value with commas, typed into the file by hand, reads back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

bool SettingsStore::setValue(const QString& section, const QString& key, const QString& value) {
    const QString name = section + u'/' + key;
    if (!m_openProblem.isEmpty()) {
        m_unsaved.insert(name, value);
        return false;
    }
    if (!m_path.isEmpty() && !writeRefusal(m_path).isEmpty()) {
        // Replaced by something no writer may write through since it was opened.
        m_unsaved.insert(name, value);
        return false;
    }
    m_unsaved.insert(name, value);
    QSettings& s = settings();
    // Values that could not be written before go along, so that they reach the disk as soon as
    // it takes a write again.
    for (auto it = m_unsaved.cbegin(); it != m_unsaved.cend(); ++it)
        s.setValue(it.key(), it.value());
    s.sync();
    if (s.status() == QSettings::AccessError) {
        // The status stays set once an error was met: a fresh object tries the next write anew.
        m_settings.reset();
        return false;
    }
    m_unsaved.clear();
    return true;
}

} // namespace tarvu
