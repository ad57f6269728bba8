// SPDX-License-Identifier: MIT
#include "core/settings.h"

#include "core/gamefolder.h"

#include "core/formats/inifile.h"
#include "core/formats/textio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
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
    if (settingsInRegistry())
        return {};
    // The configuration base folder. A relative XDG_CONFIG_HOME is ignored, as a relative
    // XDG_DATA_HOME is, and the home folder follows the same rule as the player's data folder:
    // a relative or missing HOME would otherwise put the settings under whatever folder the
    // game was started from.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base =
        !xdg.isEmpty() && QDir::isAbsolutePath(xdg)
            ? xdg
            : GameFolder::homeFolder(qEnvironmentVariable("HOME")) + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/tarvu/tarvu.conf"));
}

// Makes the folders on the way to the settings file, readable by the player alone.
bool makeFolderFor(const QString& path) {
    const QDir folder = QFileInfo(path).absoluteDir();
    if (folder.exists())
        return true;
    QStringList missing;
    for (QDir d = folder; !d.exists() && !d.isRoot(); d = QDir(QFileInfo(d.path()).path()))
        missing.prepend(d.path());
    for (const QString& p : missing) {
        // Made so from the start: there is no moment in which another user could look in.
        if (!QDir().mkdir(p,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return false;
    }
    return true;
}

} // namespace

UserSettingsStore::UserSettingsStore() : m_path(userIniPath()) {
    open();
}

UserSettingsStore::UserSettingsStore(const QString& iniPath) : m_path(iniPath) {
    open();
}

UserSettingsStore::~UserSettingsStore() = default;

SettingsStore::~SettingsStore() = default;

void UserSettingsStore::open() {
    if (m_path.isEmpty()) {
        m_location = QStringLiteral("HKEY_CURRENT_USER\\Software\\tarvu\\tarvu");
        return;
    }
    m_location = QDir::toNativeSeparators(m_path);
    // Only a regular file of a sane size is read: a pipe would block, a device fill the memory.
    const Result<TextFile> f = readTextFile(m_path, kSettingsFileLimit);
    if (f.status == Status::Unreadable) {
        m_openProblem = f.error;
        m_file = std::make_unique<IniFile>();
        return;
    }
    m_file = std::make_unique<IniFile>(IniFile::parse(f.value.text));
}

QSettings& UserSettingsStore::registry() {
    if (!m_registry)
        m_registry = std::make_unique<QSettings>(QStringLiteral("tarvu"), QStringLiteral("tarvu"));
    return *m_registry;
}

QString UserSettingsStore::value(const QString& section, const QString& key,
                                 const QString& defaultValue) {
    const QString name = section + u'/' + key;
    if (const auto it = m_unsaved.constFind(name); it != m_unsaved.cend())
        return *it;
    if (!m_openProblem.isEmpty())
        return defaultValue;
    if (m_path.isEmpty()) {
        const QVariant v = registry().value(name, defaultValue);
        if (v.typeId() == QMetaType::QStringList)
            return v.toStringList().join(u',');
        return v.toString();
    }
    return m_file->value(section, key).value_or(defaultValue);
}

bool UserSettingsStore::writeFile() {
    // Another copy of the game (on another folder) may have changed the file since: it is read
    // again, and only this copy's changes go on top, worked out over what it holds now, as
    // QSettings does. A file gone meanwhile holds nothing any more.
    const Result<TextFile> disk = readTextFile(m_path, kSettingsFileLimit);
    if (disk.status == Status::Unreadable) {
        m_writeProblem = disk.error;
        return false;
    }
    IniFile now = disk.ok() ? IniFile::parse(disk.value.text) : IniFile();
    const Reader onDisk = [&now](const QString& section, const QString& key,
                                 const QString& defaultValue) {
        return now.value(section, key).value_or(defaultValue);
    };
    for (const Change& change : m_pending)
        for (const SettingValue& v : change(onDisk))
            now.setValue(v.section, v.key, v.value);
    if (!makeFolderFor(m_path)) {
        m_writeProblem =
            QCoreApplication::translate("tarvu::Settings", "フォルダ「%1」を作れません")
                .arg(QDir::toNativeSeparators(QFileInfo(m_path).absolutePath()));
        return false;
    }
    const Result<void> w = writeFileAtomic(m_path, now.format(), kSettingsFileLimit);
    if (!w.ok()) {
        // A settings file that is a link (kept with the player's other dotfiles, say) is never
        // written through: the player needs to know that, and what to do about it.
        m_writeProblem =
            QFileInfo(m_path).isSymLink()
                ? QCoreApplication::translate(
                      "tarvu::Settings",
                      "設定ファイルがリンクになっています。ゲームはリンクを通して書き込みません。"
                      "リンクを消すか、リンク先のファイルをこの場所に移してください。")
                : w.error;
        return false;
    }
    *m_file = std::move(now);
    m_writeProblem.clear();
    return true;
}

bool UserSettingsStore::writeRegistry() {
    QSettings& s = registry();
    s.sync(); // takes up what other copies wrote since
    const Reader inRegistry = [&s](const QString& section, const QString& key,
                                   const QString& defaultValue) {
        const QVariant v = s.value(section + u'/' + key, defaultValue);
        return v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
    };
    for (const Change& change : m_pending)
        for (const SettingValue& v : change(inRegistry))
            s.setValue(v.section + u'/' + v.key, v.value);
    s.sync();
    if (s.status() == QSettings::AccessError) {
        m_writeProblem = QCoreApplication::translate("tarvu::Settings", "書き込みが拒否されました");
        // The status stays set once an error was met: a fresh object tries the next write.
        m_registry.reset();
        return false;
    }
    m_writeProblem.clear();
    return true;
}

bool UserSettingsStore::update(const Change& change) {
    // Changes that could not be written before go along, so that they reach the disk as soon as
    // it takes a write again.
    m_pending.push_back(change);
    if (m_openProblem.isEmpty() && (m_path.isEmpty() ? writeRegistry() : writeFile())) {
        m_pending.clear();
        m_unsaved.clear();
        return true;
    }
    // For the rest of the run the values are what the change makes of those this copy holds.
    const Reader held = [this](const QString& section, const QString& key,
                               const QString& defaultValue) {
        return value(section, key, defaultValue);
    };
    for (const SettingValue& v : change(held))
        m_unsaved.insert(v.section + u'/' + v.key, v.value);
    return false;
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
    const SettingKey t = keyOf(Setting::WindowTop);
    const SettingKey l = keyOf(Setting::WindowLeft);
    return m_store.setValues({{QString::fromUtf16(t.section), QString::fromUtf16(t.key), top},
                              {QString::fromUtf16(l.section), QString::fromUtf16(l.key), left}});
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
    // The list as it is on the disk when this is written: another copy may have added or taken up
    // its own folder since this one started, and only this copy's folder is this copy's to change.
    // List and flag go in one write, so that no flag ever stands on the disk without its list
    // (which every copy would read as an earlier version's flag, for any folder).
    const SettingKey list = keyOf(Setting::ResumeFolders);
    const SettingKey flag = keyOf(Setting::ResumeAtStart);
    return m_store.update([=](const SettingsStore::Reader& current) {
        QStringList folders =
            decodedFolders(current(QString::fromUtf16(list.section), QString::fromUtf16(list.key),
                                   QString::fromUtf16(list.defaultValue)));
        folders.removeAll(folder);
        if (resume)
            folders.append(folder);
        return std::vector<SettingValue>{
            {QString::fromUtf16(list.section), QString::fromUtf16(list.key),
             encodedFolders(folders)},
            {QString::fromUtf16(flag.section), QString::fromUtf16(flag.key),
             folders.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")}};
    });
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
