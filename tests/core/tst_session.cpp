// SPDX-License-Identifier: MIT
// The saved position, the Esc exit with its resume at the next start, and the two replays, on
// the game alone: the test reports every move shown as the window would after its tenth tick.
// The cases shared with the window's test are the tables of support/savedpositioncases.h.
#include "core/formats/positionfile.h"
#include "support/savedpositioncases.h"
#include "support/sessionfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace tarvu;
using tarvu::test::SessionFixture;

namespace {

using namespace tarvu::test::savedposition;
namespace cases = tarvu::test::savedposition;

using Kind = Message::Kind;
using Key = Session::KeyResult::Kind;
using Step = Session::ReplayStep::Kind;

QString describe(const SavedPosition& p) {
    return formatPosition(p);
}

// The game alone, driven as the window drives it, for the bodies of savedpositioncases.h: every
// move is reported shown at once.
struct SessionDriver {
    SessionFixture& f;
    Said said;

    [[nodiscard]] SessionFixture& fixture() const { return f; }
    void play(const QString& letters) const { QVERIFY2(f.play(letters), qPrintable(letters)); }
    void goToStage(int stage) const { f.goToStage(stage); }
    void restore() { take(f->restorePosition()); }
    void save() { take(f->savePosition()); }
    void startReplay() { take(f->startReplay()); }
    void stopReplay() { said = {f->stopReplay(), {}}; }
    void replayFromFile() { take(f->replaySolutionFile()); }
    void esc() {
        const Key key = f.press(GameKey::Escape);
        if (key == Key::Exit) {
            take(f->exitForResume());
        } else {
            QCOMPARE(key, Key::Ignored);
            said = {false, {}};
        }
    }
    void restart(const QString& programFolder = QString()) {
        f.start(programFolder);
        said = {std::nullopt, f.messages};
    }
    void beginMove(QChar letter) const {
        QCOMPARE(f.press(SessionFixture::keyOf(letter)), Key::Moved);
    }
    void finishMove() const { (void)f.finishMove(); }
    void replayStep() const {
        QCOMPARE(f->replayTick().kind, Step::Issued);
        (void)f.finishMove();
    }
    void beginReplayedMove() const { QCOMPARE(f->replayTick().kind, Step::Issued); }
    void lateReplayTick() const { QCOMPARE(f->replayTick().kind, Step::Ended); }
    // Each replayed move is shown at once; none of them is ever the finished run.
    void runReplay() const {
        for (int guard = 0; guard < 1000 && f->replaying(); ++guard) {
            if (f->replayTick().kind == Step::Issued)
                QVERIFY(!f.finishMove().cleared);
        }
    }
    [[nodiscard]] QString state() const { return f.state(); }
    // The game alone shows nothing more than what the bodies check.
    void checkReplayOff() const {}
    void checkBoardShown() const { QVERIFY(f.board().hasBoard()); }
    void checkQuiet() const {}
    void checkNoMove() const { QVERIFY(!f->showingMove()); }
    void checkBoardHidden() const {}
    void checkCounters() const {}
    void checkStartedMoving() const {}
    // The game has no timers and cannot end itself; the bodies check what its commands did.
    void keepTimersRunning() const {}
    void checkStaysOpen() const {}
    void checkEnded() const {}

    void take(const Outcome& o) { said = {o.done, o.messages}; }
};

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void restoreTwiceAndKeepsFile();
    void restoreMissingFile();
    void restoreDamaged_data();
    void restoreDamaged();
    void restoreAbandonsMoveAndStopsReplay();
    void saveMidMoveMatchesLog_data();
    void saveMidMoveMatchesLog();
    void saveMidMoveAtTheCountLimit();
    void failedSave_data();
    void failedSave();
    void escWithAFailingStore();

    void escIgnoredDuringMoveThenSavesAndEnds();
    void noBoardKeepsSavedPosition();
    void escDuringReplayCutsLogAndResumes();
    void resumeFlagAcrossStarts();
    void resumeFlagValues_data();
    void resumeFlagValues();
    void resumeFlagWithoutUsableFile_data();
    void resumeFlagWithoutUsableFile();

    void replayClearedLog();
    void replayStartIgnoredAndKeysDropped();
    void stopDuringMoveKeepsItsLetter();
    void stopWhenIdleChangesNothing();
    void replayEndedOnBoardThenMovesExtendLog();
    void fromFileStartsFromStageStart();
    void fromFileMissingOrInvalid_data();
    void fromFileMissingOrInvalid();
    void fromFileIllegalLetterEndsReplay_data();
    void fromFileIllegalLetterEndsReplay();
    void replayNotStartedOnBadStageFile();

private:
    std::unique_ptr<SessionFixture> m_f;
};

void TestSession::init() {
    m_f = std::make_unique<SessionFixture>();
    m_f->writeStages({stage1(), stage2()});
    m_f->start();
    QVERIFY(m_f->messages.empty());
    QVERIFY(m_f->session->board().hasBoard());
    m_f->store.writes.clear();
}

void TestSession::cleanup() {
    m_f.reset();
}

// ---- save and restore -------------------------------------------------------------------------

void TestSession::roundTrip_data() {
    cases::roundTripRows();
}

void TestSession::roundTrip() {
    SessionFixture& f = *m_f;
    Session& s = *f.session;
    QFETCH(int, stage);
    QFETCH(QString, keys);
    QFETCH(QByteArray, file);
    f.goToStage(stage);
    QVERIFY(f.play(keys));
    const SavedPosition before = f.position();

    const Outcome saved = s.savePosition();
    QVERIFY(saved.done);
    QVERIFY(saved.messages.empty()); // a save says nothing
    if (!file.isEmpty())
        QCOMPARE(f.readFile(u"tarvu.bku"_s), file);

    // Another stage in between, then back.
    f.goToStage(stage == 1 ? 2 : 1);
    const Outcome restored = s.restorePosition();
    QVERIFY(restored.done);
    QVERIFY(restored.messages.empty());
    QCOMPARE(describe(f.position()), describe(before));
    QString why;
    QVERIFY2(s.board().consistent(&why), qPrintable(why));

    if (before.characterCell == kOutside) {
        // Off the board: keys are dropped until a stage is loaded, without the warning sound.
        QCOMPARE(s.press(GameKey::Left).kind, Key::Ignored);
        QVERIFY(!s.showingMove());
    } else if (!keys.isEmpty()) {
        // Play goes on from the restored position with its log.
        const QChar back = keys.back() == u'D' ? u'U' : keys.back() == u'U' ? u'D' : u'L';
        QVERIFY(f.play(QString(back)));
        QCOMPARE(s.moveLog().letters(), before.log.letters().chopped(1));
    }
}

void TestSession::restoreTwiceAndKeepsFile() {
    SessionFixture& f = *m_f;
    Session& s = *f.session;
    QVERIFY(f.play(u"RRRD"_s));
    QVERIFY(s.savePosition().done);
    const QByteArray saved = f.readFile(u"tarvu.bku"_s);
    QVERIFY(f.play(u"D"_s));
    QVERIFY(s.restorePosition().messages.empty());
    const QString first = f.state();
    QVERIFY(f.play(u"DD"_s));
    QVERIFY(s.restorePosition().messages.empty());
    QCOMPARE(f.state(), first);
    QCOMPARE(f.readFile(u"tarvu.bku"_s), saved); // restoring does not consume it
}

void TestSession::restoreMissingFile() {
    SessionDriver d{*m_f, {}};
    cases::restoreMissingFile(d);
}

void TestSession::restoreDamaged_data() {
    cases::restoreDamagedRows();
}

void TestSession::restoreDamaged() {
    SessionDriver d{*m_f, {}};
    cases::restoreDamaged(d);
}

void TestSession::restoreAbandonsMoveAndStopsReplay() {
    SessionFixture& f = *m_f;
    Session& s = *f.session;
    QVERIFY(f.play(u"RRR"_s));
    QVERIFY(s.savePosition().done);
    const SavedPosition saved = f.position();

    // During a slide: the move is abandoned, and the report of it shown comes to nothing.
    QVERIFY(f.play(u"D"_s));
    QCOMPARE(s.press(GameKey::Down).kind, Key::Moved);
    QVERIFY(s.restorePosition().done);
    QVERIFY(!s.showingMove());
    QCOMPARE(describe(f.position()), describe(saved));
    QString why;
    QVERIFY2(s.board().consistent(&why), qPrintable(why));
    const QString restored = f.state();
    QCOMPARE(s.moveShown(), Session::AfterMove{});
    QCOMPARE(f.state(), restored);

    // During a replay, mid-move: the replay stops and leaves the restored log alone.
    QVERIFY(f.play(u"DD"_s));
    QVERIFY(s.startReplay().done);
    QCOMPARE(s.replayTick().kind, Step::Issued);
    const Outcome o = s.restorePosition();
    QVERIFY(o.messages.empty());
    QVERIFY(!s.replaying());
    QCOMPARE(describe(f.position()), describe(saved));
    QCOMPARE(f.state(), restored);
}

void TestSession::saveMidMoveMatchesLog_data() {
    QTest::addColumn<bool>("replay");
    QTest::newRow("key move") << false;
    QTest::newRow("replayed move") << true;
}

// The file never pairs a board with a log that does not lead to it: replaying the restored log
// from the stage's start comes back to the restored board.
void TestSession::saveMidMoveMatchesLog() {
    SessionFixture& f = *m_f;
    Session& s = *f.session;
    QFETCH(bool, replay);
    QVERIFY(f.play(u"RRRD"_s));
    if (replay) {
        QVERIFY(f.play(u"DD"_s));
        QVERIFY(s.startReplay().done);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(s.replayTick().kind, Step::Issued);
            (void)s.moveShown();
        }
        QCOMPARE(s.replayTick().kind, Step::Issued); // the slide of the fifth letter
    } else {
        QCOMPARE(s.press(GameKey::Down).kind, Key::Moved); // the slide
    }
    QVERIFY(s.showingMove());
    const QString liveLog = s.moveLog().letters();
    QVERIFY(s.savePosition().done);
    QCOMPARE(s.moveLog().letters(), liveLog); // the live state goes on untouched
    QCOMPARE(s.replaying(), replay);
    (void)s.moveShown();
    SavedPosition after = f.position();
    after.log = MoveLog(u"RRRDD"_s);

    const Result<SavedPosition> r = readPositionFile(f.path(u"tarvu.bku"_s));
    QVERIFY(r.ok());
    QCOMPARE(describe(r.value), describe(after));

    s.stopReplay();
    QVERIFY(s.restorePosition().done);
    const SavedPosition restored = f.position();
    QVERIFY(s.startReplay().done);
    f.runReplay();
    QCOMPARE(describe(f.position()), describe(restored));
}

// The count stops at 32767: the game and a save in the middle of a move hold the same count,
// and play goes on.
void TestSession::saveMidMoveAtTheCountLimit() {
    SessionFixture& f = *m_f;
    Session& s = *f.session;
    SavedPosition start = f.position();
    start.moveCount = 32766;
    f.writeFile(u"tarvu.bku"_s, formatPosition(start).toUtf8());
    QVERIFY(s.restorePosition().done);
    for (const GameKey key : {GameKey::Right, GameKey::Left}) {
        QCOMPARE(s.press(key).kind, Key::Moved);
        // The move is counted as soon as it is made.
        QCOMPARE(int(s.moveCount()), 32767);
        QVERIFY(s.savePosition().done);
        const Result<SavedPosition> r = readPositionFile(f.path(u"tarvu.bku"_s));
        QVERIFY(r.ok());
        QCOMPARE(int(r.value.moveCount), 32767);
        (void)s.moveShown();
        QCOMPARE(int(s.moveCount()), 32767);
    }
    QCOMPARE(s.board().characterCell(), start.characterCell);
    QVERIFY(s.moveLog().isEmpty());
}

void TestSession::failedSave_data() {
    cases::failedSaveRows();
}

void TestSession::failedSave() {
    SessionDriver d{*m_f, {}};
    cases::failedSave(d);
}

void TestSession::escWithAFailingStore() {
    SessionDriver d{*m_f, {}};
    cases::escWithAFailingStore(d);
}

// ---- Esc and the resume at the next start -------------------------------------------------------

void TestSession::escIgnoredDuringMoveThenSavesAndEnds() {
    SessionDriver d{*m_f, {}};
    cases::escIgnoredDuringMoveThenSavesAndEnds(d);
}

void TestSession::noBoardKeepsSavedPosition() {
    SessionDriver d{*m_f, {}};
    cases::noBoardKeepsSavedPosition(d);
}

void TestSession::escDuringReplayCutsLogAndResumes() {
    SessionDriver d{*m_f, {}};
    cases::escDuringReplayCutsLogAndResumes(d);
}

void TestSession::resumeFlagAcrossStarts() {
    SessionDriver d{*m_f, {}};
    cases::resumeFlagAcrossStarts(d);
}

void TestSession::resumeFlagValues_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("resumes");
    QTest::newRow("1") << u"1"_s << true;
    QTest::newRow("1.0") << u"1.0"_s << true;
    QTest::newRow("0") << u"0"_s << false;
    QTest::newRow("2") << u"2"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("not a number") << u"ja"_s << false;
}

void TestSession::resumeFlagValues() {
    SessionFixture& f = *m_f;
    QFETCH(QString, flag);
    QFETCH(bool, resumes);
    f.goToStage(2);
    QVERIFY(f.play(u"R"_s));
    QVERIFY(f.session->savePosition().done);
    f.store.values.insert(kResumeFlag, flag);
    f.store.writes.clear();
    Session& s = f.start();
    QCOMPARE(s.stage(), resumes ? 2 : 1);
    QCOMPARE(s.moveLog().letters(), resumes ? u"R"_s : QString());
    const bool flagWritten = std::find(f.store.writes.begin(), f.store.writes.end(),
                                       kResumeFlag + u"=0"_s) != f.store.writes.end();
    QCOMPARE(flagWritten, resumes);
    QVERIFY(f.messages.empty());
}

void TestSession::resumeFlagWithoutUsableFile_data() {
    cases::resumeFlagWithoutUsableFileRows();
}

void TestSession::resumeFlagWithoutUsableFile() {
    SessionDriver d{*m_f, {}};
    cases::resumeFlagWithoutUsableFile(d);
}

// ---- replay -----------------------------------------------------------------------------------

void TestSession::replayClearedLog() {
    SessionFixture& f = *m_f;
    Session& s = *f.session;
    QVERIFY(f.play(kSolution1));
    QCOMPARE(s.board().characterCell(), kOutside);
    const SavedPosition played = f.position();

    const Outcome o = s.startReplay();
    QVERIFY(o.done);
    QVERIFY(o.messages.empty()); // no question, even with moves made
    QVERIFY(s.replaying());
    QCOMPARE(s.moveLog().letters(), kSolution1);
    QCOMPARE(s.moveCount(), std::int16_t(0));
    QCOMPARE(s.board().characterCell(), 0);

    // A tick while a move is being shown waits; the letter comes with the next one.
    QCOMPARE(s.replayTick().kind, Step::Issued);
    QCOMPARE(s.replayTick().kind, Step::Waiting);
    QCOMPARE(s.replayedMoves(), qsizetype(1));
    (void)s.moveShown();
    f.runReplay();

    // The replay's exit move finishes no run: the replay ends instead.
    QVERIFY(!s.replaying());
    QCOMPARE(s.moveCount(), std::int16_t(kSolution1.size()));
    QCOMPARE(describe(f.position()), describe(played));
}

void TestSession::replayStartIgnoredAndKeysDropped() {
    SessionFixture& f = *m_f;
    Session& s = *f.session;
    // An empty log: nothing starts.
    QVERIFY(!s.startReplay().done);
    QVERIFY(!s.replaying());

    QVERIFY(f.play(u"RRR"_s));
    QVERIFY(s.startReplay().done);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(s.replayTick().kind, Step::Issued);
        (void)s.moveShown();
    }
    const QString running = f.state();
    const Outcome again = s.startReplay(); // ignored while one runs
    QVERIFY(!again.done);
    QVERIFY(again.messages.empty());
    // Arrow keys are dropped silently.
    QCOMPARE(s.press(GameKey::Right).kind, Key::Ignored);
    QCOMPARE(s.press(GameKey::Up).kind, Key::Ignored);
    QCOMPARE(f.state(), running);

    // The last letter's move: the replay runs until that move has been shown, so a start is
    // still ignored, and the replay ends with the report of the move shown.
    QCOMPARE(s.replayTick().kind, Step::Issued);
    const QString lastMove = f.state();
    QVERIFY(!s.startReplay().done);
    QCOMPARE(f.state(), lastMove);
    QVERIFY(s.replaying());
    QVERIFY(s.moveShown().replayEnded);
    QVERIFY(!s.replaying());
    QCOMPARE(s.moveLog().letters(), u"RRR"_s);
}

void TestSession::stopDuringMoveKeepsItsLetter() {
    SessionDriver d{*m_f, {}};
    cases::stopDuringMoveKeepsItsLetter(d);
}

void TestSession::stopWhenIdleChangesNothing() {
    SessionDriver d{*m_f, {}};
    cases::stopWhenIdleChangesNothing(d);
}

void TestSession::replayEndedOnBoardThenMovesExtendLog() {
    SessionFixture& f = *m_f;
    Session& s = *f.session;
    QVERIFY(f.play(u"RRRDUD"_s));
    QCOMPARE(s.moveLog().letters(), u"RRRD"_s);
    QVERIFY(s.startReplay().done);
    f.runReplay();
    QCOMPARE(s.board().characterCell(), 7);
    QCOMPARE(s.moveCount(), std::int16_t(4));
    QVERIFY(f.play(u"DD"_s));
    QCOMPARE(s.moveLog().letters(), u"RRRDDD"_s);
    QCOMPARE(s.moveCount(), std::int16_t(6));
    QVERIFY(f.play(u"U"_s));
    QCOMPARE(s.moveLog().letters(), u"RRRDD"_s);
}

void TestSession::fromFileStartsFromStageStart() {
    SessionFixture& f = *m_f;
    Session& s = *f.session;
    f.writeFile(u"tarvu.1"_s, "\"RRRDDDR\"\r\n");
    // Half played, from a restored position with the slide done.
    QVERIFY(f.play(u"RRRDD"_s));
    QVERIFY(s.savePosition().done);
    QVERIFY(s.retry().done);
    QVERIFY(s.restorePosition().done);
    QVERIFY(s.needsClearConfirmation()); // the window asks before it replays
    const Outcome o = s.replaySolutionFile();
    QVERIFY(o.done);
    QVERIFY(o.messages.empty());
    // The stage's start position, whatever the restored board was.
    QCOMPARE(s.board().characterCell(), 0);
    QCOMPARE(s.board().typeAt(7), 6);
    QCOMPARE(s.board().typeAt(11), 0);
    QCOMPARE(s.moveCount(), std::int16_t(0));
    QCOMPARE(s.moveLog().letters(), kSolution1);
    QVERIFY(s.replaying());
    f.runReplay();
    QCOMPARE(s.board().characterCell(), kOutside);
    QCOMPARE(s.moveCount(), std::int16_t(7));
    QCOMPARE(s.moveLog().letters(), kSolution1);

    // After the exit no question is asked.
    QVERIFY(!s.needsClearConfirmation());
    QVERIFY(s.replaySolutionFile().done);
    QVERIFY(s.replaying());
}

void TestSession::fromFileMissingOrInvalid_data() {
    cases::fromFileMissingOrInvalidRows();
}

void TestSession::fromFileMissingOrInvalid() {
    SessionDriver d{*m_f, {}};
    cases::fromFileMissingOrInvalid(d);
}

void TestSession::fromFileIllegalLetterEndsReplay_data() {
    cases::fromFileIllegalLetterEndsReplayRows();
}

void TestSession::fromFileIllegalLetterEndsReplay() {
    SessionDriver d{*m_f, {}};
    cases::fromFileIllegalLetterEndsReplay(d);
}

void TestSession::replayNotStartedOnBadStageFile() {
    SessionDriver d{*m_f, {}};
    cases::replayNotStartedOnBadStageFile(d);
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
