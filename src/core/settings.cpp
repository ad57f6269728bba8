// SPDX-License-Identifier: MIT
#include "core/settings.h"

#include "core/formats/textio.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvu {

namespace {

// The folders to resume, each percent-encoded (a path may hold any character but the separators
// kept as they are) and the list separated by semicolons, which the encoding never leaves.
QStringList decodedFolders(const QString& text) {
    QStringList folders;
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts))
        folders.append(QUrl::fromPercentEncoding(part.trimmed().toUtf8()));
    return folders;
}

QString encodedFolders(const QStringList& folders) {
    QStringList parts;
    for (const QString& f : folders)
        parts.append(QString::fromLatin1(QUrl::toPercentEncoding(f, "/")));
    return parts.join(u';');
}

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

QtSettingsStore::QtSettingsStore() : m_path(userIniPath()) {
    open();
}

QtSettingsStore::QtSettingsStore(const QString& iniPath) : m_path(iniPath) {
    open();
}

QtSettingsStore::~QtSettingsStore() = default;

SettingsStore::~SettingsStore() = default;

void QtSettingsStore::open() {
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

QSettings& QtSettingsStore::settings() {
    if (!m_settings) {
        if (m_path.isEmpty())
            m_settings =
                std::make_unique<QSettings>(QStringLiteral("tarvu"), QStringLiteral("tarvu"));
        else
            m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    }
    return *m_settings;
}

QString QtSettingsStore::value(const QString& section, const QString& key,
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

bool QtSettingsStore::setValue(const QString& section, const QString& key, const QString& value) {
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

SettingKey keyOf(Setting s) {
    switch (s) {
    case Setting::WindowTop:
        return {u"WindowPos", u"Top", u"0"};
    case Setting::WindowLeft:
        return {u"WindowPos", u"Left", u"0"};
    case Setting::PlayerName:
        return {u"Option", u"PlayerName", kUnregisteredName};
    case Setting::WarningSoundOff:
        return {u"Option", u"BeepSw", u"0"};
    case Setting::CharacterFile:
        return {u"Option", u"Character", u""};
    case Setting::ResumeFolders:
        return {u"Panic", u"Folders", u""};
    case Setting::ResumeAtStart:
        break;
    }
    return {u"Panic", u"taihenda", u"0"};
}

QString Settings::text(Setting s) const {
    const SettingKey k = keyOf(s);
    return m_store.value(QString::fromUtf16(k.section), QString::fromUtf16(k.key),
                         QString::fromUtf16(k.defaultValue));
}

bool Settings::setText(Setting s, const QString& value) {
    const SettingKey k = keyOf(s);
    return m_store.setValue(QString::fromUtf16(k.section), QString::fromUtf16(k.key), value);
}

double Settings::windowTop() const {
    return leadingNumber(text(Setting::WindowTop));
}

double Settings::windowLeft() const {
    return leadingNumber(text(Setting::WindowLeft));
}

bool Settings::setWindowPosition(const QString& top, const QString& left) {
    const bool topStored = setText(Setting::WindowTop, top);
    const bool leftStored = setText(Setting::WindowLeft, left);
    return topStored && leftStored;
}

bool Settings::hasWindowPosition() const {
    for (const Setting s : {Setting::WindowTop, Setting::WindowLeft}) {
        const SettingKey k = keyOf(s);
        if (m_store.value(QString::fromUtf16(k.section), QString::fromUtf16(k.key), {}).isEmpty())
            return false;
    }
    return true;
}

bool Settings::warningSoundOff() const {
    return roundToInt(leadingNumber(text(Setting::WarningSoundOff))) != 0;
}

bool Settings::setWarningSoundOff(bool off) {
    return setText(Setting::WarningSoundOff, off ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Settings::resumeAtStart(const QString& folder) const {
    bool ok = false;
    const double v = text(Setting::ResumeAtStart).trimmed().toDouble(&ok);
    if (!ok || v != 1.0)
        return false;
    const QStringList folders = decodedFolders(text(Setting::ResumeFolders));
    return folders.isEmpty() || folders.contains(folder);
}

bool Settings::setResumeAtStart(const QString& folder, bool resume) {
    QStringList folders = decodedFolders(text(Setting::ResumeFolders));
    folders.removeAll(folder);
    if (resume)
        folders.append(folder);
    // The list before the flag: a flag that reached the disk without its list would be read as
    // an earlier version's, for any folder.
    const bool listStored = setText(Setting::ResumeFolders, encodedFolders(folders));
    const bool flagStored = setText(Setting::ResumeAtStart,
                                    folders.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    return listStored && flagStored;
}

double leadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && text.at(i).unicode() < 128 && text.at(i).isDigit()) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < n && text.at(j).unicode() < 128 && text.at(j).isDigit())
            ++j;
        if (j > expStart)
            i = j;
    }
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0.0;
    return v;
}

int roundToInt(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    const double r = std::nearbyint(value); // the default rounding mode: halves to even
    if (r <= kLowest)
        return std::numeric_limits<int>::min();
    if (r >= kHighest)
        return std::numeric_limits<int>::max();
    return int(r);
}

int twipsToPixels(double twips, double dpi) {
    if (dpi <= 0)
        dpi = 96.0;
    const double pixels = std::nearbyint(twips * dpi / kTwipsPerInch);
    if (std::isnan(pixels))
        return 0;
    return int(std::clamp(pixels, -double(kMaxWindowCoordinate), double(kMaxWindowCoordinate)));
}

QString pixelsToTwipsText(int pixels, double dpi) {
    if (dpi <= 0)
        dpi = 96.0;
    return QString::number(roundToInt(double(pixels) * kTwipsPerInch / dpi));
}

} // namespace tarvu
