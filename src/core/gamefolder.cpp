// SPDX-License-Identifier: MIT
#include "core/gamefolder.h"

#include <QDir>

namespace tarvu {

GameFolder::GameFolder(const QString& folder) : m_path(folder) {
    if (!m_path.endsWith(u'/') && !m_path.endsWith(QDir::separator()))
        m_path += QDir::separator();
}

QString GameFolder::stageFile() const {
    return m_path + QLatin1StringView(kStageFileName);
}
QString GameFolder::recordFile() const {
    return m_path + QLatin1StringView(kRecordFileName);
}
QString GameFolder::positionFile() const {
    return m_path + QLatin1StringView(kPositionFileName);
}
QString GameFolder::solutionFile(int stage) const {
    return m_path + solutionFileName(stage);
}
QString GameFolder::warningSound() const {
    return m_path + QLatin1StringView(kWarningSoundName);
}
QString GameFolder::helpFile() const {
    return m_path + QLatin1StringView(kHelpFileName);
}
QString GameFolder::lockFile() const {
    return m_path + QLatin1StringView(kLockFileName);
}

QString GameFolder::shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString solutionFileName(int stage) {
    return QStringLiteral("tarvu.") + QString::number(stage);
}

} // namespace tarvu
