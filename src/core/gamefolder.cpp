// SPDX-License-Identifier: MIT
#include "core/gamefolder.h"

#include "core/formats/textio.h"
#include "installpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvu {

namespace {

// Settles on a data folder and a player's folder, then forms each file's path by joining a name to
// one of them. The constructors pass folders through withSeparator(), so the path methods can join
// strings without checking. In a one-folder program m_player is a copy of m_data, which makes
// installed() false. Constructing a GameFolder creates nothing on disk; makePlayerFolder() does
// that.
QString withSeparator(QString folder) {
    if (!folder.endsWith(u'/') && !folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

} // namespace

GameFolder::GameFolder(const QString& folder) : m_data(withSeparator(folder)), m_player(m_data) {}

GameFolder::GameFolder(const QString& dataFolder, const QString& playerFolder)
    : m_data(withSeparator(dataFolder)), m_player(withSeparator(playerFolder)) {}

GameFolder GameFolder::locate(const QString& programFolder, const QString& xdgDataHome,
                              const QString& home) {
    const QDir program(programFolder);
    if (QFileInfo(program.filePath(QLatin1StringView(kStageFileName))).isFile())
        return GameFolder(QDir::toNativeSeparators(program.path()));
    // cleanPath() folds any ".." by text alone, without following links.
    const QString data = QDir::cleanPath(program.filePath(QLatin1StringView(kInstalledDataFolder)));
    // A relative XDG_DATA_HOME is no base directory at all, and is ignored.
    const QString base = !xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome)
                             ? xdgDataHome
                             : QDir(home).filePath(QStringLiteral(".local/share"));
    return {QDir::toNativeSeparators(data), QDir::toNativeSeparators(QDir::cleanPath(
                                                QDir(base).filePath(QStringLiteral("tarvu"))))};
}

QString GameFolder::homeFolder(const QString& homeVariable) {
    if (!homeVariable.isEmpty() && QDir::isAbsolutePath(homeVariable))
        return QDir::cleanPath(homeVariable);
    return accountHomeFolder();
}

QString GameFolder::stageFile() const {
    QString own = m_player + QLatin1StringView(kStageFileName);
    // In a one-folder program both paths are the same, so the lookup is skipped. The disk is asked
    // on each call, so a stage file added later is found by the next one.
    if (installed() && QFileInfo::exists(own))
        return own;
    return m_data + QLatin1StringView(kStageFileName);
}
QString GameFolder::recordFile() const {
    return m_player + QLatin1StringView(kRecordFileName);
}
QString GameFolder::positionFile() const {
    return m_player + QLatin1StringView(kPositionFileName);
}
QString GameFolder::solutionFile(int stage) const {
    return m_player + solutionFileName(stage);
}
QString GameFolder::lockFile() const {
    return m_player + QLatin1StringView(kLockFileName);
}
QString GameFolder::warningSound() const {
    return m_data + QLatin1StringView(kWarningSoundName);
}
QString GameFolder::helpFile() const {
    return m_data + QLatin1StringView(kHelpFileName);
}
QString GameFolder::englishHelpFile() const {
    return m_data + QLatin1StringView(kEnglishHelpFileName);
}

bool GameFolder::makePlayerFolder() const {
    const QDir folder(m_player);
    if (folder.exists())
        return true;
    // Every folder made on the way is the player's alone.
    QStringList missing;
    // Climbs from the player's folder to the nearest one that exists, putting parents first
    // because mkdir() makes one level only. With /home/a present and nothing below it,
    // /home/a/.local/share/tarvu gives .local, then .local/share, then .local/share/tarvu.
    for (QDir d = folder; !d.exists() && !d.isRoot(); d = QDir(QFileInfo(d.path()).path()))
        missing.prepend(d.path());
    for (const QString& path : missing) {
        if (!QDir().mkdir(path))
            return false;
        // Only folders just made are narrowed; those already there keep their permissions.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
    }
    return QDir(m_player).exists();
}

QString GameFolder::playerFolderProblem() const {
    return folderRefusal(m_player).error;
}

QString GameFolder::shown(const QString& path) {
    return shownPath(path);
}

QString solutionFileName(int stage) {
    return QStringLiteral("tarvu.") + QString::number(stage);
}

} // namespace tarvu
