// The main window's saved position, panic exit and replay commands.
#include "board/frmMain.h"

#include <QLabel>
#include <QTimer>

namespace tarvu {

void frmMain::panicExit() {}

bool frmMain::panicResumeCheck() {
    return false;
}

void frmMain::mnuKiroku_Click() {}

void frmMain::mnuKaifuku_Click() {}

void frmMain::Timer2_Timer() {
    if (m_play.replayTick() == Play::ReplayTick::Ended) {
        Timer2->stop();
        lblSaigen->hide();
    }
}

void frmMain::mnuSaigenStart_Click() {}

void frmMain::mnuSaigenStop_Click() {}

void frmMain::mnuSaigenFile_Click() {}

} // namespace tarvu
