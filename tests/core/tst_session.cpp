// SPDX-License-Identifier: MIT
// The saved position, the Esc exit with its resume at the next start, and the two replays, on
// the game alone: the test reports every move shown as the window would after its tenth tick.
// The behaviours the window shows too are written once in support/savedpositioncases.h and run
// here through the game driver below, as tests/ui/tst_savedposition.cpp runs them through the
// window; what only the game can tell (the log a save holds mid-move, the flag's values) is
// written here.
#include "core/formats/positionfile.h"
#include "support/savedpositioncases.h"
#include "support/sessionfixture.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace tarvu;
using tarvu::test::SessionFixture;

namespace {

using namespace tarvu::test::savedposition;
namespace cases = tarvu::test::savedposition;

using Key = Session::KeyResult::Kind;
using Step = Session::ReplayStep::Kind;

// Compares two positions through their file text, so a failed QCOMPARE prints both in full. The
// comparison reaches as far as what formatPosition writes.
QString describe(const SavedPosition& p) {
    return formatPosition(p);
}

// The game alone, driven as the window drives it, for the bodies of savedpositioncases.h: every
// move is reported shown at once.
struct SessionDriver {
    // Borrowed from the test, which keeps the fixture alive until cleanup, so a driver must not
    // outlive its test function.
    SessionFixture& f;
    // What the last command answered: whether it was done, and its messages. Commands overwrite
    // it, so a body has to read it before it issues the next one.
    Said said;

    [[nodiscard]] SessionFixture& fixture() const { return f; }
    // A failing QVERIFY2 records the failure and, unless Qt Test is set to throw, returns from
    // this function alone; the body that called it runs on. The letters are printed to tell which
    // call failed.
    void play(const QString& letters) const { QVERIFY2(f.play(letters), qPrintable(letters)); }
    void goToStage(int stage) const { f.goToStage(stage); }
    void restore() { take(f->restorePosition()); }
    void save() { take(f->savePosition()); }
    void startReplay() { take(f->startReplay()); }
    // stopReplay answers with a plain bool and has no messages to give, so the list is left empty.
    void stopReplay() { said = {f->stopReplay(), {}}; }
    void replayFromFile() { take(f->replaySolutionFile()); }
    // Pressing Esc merely classifies the key; the exit itself is the second call, exitForResume,
    // made when the answer is Exit. A dropped Esc is recorded as not done with no messages, so a
    // body can tell it from an exit that was carried out. Any other answer fails the test and
    // leaves the earlier answer in place.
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
        // A start has no done or not done to report, hence the empty optional; the messages come
        // from the fixture, not from an Outcome.
        said = {std::nullopt, f.messages};
    }
    // Leaves the move being shown, so that the body can act in the middle of it; finishMove or
    // lateMoveShown reports it later. There is no clock here, so the tick count is ignored.
    void beginMove(QChar letter, int /*ticks*/) const {
        QCOMPARE(f.press(SessionFixture::keyOf(letter)), Key::Moved);
    }
    void pressDropped(QChar letter) const {
        QCOMPARE(f.press(SessionFixture::keyOf(letter)), Key::Ignored);
    }
    // A move no longer shown ends nothing when it is reported shown.
    void lateMoveShown() const { QCOMPARE(f.finishMove(), Session::AfterMove{}); }
    void retry() const { QVERIFY(f->retry().done); }
    void finishMove() const { (void)f.finishMove(); }
    // The move has to be reported shown before the next tick, which would otherwise answer Waiting
    // instead of issuing a letter.
    void replayStep() const {
        QCOMPARE(f->replayTick().kind, Step::Issued);
        (void)f.finishMove();
    }
    // Unlike replayStep, this stops with the letter's move still being shown.
    void beginReplayedMove(int /*ticks*/) const { QCOMPARE(f->replayTick().kind, Step::Issued); }
    void replayTickWhileMoving() const { QCOMPARE(f->replayTick().kind, Step::Waiting); }
    void finishLastReplayedMove() const { QVERIFY(f.finishMove().replayEnded); }
    void lateReplayTick() const { QCOMPARE(f->replayTick().kind, Step::Ended); }
    // Each replayed move is shown at once; none of them is ever the finished run.
    void runReplay() const {
        // One pass plays one letter, since the move is reported shown within the same pass; four
        // letters take four passes. A refused letter answers Ended and turns the replay off, which
        // ends the loop too. The bound of 1000 passes keeps a replay that fails to end from
        // hanging the test.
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
    void checkDrawn() const {}
    void checkCharacterWalkedOut() const {}
    void checkReplayOn() const {}
    void checkCountShownAtFirstTick(int /*before*/) const {}
    void forgetWhatWasShown() const {}
    void checkBoardHidden() const {}
    void checkCounters() const {}
    void checkStartedIdle() const {}
    // The game has no timers and cannot end itself; the bodies check what its commands did.
    void keepTimersRunning() const {}
    void checkStaysOpen() const {}
    void checkEnded() const {}

    void take(const Outcome& o) { said = {o.done, o.messages}; }
};

} // namespace

// Slots that build a SessionDriver hand it to a shared body, and their _data slots take the rows
// from the same header, so the columns must fit what that body fetches. The other slots work on
// the session directly.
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
    // Made anew by init and dropped by cleanup, around each test function and each of its data
    // rows, so no saved file, flag or log passes from one row to the next.
    std::unique_ptr<SessionFixture> m_f;
};

// The stage files have to be written before the start, which loads a board from them. Qt Test
// skips the test function if a check here fails, so the tests can rely on a board being present
// and on a start without messages.
void TestSession::init() {
    m_f = std::make_unique<SessionFixture>();
    m_f->writeStages({stage1(), stage2()});
    m_f->start();
    QVERIFY(m_f->messages.empty());
    QVERIFY(m_f->session->board().hasBoard());
    // Forgets what the start itself wrote to the store, so a test that looks at the writes sees
    // just its own.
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
    SessionDriver d{*m_f, {}};
    cases::roundTrip(d);
}

void TestSession::restoreTwiceAndKeepsFile() {
    SessionFixture& f = *m_f;
    Session& s = *f.session;
    // The character goes from cell 0 over 1, 2 and 3 to cell 7, where the position is saved. The
    // moves after it change the board, so each restore has something to undo.
    QVERIFY(f.play(u"RRRD"_s));
    QVERIFY(s.savePosition().done);
    const QByteArray saved = f.readFile(u"tarvu.bku"_s);
    QVERIFY(f.play(u"D"_s));
    QVERIFY(s.restorePosition().messages.empty());
    // The reference is the state after the first restore; the second restore, made from a
    // different board, must come to the same one.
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
    SessionDriver d{*m_f, {}};
    cases::restoreAbandonsMoveAndStopsReplay(d);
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
        // Makes the log six letters long, RRRDDD, while the replay below is stopped at its fifth.
        // The log keeps the whole sequence during a replay, so the save has to cut it to the
        // letters issued so far, RRRDD.
        QVERIFY(f.play(u"DD"_s));
        QVERIFY(s.startReplay().done);
        // Plays RRRD to the end, each move reported shown, which leaves the character in cell 7
        // and the slide as the next letter.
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
    // The expected position is taken once the slide has been shown: a save made in the middle of
    // the move must already hold the board after it. The log is set by hand because in the replay
    // row the live one still has its sixth letter.
    SavedPosition after = f.position();
    after.log = MoveLog(u"RRRDD"_s);

    const Result<SavedPosition> r = readPositionFile(f.path(u"tarvu.bku"_s));
    QVERIFY(r.ok());
    QCOMPARE(describe(r.value), describe(after));

    // The result is not checked, as the key row has no replay to stop.
    s.stopReplay();
    QVERIFY(s.restorePosition().done);
    // Taken before the replay starts, because the replay goes back to the stage's start and has to
    // arrive at this board, count and log by itself.
    const SavedPosition restored = f.position();
    QVERIFY(s.startReplay().done);
    f.runReplay();
    QCOMPARE(describe(f.position()), describe(restored));
}

void TestSession::saveMidMoveAtTheCountLimit() {
    SessionDriver d{*m_f, {}};
    cases::saveMidMoveAtTheCountLimit(d);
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

// The flag is read as a number, so "1.0" resumes as "1" does, but being nonzero is not enough: "2"
// starts afresh like "0", an empty value or a word.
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
    // A start without a resume opens stage 1 with an empty log, so saving in stage 2 with one
    // letter makes the two outcomes differ in both.
    f.goToStage(2);
    QVERIFY(f.play(u"R"_s));
    QVERIFY(f.session->savePosition().done);
    // Set directly in the store, past the session, to try values such as "2" or "ja". The writes
    // are then cleared so that the check below sees those of the start alone.
    f.store.values.insert(kResumeFlag, flag);
    f.store.writes.clear();
    Session& s = f.start();
    QCOMPARE(s.stage(), resumes ? 2 : 1);
    QCOMPARE(s.moveLog().letters(), resumes ? u"R"_s : QString());
    // A start that resumes also sets the flag back to 0, so the next one does not resume again. A
    // start that does not resume leaves the flag as it found it, even when the value is unusable.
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
    SessionDriver d{*m_f, {}};
    cases::replayClearedLog(d);
}

void TestSession::replayStartIgnoredAndKeysDropped() {
    SessionDriver d{*m_f, {}};
    cases::replayStartIgnoredAndKeysDropped(d);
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
    // The U cancels the D before it and the last D is added again, so six moves leave four
    // letters.
    QVERIFY(f.play(u"RRRDUD"_s));
    QCOMPARE(s.moveLog().letters(), u"RRRD"_s);
    QVERIFY(s.startReplay().done);
    f.runReplay();
    QCOMPARE(s.board().characterCell(), 7);
    // The replay counts its own moves from the stage's start, so the counter shows 4 and not the 6
    // moves made by hand.
    QCOMPARE(s.moveCount(), std::int16_t(4));
    QVERIFY(f.play(u"DD"_s));
    QCOMPARE(s.moveLog().letters(), u"RRRDDD"_s);
    QCOMPARE(s.moveCount(), std::int16_t(6));
    // The opposite of the last letter shortens the log again, from six letters to five: after a
    // replay the log goes on under the same rules as before it.
    QVERIFY(f.play(u"U"_s));
    QCOMPARE(s.moveLog().letters(), u"RRRDD"_s);
}

void TestSession::fromFileStartsFromStageStart() {
    SessionDriver d{*m_f, {}};
    cases::fromFileStartsFromStageStart(d);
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

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
