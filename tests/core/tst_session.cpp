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
    void restart() {
        f.start();
        said = {std::nullopt, f.messages};
    }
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

// Failures that hold for root as well as for a user.
void TestSession::failedSave() {
    SessionFixture& f = *m_f;
    QFETCH(bool, esc);
    QFETCH(bool, folderUnderFile);
    if (folderUnderFile) {
        // A game over a program folder that then makes way for a plain file of its name.
        QVERIFY(QDir(f.dir.path()).mkdir(u"game"_s));
        QVERIFY(QFile::copy(f.path(u"tarvu.dat"_s), f.path(u"game/tarvu.dat"_s)));
        f.start(f.path(u"game"_s));
        f.store.writes.clear();
        QVERIFY(f.play(u"RR"_s));
        QVERIFY(QDir(f.dir.path()).rename(u"game"_s, u"game.moved"_s));
        f.writeFile(u"game"_s, "x");
        QVERIFY(QFileInfo(f.path(u"game"_s)).isFile());
    } else {
        QVERIFY(f.play(u"RR"_s));
        QVERIFY(QDir(f.dir.path()).mkdir(u"tarvu.bku"_s));
    }
    Session& s = *f.session;
    const Outcome o = esc ? s.exitForResume() : s.savePosition();
    QVERIFY(!o.done); // the program must stay
    QCOMPARE(o.messages.size(), std::size_t(1));
    QCOMPARE(o.messages[0].kind, Kind::Error);
    QVERIFY(o.messages[0].text.contains(u"tarvu.bku"_s));
    // The position comes first at Esc too: with no position saved, no resume is asked for.
    QVERIFY(f.store.writes.empty());
    if (!folderUnderFile)
        QVERIFY(QFileInfo(f.path(u"tarvu.bku"_s)).isDir());
    QVERIFY(f.play(u"R"_s));
    QCOMPARE(s.moveLog().letters(), u"RRR"_s);
}

// The store does not take the resume flag: the next start would not resume, so the Esc exit is
// not done and says so, as for a position it cannot save.
void TestSession::escWithAFailingStore() {
    SessionFixture& f = *m_f;
    Session& s = *f.session;
    QVERIFY(f.play(u"RR"_s));
    f.store.writable = false;
    f.store.writes.clear();
    const int writesBefore = f.store.writeCount;
    QCOMPARE(s.press(GameKey::Escape).kind, Key::Exit);
    const Outcome o = s.exitForResume();
    QVERIFY(!o.done);
    QCOMPARE(o.messages.size(), std::size_t(1));
    QCOMPARE(o.messages[0].kind, Kind::Error);
    QVERIFY(o.messages[0].text.contains(f.store.location()));
    QVERIFY(o.messages[0].text.contains(f.store.failure)); // and why
    // The folder is listed with the flag in one write, and both are taken back in another, so
    // that no later write of the store leaves a resume pending. The list holds each folder
    // percent-encoded (a Windows drive's colon too).
    QCOMPARE(f.store.writeCount - writesBefore, 2);
    const QString listed = QString::fromLatin1(QUrl::toPercentEncoding(s.resumeFolder(), "/"));
    QCOMPARE(f.store.writes,
             (std::vector<QString>{kResumeFolders + u'=' + listed, kResumeFlag + u"=1"_s,
                                   kResumeFolders + u'=', kResumeFlag + u"=0"_s}));
    QVERIFY(f.play(u"R"_s));
    QCOMPARE(s.moveLog().letters(), u"RRR"_s);
    // Once the store takes writes again, the exit is done as ever.
    f.store.writable = true;
    QVERIFY(s.exitForResume().done);
}

// ---- Esc and the resume at the next start -------------------------------------------------------

void TestSession::escIgnoredDuringMoveThenSavesAndEnds() {
    SessionFixture& f = *m_f;
    Session& s = *f.session;
    QVERIFY(f.play(u"RRR"_s));
    QCOMPARE(s.press(GameKey::Down).kind, Key::Moved);
    QCOMPARE(s.press(GameKey::Escape).kind, Key::Ignored); // dropped while the move is shown
    QVERIFY(f.store.writes.empty());
    QVERIFY(!QFile::exists(f.path(u"tarvu.bku"_s)));
    (void)s.moveShown();

    QCOMPARE(s.press(GameKey::Escape).kind, Key::Exit);
    const Outcome o = s.exitForResume();
    QVERIFY(o.done);
    QVERIFY(o.messages.empty());
    QCOMPARE(f.store.values.value(kResumeFlag), u"1"_s);
    const Result<SavedPosition> r = readPositionFile(f.path(u"tarvu.bku"_s));
    QVERIFY(r.ok());
    QCOMPARE(describe(r.value), describe(f.position()));
    QCOMPARE(r.value.log.letters(), u"RRRD"_s);
}

// A stage file that cannot be read leaves no board; the Esc exit and the save then keep the
// position saved earlier instead of replacing it with an empty board.
void TestSession::noBoardKeepsSavedPosition() {
    SessionFixture& f = *m_f;
    QVERIFY(f.play(u"RR"_s));
    QVERIFY(f.session->savePosition().done);
    const QByteArray saved = f.readFile(u"tarvu.bku"_s);
    f.writeFile(u"tarvu.dat"_s, "1,2,3\r\n");
    Session& s = f.start();
    QVERIFY(!s.board().hasBoard());
    QCOMPARE(f.messages.size(), std::size_t(1)); // the stage file's error
    QCOMPARE(f.messages[0].kind, Kind::Error);
    QVERIFY(s.savePosition().messages.empty());
    QVERIFY(s.exitForResume().messages.empty());
    QVERIFY(!f.store.values.contains(kResumeFlag)); // no resume of a position never left
    QCOMPARE(f.readFile(u"tarvu.bku"_s), saved);
    QVERIFY(s.restorePosition().done); // and it can still be brought back
    QCOMPARE(s.moveLog().letters(), u"RR"_s);
    QVERIFY(s.board().hasBoard());
}

void TestSession::escDuringReplayCutsLogAndResumes() {
    SessionFixture& f = *m_f;
    QVERIFY(f.play(u"RRRDD"_s));
    QVERIFY(f.session->startReplay().done);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f.session->replayTick().kind, Step::Issued);
        (void)f.session->moveShown();
    }
    QCOMPARE(f.session->press(GameKey::Escape).kind, Key::Exit);
    QVERIFY(f.session->exitForResume().done);
    QCOMPARE(f.session->moveLog().letters(), u"RRR"_s);
    const Result<SavedPosition> r = readPositionFile(f.path(u"tarvu.bku"_s));
    QVERIFY(r.ok());
    QCOMPARE(r.value.log.letters(), u"RRR"_s);
    QCOMPARE(r.value.moveCount, std::int16_t(3)); // the moves replayed
    QCOMPARE(r.value.characterCell, std::int16_t(3));
    const SavedPosition played = f.position();
    QCOMPARE(describe(r.value), describe(played));

    // The next start resumes it, and its log leads to it from the stage's start.
    Session& s = f.start();
    QCOMPARE(describe(f.position()), describe(played));
    QVERIFY(!s.replaying());
    QVERIFY(s.startReplay().done);
    f.runReplay();
    QCOMPARE(describe(f.position()), describe(played));
}

void TestSession::resumeFlagAcrossStarts() {
    SessionFixture& f = *m_f;
    // The position is on stage 2; a normal start would open stage 1.
    f.goToStage(2);
    QVERIFY(f.play(u"RU"_s));
    const SavedPosition played = f.position();
    QCOMPARE(f.session->press(GameKey::Escape).kind, Key::Exit);
    QVERIFY(f.session->exitForResume().done);
    QCOMPARE(f.store.values.value(kResumeFlag), u"1"_s);

    f.store.writes.clear();
    Session& s = f.start();
    QCOMPARE(describe(f.position()), describe(played));
    QCOMPARE(s.stage(), 2);
    QCOMPARE(s.moveCount(), std::int16_t(2));
    QCOMPARE(f.store.values.value(kResumeFlag), u"0"_s);
    QCOMPARE(f.store.writes.back(), kResumeFlag + u"=0"_s);
    QVERIFY(f.messages.empty());
    QVERIFY(f.play(u"D"_s));
    QCOMPARE(s.moveLog().letters(), u"R"_s);

    // The flag has been acted on: the third start is a normal one.
    Session& third = f.start();
    QCOMPARE(third.stage(), 1);
    QCOMPARE(third.moveCount(), std::int16_t(0));
    QCOMPARE(third.board().characterCell(), 0);
    QVERIFY(f.messages.empty());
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
    SessionFixture& f = *m_f;
    Session& s = *f.session;
    QVERIFY(f.play(u"RRRDD"_s));
    QVERIFY(s.startReplay().done);
    QCOMPARE(s.replayTick().kind, Step::Issued);
    (void)s.moveShown();
    QCOMPARE(s.replayTick().kind, Step::Issued); // the second R sets going
    QVERIFY(s.stopReplay());
    QVERIFY(!s.replaying());
    QCOMPARE(s.moveLog().letters(), u"RR"_s);
    (void)s.moveShown(); // the move completes normally
    QCOMPARE(s.board().characterCell(), 2);
    QCOMPARE(s.moveCount(), std::int16_t(2));
    QCOMPARE(s.replayTick().kind, Step::Ended); // a late tick of the stopped timer issues nothing
    QVERIFY(!s.showingMove());
    QVERIFY(f.play(u"R"_s));
    QCOMPARE(s.moveLog().letters(), u"RRR"_s);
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
