// The main window's start-up, End command, and the settings, help and version commands.
#include "board/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace tarvu {

void frmMain::Form_Load() {
    m_game.appPath = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!m_game.appPath.endsWith(QDir::separator()))
        m_game.appPath += QDir::separator();
    setCharacterPicture(QPixmap(QStringLiteral(":/icon/101.png")));
    m_game.men = 1;
    menLoad();
    Timer1->start();
}

void frmMain::mnuEnd_Click() {
    m_platform.stopSounds();
    m_platform.endProgram();
}

void frmMain::mnuSettei_Click() {}

void frmMain::mnuHelpOpen_Click() {
    m_platform.openHelp(this, m_game.appPath);
}

void frmMain::mnuVer_Click() {}

} // namespace tarvu
