// SPDX-License-Identifier: MIT
// What the main window makes of the saved position, the Esc exit with its resume at the next
// start, and the two replays: its keys, commands and timer ticks driven headless, and checked for
// the boxes, pictures, labels and timers they give. What the game itself does with them (the
// files, the store, the counts and logs) is tested in tests/core/tst_session.cpp; the cases the two
// share are the tables of support/savedpositioncases.h.
#include "core/formats/positionfile.h"
#include "support/gamefixture.h"
#include "support/savedpositioncases.h"
#include "ui/boardview.h"
#include "ui/fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

const PlayField& board(const GameFixture& f) {
    return f.session->board();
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

QString describe(const SavedPosition& p) {
    return formatPosition(p);
}

// A program start over the program folder (the fixture's unless another is named) and the shared
// settings store, shown. Returns whether start-up left the animation timer running; it is
// stopped then, so that the test drives the ticks.
bool startShown(GameFixture& f, const QString& folder = QString()) {
    f.start(folder);
    f.window->show();
    return f.animationRanAtStart;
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
    // The window asks before it clears a stage with moves made, and the test answers Yes.
    void replayFromFile() {
        const bool asks = f.session->needsClearConfirmation();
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
    // The key and the move's first tick.
    void beginMove(QChar letter) const {
        f.key(keyOf(letter));
        QVERIFY(moveJustStarted(f));
        f.tick();
    }
    void finishMove() const { ::finishMove(f); }
    void replayStep() const {
        replayTick(f);
        QVERIFY(moveJustStarted(f));
        ::finishMove(f);
    }
    // The replay tick and four of the ten ticks of its move.
    void beginReplayedMove() const {
        replayTick(f);
        QVERIFY(moveJustStarted(f));
        f.tick(4);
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
    void checkCounters() const {
        QCOMPARE(f.label("stageNumber")->text(), numberForm(f.session->stage()));
        QCOMPARE(f.label("moveCount")->text(), numberForm(f.session->moveCount()));
    }
    void checkStartedMoving() const { QVERIFY(f.animationRanAtStart); }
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
    [[nodiscard]] QString path(const QString& name) const { return m_f->path(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const {
        m_f->writeFile(name, bytes);
    }
    [[nodiscard]] QByteArray readFile(const QString& name) const { return m_f->readFile(name); }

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
    GameFixture& f = *m_f;
    QFETCH(int, stage);
    QFETCH(QString, keys);
    QFETCH(QByteArray, file);
    goToStage(f, stage);
    playKeys(f, keys);
    f.platform.modalTitles.clear();
    const SavedPosition before = f.position();

    f.trigger("savePosition");
    QVERIFY(f.platform.messages.empty()); // a save says nothing
    if (!file.isEmpty())
        QCOMPARE(readFile(QStringLiteral("tarvu.bku")), file);

    // Another stage in between, then back.
    goToStage(f, stage == 1 ? 2 : 1);
    f.trigger("restorePosition");
    QVERIFY(f.platform.messages.empty());
    QCOMPARE(describe(f.position()), describe(before));
    QCOMPARE(f.label("stageNumber")->text(), numberForm(stage));
    QCOMPARE(f.label("moveCount")->text(), numberForm(before.moveCount));
    // Tiles by cell: picture i lies in cell i, shows the cell's tile, and is shown exactly when
    // the cell holds a tile.
    for (int i = 0; i < kCellCount; ++i) {
        const int type = before.types[std::size_t(i)];
        QCOMPARE(tilePicture(f, i)->pos(), BoardView::cellOrigin(i));
        QCOMPARE(tilePicture(f, i)->isHidden(), type == 0);
        if (type != 0)
            QCOMPARE(test::shown(tilePicture(f, i)), QImage(u":/bitmap/%1.png"_s.arg(100 + type))
                                                         .convertToFormat(QImage::Format_ARGB32));
    }
    QVERIFY(!f.label("character")->isHidden());
    QCOMPARE(f.label("character")->pos(), BoardView::characterPosition(before.characterCell));
    QString why;
    QVERIFY2(board(f).consistent(&why), qPrintable(why));

    if (before.characterCell == kOutside) {
        QCOMPARE(f.label("character")->pos(), QPoint(38, 278));
        f.key(Qt::Key_Left); // off the board: keys are dropped until a stage is loaded
        QVERIFY(!f.moving());
        QVERIFY(f.platform.soundsPlayed.empty());
    } else if (!keys.isEmpty()) {
        // Play goes on from the restored position with its log.
        const QChar back = keys.back() == u'D' ? u'U' : keys.back() == u'U' ? u'D' : u'L';
        playKeys(f, QString(back));
        QCOMPARE(f.session->moveLog().letters(), before.log.letters().chopped(1));
    }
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
    GameFixture& f = *m_f;
    playKeys(f, QStringLiteral("RRR"));
    f.trigger("savePosition");
    const SavedPosition saved = f.position();

    // During a slide: the move is abandoned, every picture stands at its cell.
    playKeys(f, QStringLiteral("D"));
    f.key(Qt::Key_Down);
    for (int i = 0; i < 4; ++i)
        f.tick();
    f.trigger("restorePosition");
    QVERIFY(!f.moving());
    QCOMPARE(describe(f.position()), describe(saved));
    QString why;
    QVERIFY2(board(f).consistent(&why), qPrintable(why));
    const QString restored = stateOf(f);
    for (int i = 0; i < BoardView::kTicksPerMove; ++i) // the later ticks find nothing to do
        f.tick();
    QCOMPARE(stateOf(f), restored);

    // During a replay, mid-move: the replay stops and leaves the restored log alone.
    playKeys(f, QStringLiteral("DD"));
    f.trigger("startReplay");
    replayTick(f);
    f.tick();
    f.trigger("restorePosition");
    QVERIFY(!f.session->replaying());
    QVERIFY(!f.timer("replayTimer")->isActive());
    QVERIFY(f.label("replayMarker")->isHidden());
    QCOMPARE(describe(f.position()), describe(saved));
    QCOMPARE(stateOf(f), restored);
    QVERIFY(f.platform.messages.empty());
}

// The count stops at 32767: the label shows it from the move's first tick, and play goes on.
void TestSavedPosition::saveMidMoveAtTheCountLimit() {
    GameFixture& f = *m_f;
    SavedPosition start = f.position();
    start.moveCount = 32766;
    f.putPosition(start);
    QCOMPARE(f.label("moveCount")->text(), u" 32766"_s);
    for (const auto& [key, count] : {std::pair{Qt::Key_Right, 32767}, {Qt::Key_Left, 32767}}) {
        f.key(key);
        QVERIFY(moveJustStarted(f));
        // Before the move's first tick the label still shows the count before it; the file
        // holds the count with the move in progress.
        QCOMPARE(f.label("moveCount")->text(), numberForm(count - (key == Qt::Key_Right)));
        f.tick();
        QCOMPARE(f.label("moveCount")->text(), numberForm(count));
        finishMove(f);
        QCOMPARE(int(f.session->moveCount()), count);
    }
    QCOMPARE(board(f).characterCell(), start.characterCell);
    QVERIFY(f.session->moveLog().isEmpty());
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
    GameFixture& f = *m_f;
    playKeys(f, kSolution1);
    QCOMPARE(board(f).characterCell(), kOutside);
    f.platform.modalTitles.clear();
    f.platform.messages.clear();
    const SavedPosition played = f.position();

    f.trigger("startReplay");
    QVERIFY(f.platform.messages.empty()); // no question, even with moves made
    QVERIFY(!f.label("replayMarker")->isHidden());
    QCOMPARE(f.label("replayMarker")->text(), QStringLiteral("再現モード"));
    QVERIFY(f.timer("replayTimer")->isActive());
    QCOMPARE(f.timer("replayTimer")->interval(), 1200);
    QCOMPARE(f.session->moveLog().letters(), kSolution1);
    QCOMPARE(f.session->moveCount(), std::int16_t(0));
    QCOMPARE(board(f).characterCell(), 0);
    QCOMPARE(f.label("character")->pos(), BoardView::characterPosition(0));

    // A tick while a move animates waits; the letter comes with the next one.
    replayTick(f);
    f.tick();
    replayTick(f);
    QCOMPARE(f.session->replayedMoves(), qsizetype(1));
    finishMove(f);
    runReplay(f);

    QVERIFY(!f.session->replaying());
    QVERIFY(f.label("replayMarker")->isHidden());
    QVERIFY(!f.timer("replayTimer")->isActive());
    QVERIFY(f.platform.modalTitles.empty());
    QCOMPARE(f.session->moveCount(), std::int16_t(kSolution1.size()));
    QCOMPARE(f.label("character")->pos(), QPoint(278, 218));
    QCOMPARE(describe(f.position()), describe(played));
}

void TestSavedPosition::replayStartIgnoredAndKeysDropped() {
    GameFixture& f = *m_f;
    // An empty log: nothing starts.
    f.trigger("startReplay");
    QVERIFY(!f.session->replaying());
    QVERIFY(f.label("replayMarker")->isHidden());
    QVERIFY(!f.timer("replayTimer")->isActive());

    playKeys(f, QStringLiteral("RRR"));
    f.trigger("startReplay");
    replayTick(f);
    finishMove(f);
    replayTick(f);
    finishMove(f);
    const QString running = stateOf(f);
    f.trigger("startReplay"); // both starts are ignored while one runs
    writeFile(QStringLiteral("tarvu.1"), "\"RRRDDDR\"\r\n");
    f.trigger("replaySolutionFile");
    f.key(Qt::Key_Right); // arrow keys are dropped silently
    f.key(Qt::Key_Up);
    QCOMPARE(stateOf(f), running);
    QVERIFY(f.platform.messages.empty());
    QVERIFY(f.platform.soundsPlayed.empty());

    // The last letter's move: the replay runs until that move has been shown, so a start is
    // still ignored, and the marker goes with the move's tenth tick.
    replayTick(f);
    f.tick(5);
    const QString lastMove = stateOf(f);
    f.trigger("startReplay");
    QCOMPARE(stateOf(f), lastMove);
    QVERIFY(f.session->replaying());
    f.tick(4);
    QVERIFY(!f.label("replayMarker")->isHidden());
    f.tick();
    QVERIFY(!f.session->replaying());
    QVERIFY(f.label("replayMarker")->isHidden());
    QVERIFY(!f.timer("replayTimer")->isActive());
    QCOMPARE(f.session->moveLog().letters(), QStringLiteral("RRR"));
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
    GameFixture& f = *m_f;
    writeFile(QStringLiteral("tarvu.1"), "\"RRRDDDR\"\r\n");
    // Half played, from a restored position with the slide done.
    playKeys(f, QStringLiteral("RRRDD"));
    f.trigger("savePosition");
    f.trigger("retry");
    f.trigger("restorePosition");
    f.trigger("replaySolutionFile");
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QVERIFY(f.platform.messages[0].yesNo);
    QCOMPARE(f.platform.messages[0].text, QStringLiteral("現在の面をクリアしてよいですか？"));
    QCOMPARE(f.platform.messages[0].title, QStringLiteral("確　認"));
    // The stage's start position, whatever the restored board was.
    QCOMPARE(board(f).characterCell(), 0);
    QCOMPARE(board(f).typeAt(7), 6);
    QCOMPARE(board(f).typeAt(11), 0);
    QCOMPARE(f.session->moveCount(), std::int16_t(0));
    QCOMPARE(f.session->moveLog().letters(), kSolution1);
    QVERIFY(!f.label("replayMarker")->isHidden());
    QVERIFY(f.timer("replayTimer")->isActive());
    f.platform.modalTitles.clear();
    runReplay(f);
    QCOMPARE(board(f).characterCell(), kOutside);
    QCOMPARE(f.session->moveCount(), std::int16_t(7));
    QCOMPARE(f.session->moveLog().letters(), kSolution1);
    QVERIFY(f.platform.modalTitles.empty());

    // After the exit no question is asked.
    f.trigger("replaySolutionFile");
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QVERIFY(f.session->replaying());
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
