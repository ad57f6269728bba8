// The main window's start-up, End command, and the settings, help and version commands.
#include "board/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace tarvu {

void frmMain::Form_Load() {
    // The program folder; a caller (a test) may have chosen one beforehand.
    if (m_game.appPath.isEmpty())
        m_game.appPath = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!m_game.appPath.endsWith(QDir::separator()))
        m_game.appPath += QDir::separator();
    setCharacterPicture(QPixmap(QStringLiteral(":/icon/101.png")));
    loadRecords();
    if (!panicResumeCheck())
        openStartStage();
    Timer1->start();
}

void frmMain::openStartStage() {
    m_game.men = 1;
    for (int n = 1; n <= 100; ++n) {
        if (!m_game.kiroku[n].hasRecord()) {
            m_game.men = n;
            break;
        }
    }
    menLoad();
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
