// SPDX-License-Identifier: MIT
// What the main window makes of the saved position, the Esc exit with its resume at the next
// start, and the two replays: its keys, commands and timer ticks driven headless, and checked for
// the boxes, pictures, labels and timers they give. The behaviours are written once in
// support/savedpositioncases.h and run here through the window driver below, as
// tests/core/tst_session.cpp runs them through the game alone; only what the window alone does
// (the question it asks and the answer No) is written here.
#include "core/formats/positionfile.h"
#include "support/gamefixture.h"
#include "support/savedpositioncases.h"
#include "ui/boardview.h"
#include "ui/fonts.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace tarvu;
using tarvu::test::GameFixture;

namespace {

using namespace tarvu::test::savedposition;
namespace cases = tarvu::test::savedposition;

Qt::Key keyOf(QChar letter) {
    switch (letter.unicode()) {
    case 'U':
        return Qt::Key_Up;
    case 'D':
        return Qt::Key_Down;
    case 'L':
        return Qt::Key_Left;
    default:
        return Qt::Key_Right;
    }
}

// A move has just been made: none of the ticks that show it has run yet.
bool moveJustStarted(const GameFixture& f) {
    return f.moving() && f.ticksShown() == 0;
}

// The replay timer's tick.
void replayTick(const GameFixture& f) {
    f.window->onReplayTick();
}

void finishMove(const GameFixture& f) {
    for (int i = 0; i < BoardView::kTicksPerMove && f.moving(); ++i)
        f.tick();
}

// Plays letters with the arrow keys, each move to its end.
void playKeys(const GameFixture& f, const QString& letters) {
    for (const QChar c : letters) {
        f.key(keyOf(c));
        QVERIFY2(moveJustStarted(f), qPrintable(QStringLiteral("move %1 refused").arg(c)));
        finishMove(f);
    }
}

// Runs a replay to its end: each replay tick issues a letter, the animation ticks play it.
void runReplay(const GameFixture& f) {
    for (int guard = 0; guard < 1000 && f.session->replaying(); ++guard) {
        replayTick(f);
        finishMove(f);
    }
}

// Loads a stage as the game does at a stage change, and has the window show it (the retry
// command reloads the stage the game is on).
void goToStage(const GameFixture& f, int stage) {
    QVERIFY(f.session->loadStage(stage).done);
    f.trigger("retry");
    QCOMPARE(f.session->stage(), stage);
}

// The tile picture of a cell.
QLabel* tilePicture(const GameFixture& f, int cell) {
    return f.window->findChild<QLabel*>(QStringLiteral("tile%1").arg(cell));
}

// Everything a restore or a refused command may change, as comparable text.
QString stateOf(const GameFixture& f) {
    const Session& g = *f.session;
    const PlayField& p = g.board();
    QStringList s;
    s << QStringLiteral("stage=%1 moves=%2 log=%3 cell=%4 showing=%5 ticks=%6 replay=%7/%8")
             .arg(g.stage())
             .arg(g.moveCount())
             .arg(g.moveLog().letters())
             .arg(p.characterCell())
             .arg(g.showingMove())
             .arg(f.moving() ? f.ticksShown() : -1)
             .arg(g.replaying())
             .arg(g.replaying() ? g.replayedMoves() : 0); // the count means nothing when idle
    QStringList cells;
    for (int k = 0; k < kCellCount; ++k)
        cells << QString::number(p.typeAt(k));
    s << cells.join(u' ');
    QStringList pics;
    for (int i = 0; i < kCellCount; ++i) {
        const QLabel* img = tilePicture(f, i);
        pics << QStringLiteral("%1,%2%3").arg(img->x()).arg(img->y()).arg(
            img->isHidden() ? QStringLiteral("h") : QString());
    }
    s << pics.join(u' ');
    const QLabel* character = f.label("character");
    s << QStringLiteral("char=%1,%2 stage=%3 moves=%4 rec=%5 replayMarker=%6 replayTimer=%7")
             .arg(character->x())
             .arg(character->y())
             .arg(f.label("stageNumber")->text(), f.label("moveCount")->text(),
                  f.label("recordDate")->text())
             .arg(!f.label("replayMarker")->isHidden())
             .arg(f.timer("replayTimer")->isActive());
    return s.join(u'\n');
}

// A program start over the program folder (the fixture's unless another is named) and the shared
// settings store, shown. Returns whether start-up left the animation timer off, as it is until
// the first move; the test drives the ticks itself.
bool startShown(GameFixture& f, const QString& folder = QString()) {
    f.start(folder);
    f.window->show();
    return !f.animationRanAtStart;
}

// The main window driven by keys, menu commands and timer ticks, for the bodies of
// savedpositioncases.h. What a command did is read from the boxes it showed; a box that is not
// one of the two kinds these commands show fails the test.
struct WindowDriver {
    GameFixture& f;
    Said said;

    [[nodiscard]] GameFixture& fixture() const { return f; }
    // Play drives the ticks by hand.
    void play(const QString& letters) const {
        f.timer("animationTimer")->stop();
        playKeys(f, letters);
    }
    void goToStage(int stage) const { ::goToStage(f, stage); }
    void restore() { command("restorePosition"); }
    void save() { command("savePosition"); }
    void startReplay() { command("startReplay"); }
    void stopReplay() { command("stopReplay"); }
    // The window asks before it clears a stage with moves made, and the test answers Yes; while
    // a replay runs the command is dropped and asks nothing.
    void replayFromFile() {
        const bool asks = f.session->needsClearConfirmation() && !f.session->replaying();
        std::size_t from = f.platform.messages.size();
        f.trigger("replaySolutionFile");
        if (asks) {
            QVERIFY(f.platform.messages.size() > from);
            const test::ScriptedPlatform::Message& question = f.platform.messages[from];
            QVERIFY(question.yesNo);
            QCOMPARE(question.text, kClearQuestion);
            QCOMPARE(question.title, boxTitle(Message::Kind::Confirmation));
            ++from;
        }
        collect(from);
    }
    // The Esc exit is done when the program ends.
    void esc() {
        const std::size_t from = f.platform.messages.size();
        const int ends = f.platform.endCalls;
        f.key(Qt::Key_Escape);
        collect(from);
        said.done = f.platform.endCalls > ends;
    }
    void restart(const QString& programFolder = QString()) {
        f.window.reset();
        const std::size_t from = f.platform.messages.size();
        startShown(f, programFolder);
        collect(from);
    }
    // The key and the first ticks of its move.
    void beginMove(QChar letter, int ticks) const {
        f.key(keyOf(letter));
        QVERIFY(moveJustStarted(f));
        f.tick(ticks);
    }
    void pressDropped(QChar letter) const {
        f.key(keyOf(letter));
        QVERIFY(!f.moving());
        QVERIFY(f.platform.soundsPlayed.empty());
    }
    // The ticks find nothing left to do.
    void lateMoveShown() const { f.tick(BoardView::kTicksPerMove); }
    void retry() const { f.trigger("retry"); }
    void finishMove() const { ::finishMove(f); }
    void replayStep() const {
        replayTick(f);
        QVERIFY(moveJustStarted(f));
        ::finishMove(f);
    }
    // The replay tick and the first ticks of its move.
    void beginReplayedMove(int ticks) const {
        replayTick(f);
        QVERIFY(moveJustStarted(f));
        f.tick(ticks);
    }
    void replayTickWhileMoving() const {
        QVERIFY(f.moving());
        replayTick(f);
    }
    // The marker goes with the last move's tenth tick.
    void finishLastReplayedMove() const {
        QVERIFY(f.moving());
        f.tick(BoardView::kTicksPerMove - 1 - f.ticksShown());
        QVERIFY(!f.label("replayMarker")->isHidden());
        f.tick();
    }
    void lateReplayTick() const { replayTick(f); }
    void runReplay() const { ::runReplay(f); }
    [[nodiscard]] QString state() const { return stateOf(f); }
    void checkReplayOff() const {
        QVERIFY(f.label("replayMarker")->isHidden());
        QVERIFY(!f.timer("replayTimer")->isActive());
    }
    void checkBoardShown() const {
        QVERIFY(f.board().hasBoard());
        QCOMPARE(f.label("stageNumber")->text(), numberForm(f.session->stage()));
        QVERIFY(!f.label("character")->isHidden());
    }
    void checkQuiet() const {
        QVERIFY(f.platform.soundsPlayed.empty());
        QVERIFY(f.platform.modalTitles.empty());
    }
    void checkNoMove() const {
        QVERIFY(!f.moving());
        QVERIFY(!f.session->showingMove());
    }
    void checkBoardHidden() const { QVERIFY(f.label("character")->isHidden()); }
    // Tiles by cell: picture i lies in cell i, shows the cell's tile, and is shown exactly when
    // the cell holds a tile. The character is drawn in its cell, or below the board once it has
    // left.
    void checkDrawn() const {
        const PlayField& b = f.board();
        for (int i = 0; i < kCellCount; ++i) {
            const int type = b.typeAt(i);
            QCOMPARE(tilePicture(f, i)->pos(), BoardView::cellOrigin(i));
            QCOMPARE(tilePicture(f, i)->isHidden(), type == 0);
            if (type != 0)
                QCOMPARE(test::shown(tilePicture(f, i)),
                         QImage(u":/bitmap/%1.png"_s.arg(100 + type))
                             .convertToFormat(QImage::Format_ARGB32));
        }
        QVERIFY(!f.label("character")->isHidden());
        QCOMPARE(f.label("character")->pos(), BoardView::characterPosition(b.characterCell()));
        if (b.characterCell() == kOutside)
            QCOMPARE(f.label("character")->pos(), QPoint(38, 278));
    }
    // The exit move leaves the character beyond the right side of cell 15.
    void checkCharacterWalkedOut() const {
        QCOMPARE(f.label("character")->pos(), QPoint(278, 218));
    }
    void checkReplayOn() const {
        QVERIFY(!f.label("replayMarker")->isHidden());
        QCOMPARE(f.label("replayMarker")->text(), QStringLiteral("再現モード"));
        QVERIFY(f.timer("replayTimer")->isActive());
        QCOMPARE(f.timer("replayTimer")->interval(), 1200);
    }
    void checkCountShownAtFirstTick(int before) const {
        QCOMPARE(f.label("moveCount")->text(), numberForm(before));
        f.tick();
        QCOMPARE(f.label("moveCount")->text(), numberForm(f.session->moveCount()));
    }
    void forgetWhatWasShown() const {
        f.platform.modalTitles.clear();
        f.platform.messages.clear();
        f.platform.soundsPlayed.clear();
    }
    void checkCounters() const {
        QCOMPARE(f.label("stageNumber")->text(), numberForm(f.session->stage()));
        QCOMPARE(f.label("moveCount")->text(), numberForm(f.session->moveCount()));
    }
    void checkStartedIdle() const { QVERIFY(!f.animationRanAtStart); }
    void keepTimersRunning() const { f.timer("animationTimer")->start(); }
    void checkStaysOpen() const {
        QCOMPARE(f.platform.endCalls, 0);
        QVERIFY(f.timer("animationTimer")->isActive());
    }
    void checkEnded() const {
        QCOMPARE(f.platform.endCalls, 1);
        QVERIFY(!f.timer("animationTimer")->isActive());
    }

    void command(const char* action) {
        const std::size_t from = f.platform.messages.size();
        f.trigger(action);
        collect(from);
    }
    // The boxes shown since `from`, as messages of their kind.
    void collect(std::size_t from) {
        said = {};
        for (std::size_t i = from; i < f.platform.messages.size(); ++i) {
            const test::ScriptedPlatform::Message& box = f.platform.messages[i];
            QVERIFY2(!box.yesNo, qPrintable(box.text));
            const Message::Kind kind = box.title == boxTitle(Message::Kind::Error)
                                           ? Message::Kind::Error
                                           : Message::Kind::Confirmation;
            QCOMPARE(box.title, boxTitle(kind));
            said.messages.push_back({kind, box.text});
        }
    }
};

} // namespace

class TestSavedPosition : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void restoreMissingFile();
    void restoreDamaged_data();
    void restoreDamaged();
    void restoreAbandonsMoveAndStopsReplay();
    void saveMidMoveAtTheCountLimit();
    void failedSave_data();
    void failedSave();

    void escIgnoredDuringMoveThenSavesAndEnds();
    void noBoardKeepsSavedPosition();
    void escDuringReplayCutsLogAndResumes();
    void escWithAFailingStore();
    void resumeFlagAcrossStarts();
    void resumeFlagWithoutUsableFile_data();
    void resumeFlagWithoutUsableFile();

    void replayClearedLogOpensNoDialog();
    void replayStartIgnoredAndKeysDropped();
    void stopDuringMoveKeepsItsLetter();
    void stopWhenIdleChangesNothing();
    void fromFileStartsFromStageStart();
    void fromFileMissingOrInvalid_data();
    void fromFileMissingOrInvalid();
    void fromFileNoAnswerChangesNothing();
    void fromFileIllegalLetterEndsReplay_data();
    void fromFileIllegalLetterEndsReplay();
    void replayNotStartedOnBadStageFile();

private:
    // A program start over the program folder (the fixture's unless another is named) and the
    // shared settings store, shown. Returns whether start-up left the animation timer running;
    // it is stopped then, so that the test drives the ticks.
    bool start(const QString& folder = QString());
    void writeFile(const QString& name, const QByteArray& bytes) const {
        m_f->writeFile(name, bytes);
    }

    std::unique_ptr<GameFixture> m_f;
};

bool TestSavedPosition::start(const QString& folder) {
    return startShown(*m_f, folder);
}

void TestSavedPosition::init() {
    m_f = std::make_unique<GameFixture>();
    m_f->writeStages({stage1(), stage2()});
    QVERIFY(start());
    m_f->store.writes.clear();
}

void TestSavedPosition::cleanup() {
    m_f.reset();
}

// ---- save and restore -------------------------------------------------------------------------

void TestSavedPosition::roundTrip_data() {
    cases::roundTripRows();
}

void TestSavedPosition::roundTrip() {
    WindowDriver d{*m_f, {}};
    cases::roundTrip(d);
}

void TestSavedPosition::restoreMissingFile() {
    WindowDriver d{*m_f, {}};
    cases::restoreMissingFile(d);
}

void TestSavedPosition::restoreDamaged_data() {
    cases::restoreDamagedRows();
}

void TestSavedPosition::restoreDamaged() {
    WindowDriver d{*m_f, {}};
    cases::restoreDamaged(d);
}

void TestSavedPosition::restoreAbandonsMoveAndStopsReplay() {
    WindowDriver d{*m_f, {}};
    cases::restoreAbandonsMoveAndStopsReplay(d);
}

void TestSavedPosition::saveMidMoveAtTheCountLimit() {
    WindowDriver d{*m_f, {}};
    cases::saveMidMoveAtTheCountLimit(d);
}

void TestSavedPosition::failedSave_data() {
    cases::failedSaveRows();
}

void TestSavedPosition::failedSave() {
    WindowDriver d{*m_f, {}};
    cases::failedSave(d);
}

void TestSavedPosition::escWithAFailingStore() {
    WindowDriver d{*m_f, {}};
    cases::escWithAFailingStore(d);
}

// ---- Esc and the resume at the next start -------------------------------------------------------

void TestSavedPosition::escIgnoredDuringMoveThenSavesAndEnds() {
    WindowDriver d{*m_f, {}};
    cases::escIgnoredDuringMoveThenSavesAndEnds(d);
}

void TestSavedPosition::noBoardKeepsSavedPosition() {
    WindowDriver d{*m_f, {}};
    cases::noBoardKeepsSavedPosition(d);
}

void TestSavedPosition::escDuringReplayCutsLogAndResumes() {
    WindowDriver d{*m_f, {}};
    cases::escDuringReplayCutsLogAndResumes(d);
}

void TestSavedPosition::resumeFlagAcrossStarts() {
    WindowDriver d{*m_f, {}};
    cases::resumeFlagAcrossStarts(d);
}

void TestSavedPosition::resumeFlagWithoutUsableFile_data() {
    cases::resumeFlagWithoutUsableFileRows();
}

void TestSavedPosition::resumeFlagWithoutUsableFile() {
    WindowDriver d{*m_f, {}};
    cases::resumeFlagWithoutUsableFile(d);
}

// ---- replay -----------------------------------------------------------------------------------

void TestSavedPosition::replayClearedLogOpensNoDialog() {
    WindowDriver d{*m_f, {}};
    cases::replayClearedLog(d);
}

void TestSavedPosition::replayStartIgnoredAndKeysDropped() {
    WindowDriver d{*m_f, {}};
    cases::replayStartIgnoredAndKeysDropped(d);
}

void TestSavedPosition::stopDuringMoveKeepsItsLetter() {
    WindowDriver d{*m_f, {}};
    cases::stopDuringMoveKeepsItsLetter(d);
}

void TestSavedPosition::stopWhenIdleChangesNothing() {
    WindowDriver d{*m_f, {}};
    cases::stopWhenIdleChangesNothing(d);
}

void TestSavedPosition::fromFileStartsFromStageStart() {
    WindowDriver d{*m_f, {}};
    cases::fromFileStartsFromStageStart(d);
}

void TestSavedPosition::fromFileMissingOrInvalid_data() {
    cases::fromFileMissingOrInvalidRows();
}

void TestSavedPosition::fromFileMissingOrInvalid() {
    WindowDriver d{*m_f, {}};
    cases::fromFileMissingOrInvalid(d);
}

void TestSavedPosition::fromFileNoAnswerChangesNothing() {
    GameFixture& f = *m_f;
    writeFile(QStringLiteral("tarvu.1"), "\"RRRDDDR\"\r\n");
    playKeys(f, QStringLiteral("RR"));
    const QString before = stateOf(f);
    f.platform.yesNoAnswers.push_back(false);
    f.trigger("replaySolutionFile");
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(stateOf(f), before);
    // On a fresh stage nothing is asked.
    f.trigger("retry");
    f.trigger("replaySolutionFile");
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QVERIFY(f.session->replaying());
}

void TestSavedPosition::fromFileIllegalLetterEndsReplay_data() {
    cases::fromFileIllegalLetterEndsReplayRows();
}

void TestSavedPosition::fromFileIllegalLetterEndsReplay() {
    WindowDriver d{*m_f, {}};
    cases::fromFileIllegalLetterEndsReplay(d);
}

void TestSavedPosition::replayNotStartedOnBadStageFile() {
    WindowDriver d{*m_f, {}};
    cases::replayNotStartedOnBadStageFile(d);
}

QTEST_MAIN(TestSavedPosition)
#include "tst_savedposition.moc"
