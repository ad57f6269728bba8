// The main window's saved position, panic exit and replay commands.
#include "board/frmMain.h"

#include "board/stagefile.h"
#include "records/solutionfile.h"
#include "saved/positionfile.h"

#include <QLabel>
#include <QTimer>

#include <limits>

namespace tarvu {

namespace {

const QString kPanicSection = QStringLiteral("Panic");
const QString kPanicKey = QStringLiteral("taihenda");

QString positionPath(const Game& g) {
    return g.dataPath(QString::fromLatin1(kPositionFileName));
}

// The position as the log describes it. A save between the ticks of a move would otherwise pair
// the board from before the move with the log from after it, and during a replay the board with
// letters not yet played; the file always holds a position its log leads to.
SavedPosition currentPosition(const Game& g, const Play& play) {
    SavedPosition p;
    p.men = g.men;
    p.tekazu = g.tekazu;
    std::array<std::int16_t, 16> cellTile = play.cellTile;
    std::int16_t cur = play.curPos;
    if (play.animStep > 0) {
        // The counter is raised on the move's first tick.
        if (play.animStep == 1 && p.tekazu < std::numeric_limits<std::int16_t>::max())
            ++p.tekazu;
        if (play.moveMode == 1)
            std::swap(cellTile[std::size_t(cur)], cellTile[std::size_t(play.nextPos)]);
        cur = play.nextPos;
    }
    for (int k = 0; k < kCells; ++k)
        p.types[std::size_t(k)] = play.tileKind[std::size_t(cellTile[std::size_t(k)])];
    p.curPos = cur;
    p.tejun = play.saigenMode == 1 ? g.tejun.left(play.saigenIdx) : g.tejun;
    return p;
}

bool panicFlagSet(Platform& platform) {
    bool ok = false;
    const double v =
        platform.setting(kPanicSection, kPanicKey, QStringLiteral("0")).trimmed().toDouble(&ok);
    return ok && v == 1.0;
}

} // namespace

bool frmMain::savePosition() {
    // With no stage on the board (the stage file could not be read) there is no position, and
    // the one saved earlier is worth more than an empty board.
    if (!m_play.hasBoard)
        return true;
    QString why;
    if (writePositionFile(positionPath(m_game), currentPosition(m_game, m_play), &why))
        return true;
    showError(QStringLiteral("現在の状態をファイル「%1」に記録できませんでした。\n（%2）")
                  .arg(QString::fromLatin1(kPositionFileName), why));
    return false;
}

bool frmMain::restorePosition() {
    // The whole file is read and checked before anything changes.
    const PositionRead r = readPositionFile(positionPath(m_game));
    if (r.status == ReadStatus::Missing) {
        m_platform.message(this, QStringLiteral("記録されたことがありません"),
                           QStringLiteral("確　認"));
        return false;
    }
    if (r.status != ReadStatus::Ok || !r.position) {
        showError(r.error);
        return false;
    }
    const SavedPosition& p = *r.position;
    // A running replay would go on playing its letters on a board they do not belong to.
    if (m_play.saigenMode == 1) {
        Timer2->stop();
        lblSaigen->hide();
        m_play.stopReplay();
    }
    m_play.loadPosition(p.men, p.tekazu, p.types, p.curPos, p.tejun);
    m_loadedMen = p.men;
    showStageLabels();
    placeAllPictures();
    tekazuDisp();
    return true;
}

void frmMain::panicExit() {
    if (!m_play.hasBoard) {
        mnuEnd_Click(); // nothing to save or resume
        return;
    }
    Timer1->stop();
    if (!m_platform.setSetting(kPanicSection, kPanicKey, QStringLiteral("1"))) {
        // Without the flag the next start would not resume: stay open and play on.
        settingsNotSaved(
            QStringLiteral("続きから始めるための印を残せないため、ゲームを終了しません。"));
        Timer1->start();
        return;
    }
    if (m_play.saigenMode == 1) {
        // The saved log ends with the letters the board has played.
        Timer2->stop();
        lblSaigen->hide();
        m_play.stopReplay();
    }
    if (!savePosition()) {
        // Ending now would lose the position: stay open and play on.
        (void)m_platform.setSetting(kPanicSection, kPanicKey, QStringLiteral("0"));
        Timer1->start();
        return;
    }
    mnuEnd_Click();
}

bool frmMain::panicResumeCheck() {
    if (!panicFlagSet(m_platform))
        return false;
    // Reset first, so that a restore that fails is not tried again at every start.
    startupSetting(kPanicSection, kPanicKey, QStringLiteral("0"));
    return restorePosition();
}

void frmMain::mnuKiroku_Click() {
    savePosition();
}

void frmMain::mnuKaifuku_Click() {
    restorePosition();
}

void frmMain::Timer2_Timer() {
    if (m_play.replayTick() == Play::ReplayTick::Ended) {
        Timer2->stop();
        lblSaigen->hide();
    }
}

namespace {

bool stageReadable(const Game& g) {
    return readStage(g.dataPath(QString::fromLatin1(kStageFileName)), g.men).stage.has_value();
}

} // namespace

void frmMain::mnuSaigenStart_Click() {
    if (m_game.tejun.isEmpty() || m_play.saigenMode == 1)
        return;
    if (!stageReadable(m_game)) {
        menLoad(); // reports the damaged stage file and leaves the board as it is
        return;
    }
    const QString sequence = m_game.tejun;
    menLoad();
    m_game.tejun = sequence;
    m_play.beginReplay();
    lblSaigen->show();
    Timer2->start();
}

void frmMain::mnuSaigenStop_Click() {
    Timer2->stop();
    lblSaigen->hide();
    m_play.stopReplay();
}

void frmMain::mnuSaigenFile_Click() {
    if (m_play.saigenMode == 1)
        return;
    if (!clearConfirm())
        return;
    const SolutionRead sequence = readSolutionFile(m_game.appPath, m_game.men);
    if (sequence.status == ReadStatus::Missing) {
        showError(QStringLiteral("指定の面の手順は記録されていません。"));
        return;
    }
    if (sequence.status != ReadStatus::Ok) {
        showError(sequence.error);
        return;
    }
    if (!stageReadable(m_game)) {
        menLoad();
        return;
    }
    menLoad();
    m_game.tejun = sequence.moves;
    m_play.beginReplay();
    lblSaigen->show();
    Timer2->start();
}

} // namespace tarvu
