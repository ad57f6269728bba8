// SPDX-License-Identifier: MIT
#pragma once
// The cases of the saved position, the Esc exit with its resume and the two replays, stated once
// and run twice: through the game alone (tests/core/tst_session.cpp, where the test reports each
// move shown) and through the main window (tests/ui/tst_savedposition.cpp, where keys, commands
// and timer ticks drive it and the boxes, pictures and timers are checked too). Each behaviour is
// one body here, a template over a driver, with its table of rows (the function of its name with
// "Rows" added); each program's test function of that name runs the body through its own driver.
// What only the window can show (pictures, labels, timers) is a check the window's driver makes
// and the game's driver leaves empty.
//
// A driver plays the part of the player over one of the two and offers:
//   fixture()            the game fixture (the window's fixture is one too)
//   play(letters)        the arrow key of each letter, each move shown to its end
//   goToStage(n)         a stage change
//   restore(), save(), startReplay(), stopReplay(), replayFromFile()
//                        the commands; what each did is left in `said`
//   esc()                the Esc key; what the exit did is left in `said`
//   restart(folder)      a new program start over the folder (the fixture's unless another is
//                        named) and the store; what start-up told the player is left in `said`
//   beginMove(letter, ticks)
//                        the arrow key of a letter, its move only begun (the window shows the
//                        given number of its ten ticks)
//   pressDropped(letter) the arrow key of a letter, which makes no move and no sound
//   lateMoveShown()      what is left of the ticks of a move that is no longer shown
//   retry()              the retry command
//   finishMove()         the move being shown, shown to its end
//   replayStep()         a replay tick that issues a letter, its move shown to its end
//   beginReplayedMove(ticks)
//                        a replay tick that issues a letter, its move only begun
//   replayTickWhileMoving()
//                        a replay tick while a move is being shown, which waits
//   finishLastReplayedMove()
//                        the last replayed move shown to its end, which ends the replay
//   lateReplayTick()     a replay tick after the replay has stopped
//   runReplay()          replay ticks and the moves they issue shown, to the replay's end
//   state()              everything a command may change, as comparable text
//   checkReplayOff()     whatever shows a replay (nothing but the game's flag, or the marker and
//                        the timer too) says none runs
//   checkBoardShown()    the board of the stage is there to play (and drawn)
//   checkQuiet()         nothing beeped and no dialog opened
//   checkNoMove()        no move is being shown
//   checkDrawn()         every tile and the character drawn where the board has them
//   checkCharacterWalkedOut()
//                        the character drawn where the exit move left it
//   checkReplayOn()      whatever shows a replay says one runs
//   checkCountShownAtFirstTick(before)
//                        the count the player reads is the one before the move until its first
//                        tick, and the new one from then on
//   forgetWhatWasShown() what has been shown so far is no longer looked at
//   checkBoardHidden()   no board is there to play (nor drawn)
//   checkCounters()      the stage and the move count as the player reads them
//   checkStartedIdle()   start-up left no frame being drawn (the window's animation timer is off
//                        until the first move)
//   keepTimersRunning()  the timers run as in play, so that a check can see them stop
//   checkStaysOpen()     the program has not ended and runs on
//   checkEnded()         the program has ended and its timers are stopped
#include "core/formats/positionfile.h"
#include "core/session.h"
#include "support/boards.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>
#include <QUrl>

#include <optional>
#include <vector>

namespace tarvu::test::savedposition {

// Stage 1: along the top row, down the right column; the tile in cell 7 slides down into the
// empty cell 11 on the way. "RRRDDDR" clears it: walks, one slide, a walk and the exit.
inline Stage stage1() {
    return board(u"@───┐/###│/###./###└");
}
// Stage 2: a straight road along the bottom row below an empty cell 9.
inline Stage stage2() {
    return board(u"####/####/#.##/@────");
}
inline const QString kSolution1 = QStringLiteral("RRRDDDR");

inline const QString kResumeFlag = QStringLiteral("Panic/taihenda");
inline const QString kResumeFolders = QStringLiteral("Panic/Folders");
inline const QString kNeverSaved = QStringLiteral("記録されたことがありません");
inline const QString kNoSolution = QStringLiteral("指定の面の手順は記録されていません。");
inline const QString kClearQuestion = QStringLiteral("現在の面をクリアしてよいですか？");

// The title of the box that shows a message of the given kind.
inline QString boxTitle(Message::Kind kind) {
    return kind == Message::Kind::Error ? QStringLiteral("エラー") : QStringLiteral("確　認");
}

// What a command did, as the player can tell: whether it was done where the driver can say (the
// game says it of every command, the window only of the Esc exit, by ending), and the messages it
// gave, in order. A question the window asks before it clears a stage is the driver's to check
// and answer; it is not among them.
struct Said {
    std::optional<bool> done;
    std::vector<Message> messages;
};

// The command was not done, as far as the driver can tell.
inline bool refused(const Said& said) {
    return !said.done.value_or(false);
}
// The command was done, as far as the driver can tell.
inline bool done(const Said& said) {
    return said.done.value_or(true);
}

// A position saved on a stage, then restored after another stage in between. `file`, where not
// empty, is what the saved-position file must hold.
inline void roundTripRows() {
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("start") << 1 << QString() << QByteArray();
    // The slide leaves the tile of cell 7 in cell 11 and cell 7 empty; the cancelled pair
    // counts in the move count but not in the log.
    QTest::newRow("after a slide") << 1 << QStringLiteral("RRRDUDD") << QByteArray();
    QTest::newRow("stage 2, slid up") << 2 << QStringLiteral("RU") << QByteArray();
    QTest::newRow("cleared") << 1 << kSolution1
                             << "1,7," + tileList(readBoard(u"───┐/###./###│/###└@").types) +
                                    ",16\r\n\"RRRDDDR\"\r\n";
}

// Saved-position files that the restore refuses, with an error that names the file, leaving the
// game as it was.
inline void restoreDamagedRows() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray tiles = tileList(stage1().types);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("stage 0") << "0,2," + tiles + ",2\r\n\"RR\"\r\n";
    QTest::newRow("stage 101") << "101,2," + tiles + ",2\r\n\"RR\"\r\n";
    QTest::newRow("negative count") << "1,-1," + tiles + ",2\r\n\"RR\"\r\n";
    QTest::newRow("count past 16 bits") << "1,40000," + tiles + ",2\r\n\"RR\"\r\n";
    // Tile types that no board can hold are written as numbers.
    QTest::newRow("tile type 13") << QByteArray("1,2,13,5,5,3,12,12,12,6,12,12,12,0,12,12,12,1,2"
                                                "\r\n\"RR\"\r\n");
    QTest::newRow("tile type -1") << QByteArray("1,2,5,5,5,3,12,12,12,6,12,12,12,-1,12,12,12,1,2"
                                                "\r\n\"RR\"\r\n");
    QTest::newRow("cell 17") << "1,2," + tiles + ",17\r\n\"RR\"\r\n";
    QTest::newRow("character on an empty cell") << "1,2," + tiles + ",11\r\n\"RR\"\r\n";
    QTest::newRow("not a number") << "1,zwei," + tiles + ",2\r\n\"RR\"\r\n";
    QTest::newRow("truncated board") << QByteArray("1,2,5,5,5,3,12\r\n");
    QTest::newRow("no log") << "1,2," + tiles + ",2\r\n";
    QTest::newRow("letter not a move") << "1,2," + tiles + ",2\r\n\"RRX\"\r\n";
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe,\x01\"", 6);
}

// A save that cannot be written, from the menu command or at Esc; the failures hold for root as
// well as for a user.
inline void failedSaveRows() {
    QTest::addColumn<bool>("esc");
    QTest::addColumn<bool>("folderUnderFile");
    QTest::newRow("menu, tarvu.bku is a folder") << false << false;
    QTest::newRow("menu, folder path under a file") << false << true;
    QTest::newRow("Esc, tarvu.bku is a folder") << true << false;
    QTest::newRow("Esc, folder path under a file") << true << true;
}

// The resume flag set with no saved position to resume: what the player is told.
inline void resumeFlagWithoutUsableFileRows() {
    QTest::addColumn<QByteArray>("file"); // empty: no file at all
    QTest::addColumn<Message::Kind>("kind");
    QTest::newRow("no file") << QByteArray() << Message::Kind::Confirmation;
    QTest::newRow("damaged file") << QByteArray("1,2,3\r\n") << Message::Kind::Error;
}

// Solution files that the replay from a file refuses.
inline void fromFileMissingOrInvalidRows() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("why"); // what the error says is wrong with a present file
    QTest::newRow("missing") << false << QByteArray() << QString();
    QTest::newRow("empty sequence")
        << true << QByteArray("\"\"\r\n") << QStringLiteral("手順がありません");
    QTest::newRow("empty file") << true << QByteArray() << QStringLiteral("手順がありません");
    QTest::newRow("letter not a move")
        << true << QByteArray("\"RRxD\"\r\n") << QStringLiteral("U, D, L, R 以外の文字");
    QTest::newRow("lower case") << true << QByteArray("\"rrr\"\r\n")
                                << QStringLiteral("U, D, L, R 以外の文字");
}

// Hand-edited solutions with a letter the movement rules refuse: the letters kept and the cell
// the character ends in.
inline void fromFileIllegalLetterEndsReplayRows() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("cell");
    QTest::newRow("off the top edge") << QByteArray("\"RRRUR\"\r\n") << QStringLiteral("RRR") << 3;
    QTest::newRow("right edge, not the exit")
        << QByteArray("\"RRRR\"\r\n") << QStringLiteral("RRR") << 3;
    QTest::newRow("no road, first letter") << QByteArray("\"DR\"\r\n") << QString() << 0;
    QTest::newRow("walk onto grass")
        << QByteArray("\"RRRDDLR\"\r\n") << QStringLiteral("RRRDD") << 11;
}

// ---- the bodies the two programs share ----------------------------------------------------------

template <class Driver> void restoreMissingFile(Driver& d) {
    d.play(QStringLiteral("RR"));
    const QString before = d.state();
    d.restore();
    QVERIFY(refused(d.said));
    QCOMPARE(d.said.messages, (std::vector<Message>{{Message::Kind::Confirmation, kNeverSaved}}));
    QCOMPARE(d.state(), before);
}

template <class Driver> void restoreDamaged(Driver& d) {
    QFETCH(QByteArray, file);
    d.goToStage(2);
    d.play(QStringLiteral("RU"));
    d.fixture().writeFile(QStringLiteral("tarvu.bku"), file);
    const QString before = d.state();
    d.restore();
    QVERIFY(refused(d.said));
    QCOMPARE(d.said.messages.size(), std::size_t(1));
    QCOMPARE(d.said.messages[0].kind, Message::Kind::Error);
    QVERIFY(d.said.messages[0].text.contains(QStringLiteral("tarvu.bku")));
    QCOMPARE(d.state(), before);
}

template <class Driver> void resumeFlagWithoutUsableFile(Driver& d) {
    QFETCH(QByteArray, file);
    QFETCH(Message::Kind, kind);
    auto& f = d.fixture();
    if (!file.isEmpty())
        f.writeFile(QStringLiteral("tarvu.bku"), file);
    f.store.values.insert(kResumeFlag, QStringLiteral("1"));
    d.restart();
    QCOMPARE(d.said.messages.size(), std::size_t(1));
    QCOMPARE(d.said.messages[0].kind, kind);
    if (file.isEmpty())
        QCOMPARE(d.said.messages[0].text, kNeverSaved);
    QCOMPARE(f.store.values.value(kResumeFlag), QStringLiteral("0"));
    // The normal start stage is on the board and can be played.
    QCOMPARE(f.session->stage(), 1);
    d.checkBoardShown();
    d.play(QStringLiteral("R"));

    d.restart();
    QVERIFY(d.said.messages.empty()); // said once only
}

template <class Driver> void stopWhenIdleChangesNothing(Driver& d) {
    d.play(QStringLiteral("RRRD"));
    const QString before = d.state();
    d.stopReplay();
    QVERIFY(refused(d.said));
    QCOMPARE(d.state(), before);
    // Also right after a replay has ended by itself.
    d.startReplay();
    QVERIFY(done(d.said));
    d.runReplay();
    const QString replayed = d.state();
    d.stopReplay();
    QVERIFY(refused(d.said));
    QCOMPARE(d.state(), replayed);
    QCOMPARE(d.fixture().session->moveLog().letters(), QStringLiteral("RRRD"));
}

template <class Driver> void fromFileMissingOrInvalid(Driver& d) {
    QFETCH(bool, present);
    QFETCH(QByteArray, file);
    QFETCH(QString, why);
    auto& f = d.fixture();
    if (present)
        f.writeFile(QStringLiteral("tarvu.1"), file);
    d.play(QStringLiteral("RRRD"));
    const QString before = d.state();
    d.replayFromFile();
    QVERIFY(refused(d.said));
    QCOMPARE(d.said.messages.size(), std::size_t(1));
    QCOMPARE(d.said.messages[0].kind, Message::Kind::Error);
    // "Not recorded" only when there is no file; a damaged one is named, with what is wrong.
    const QString& text = d.said.messages[0].text;
    if (present) {
        QVERIFY2(text.contains(QStringLiteral("「") +
                               GameFolder::shown(f.folder().solutionFile(1)) +
                               QStringLiteral("」")) &&
                     text.contains(why),
                 qPrintable(text));
    } else {
        QCOMPARE(text, kNoSolution);
    }
    QCOMPARE(d.state(), before);
}

// A hand-edited solution can never put the board into an impossible state: the replay ends
// before the letter the movement rules refuse, as a stop there would.
template <class Driver> void fromFileIllegalLetterEndsReplay(Driver& d) {
    QFETCH(QByteArray, file);
    QFETCH(QString, kept);
    QFETCH(int, cell);
    auto& f = d.fixture();
    f.writeFile(QStringLiteral("tarvu.1"), file);
    d.replayFromFile();
    QVERIFY(done(d.said));
    QVERIFY(d.said.messages.empty());
    d.runReplay();
    QVERIFY(!f.session->replaying());
    d.checkReplayOff();
    QCOMPARE(f.session->moveLog().letters(), kept);
    QCOMPARE(f.session->moveCount(), std::int16_t(kept.size()));
    QCOMPARE(f.session->board().characterCell(), cell);
    QString why;
    QVERIFY2(f.session->board().consistent(&why), qPrintable(why));
    d.checkQuiet(); // the replay never beeps and never makes a record
}

template <class Driver> void replayNotStartedOnBadStageFile(Driver& d) {
    auto& f = d.fixture();
    d.play(QStringLiteral("RR"));
    f.writeFile(QStringLiteral("tarvu.1"), "\"RRRDDDR\"\r\n");
    f.writeFile(QStringLiteral("tarvu.dat"), "1,2,3\r\n");
    const QString before = d.state();
    d.startReplay();
    QVERIFY(refused(d.said));
    QCOMPARE(d.said.messages.size(), std::size_t(1));
    QCOMPARE(d.said.messages[0].kind, Message::Kind::Error);
    QCOMPARE(d.state(), before);
    d.replayFromFile();
    QVERIFY(refused(d.said));
    QVERIFY(!d.said.messages.empty());
    QCOMPARE(d.said.messages.back().kind, Message::Kind::Error);
    QCOMPARE(d.state(), before);
}

// A save that fails is an error, and the program stays and plays on, after the menu command as
// after Esc.
template <class Driver> void failedSave(Driver& d) {
    QFETCH(bool, esc);
    QFETCH(bool, folderUnderFile);
    auto& f = d.fixture();
    if (folderUnderFile) {
        // A game over a program folder that then makes way for a plain file of its name.
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("game")));
        QVERIFY(QFile::copy(f.path(QStringLiteral("tarvu.dat")),
                            f.path(QStringLiteral("game/tarvu.dat"))));
        d.restart(f.path(QStringLiteral("game")));
        f.store.writes.clear();
        d.play(QStringLiteral("RR"));
        QVERIFY(QDir(f.dir.path()).rename(QStringLiteral("game"), QStringLiteral("game.moved")));
        f.writeFile(QStringLiteral("game"), "x");
        QVERIFY(QFileInfo(f.path(QStringLiteral("game"))).isFile());
    } else {
        d.play(QStringLiteral("RR"));
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("tarvu.bku")));
    }
    d.keepTimersRunning();
    if (esc)
        d.esc();
    else
        d.save();
    QVERIFY(refused(d.said)); // the program must stay
    d.checkStaysOpen();
    QCOMPARE(d.said.messages.size(), std::size_t(1));
    QCOMPARE(d.said.messages[0].kind, Message::Kind::Error);
    QVERIFY(d.said.messages[0].text.contains(QStringLiteral("tarvu.bku")));
    // The position comes first at Esc too: with no position saved, no resume is asked for.
    QVERIFY(f.store.writes.empty());
    if (!folderUnderFile)
        QVERIFY(QFileInfo(f.path(QStringLiteral("tarvu.bku"))).isDir());
    d.play(QStringLiteral("R"));
    QCOMPARE(f.session->moveLog().letters(), QStringLiteral("RRR"));
}

// The store does not take the resume flag: the next start would not resume, so the Esc exit is
// not done and says so, and the program stays open, as for a position it cannot save.
template <class Driver> void escWithAFailingStore(Driver& d) {
    auto& f = d.fixture();
    d.play(QStringLiteral("RR"));
    d.keepTimersRunning();
    f.store.writable = false;
    f.store.writes.clear();
    const int writesBefore = f.store.writeCount;
    d.esc();
    QVERIFY(refused(d.said));
    d.checkStaysOpen();
    QCOMPARE(d.said.messages.size(), std::size_t(1));
    QCOMPARE(d.said.messages[0].kind, Message::Kind::Error);
    QVERIFY(d.said.messages[0].text.contains(f.store.location()));
    QVERIFY(d.said.messages[0].text.contains(f.store.failure)); // and why
    // The folder is listed with the flag in one write, and both are taken back in another, so
    // that no later write of the store leaves a resume pending. The list holds each folder
    // percent-encoded (a Windows drive's colon too).
    QCOMPARE(f.store.writeCount - writesBefore, 2);
    const QString listed =
        QString::fromLatin1(QUrl::toPercentEncoding(f.session->resumeFolder(), "/"));
    QCOMPARE(f.store.writes, (std::vector<QString>{
                                 kResumeFolders + u'=' + listed, kResumeFlag + QStringLiteral("=1"),
                                 kResumeFolders + u'=', kResumeFlag + QStringLiteral("=0")}));
    d.play(QStringLiteral("R"));
    QCOMPARE(f.session->moveLog().letters(), QStringLiteral("RRR"));
    // Once the store takes writes again, the exit is done as ever.
    f.store.writable = true;
    d.esc();
    QVERIFY(done(d.said));
}

template <class Driver> void escIgnoredDuringMoveThenSavesAndEnds(Driver& d) {
    auto& f = d.fixture();
    d.play(QStringLiteral("RRR"));
    d.keepTimersRunning();
    d.beginMove(u'D', 1);
    d.esc(); // dropped while the move is shown
    QVERIFY(refused(d.said));
    QVERIFY(d.said.messages.empty());
    d.checkStaysOpen();
    QVERIFY(f.store.writes.empty());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("tarvu.bku"))));
    d.finishMove();

    d.esc();
    QVERIFY(done(d.said));
    QVERIFY(d.said.messages.empty());
    d.checkEnded();
    QCOMPARE(f.store.values.value(kResumeFlag), QStringLiteral("1"));
    const Result<SavedPosition> r = readPositionFile(f.path(QStringLiteral("tarvu.bku")));
    QVERIFY(r.ok());
    QCOMPARE(formatPosition(r.value), formatPosition(f.position()));
    QCOMPARE(r.value.log.letters(), QStringLiteral("RRRD"));
}

// A stage file that cannot be read leaves no board; the Esc exit and the save then keep the
// position saved earlier instead of replacing it with an empty board.
template <class Driver> void noBoardKeepsSavedPosition(Driver& d) {
    auto& f = d.fixture();
    d.play(QStringLiteral("RR"));
    d.save();
    QVERIFY(done(d.said));
    const QByteArray saved = f.readFile(QStringLiteral("tarvu.bku"));
    f.writeFile(QStringLiteral("tarvu.dat"), "1,2,3\r\n");
    d.restart();
    QVERIFY(!f.session->board().hasBoard());
    QCOMPARE(d.said.messages.size(), std::size_t(1)); // the stage file's error
    QCOMPARE(d.said.messages[0].kind, Message::Kind::Error);
    d.checkBoardHidden();
    d.save();
    QVERIFY(d.said.messages.empty());
    d.esc();
    QVERIFY(done(d.said));
    QVERIFY(d.said.messages.empty());
    QVERIFY(!f.store.values.contains(kResumeFlag)); // no resume of a position never left
    QCOMPARE(f.readFile(QStringLiteral("tarvu.bku")), saved);
    d.restore(); // and it can still be brought back
    QVERIFY(done(d.said));
    QVERIFY(d.said.messages.empty());
    QCOMPARE(f.session->moveLog().letters(), QStringLiteral("RR"));
    d.checkBoardShown();
}

template <class Driver> void escDuringReplayCutsLogAndResumes(Driver& d) {
    auto& f = d.fixture();
    d.play(QStringLiteral("RRRDD"));
    d.startReplay();
    QVERIFY(done(d.said));
    for (int i = 0; i < 3; ++i)
        d.replayStep();
    d.esc();
    QVERIFY(done(d.said));
    QVERIFY(d.said.messages.empty());
    d.checkEnded();
    d.checkReplayOff();
    QCOMPARE(f.session->moveLog().letters(), QStringLiteral("RRR"));
    const Result<SavedPosition> r = readPositionFile(f.path(QStringLiteral("tarvu.bku")));
    QVERIFY(r.ok());
    QCOMPARE(r.value.log.letters(), QStringLiteral("RRR"));
    QCOMPARE(r.value.moveCount, std::int16_t(3)); // the moves replayed
    QCOMPARE(r.value.characterCell, std::int16_t(3));
    const SavedPosition played = f.position();
    QCOMPARE(formatPosition(r.value), formatPosition(played));

    // The next start resumes it, and its log leads to it from the stage's start.
    d.restart();
    QCOMPARE(formatPosition(f.position()), formatPosition(played));
    QVERIFY(!f.session->replaying());
    d.checkReplayOff();
    d.startReplay();
    QVERIFY(done(d.said));
    d.runReplay();
    QCOMPARE(formatPosition(f.position()), formatPosition(played));
}

template <class Driver> void resumeFlagAcrossStarts(Driver& d) {
    auto& f = d.fixture();
    // The position is on stage 2; a normal start would open stage 1.
    d.goToStage(2);
    d.play(QStringLiteral("RU"));
    const SavedPosition played = f.position();
    d.esc();
    QVERIFY(done(d.said));
    QCOMPARE(f.store.values.value(kResumeFlag), QStringLiteral("1"));

    f.store.writes.clear();
    d.restart();
    d.checkStartedIdle();
    QCOMPARE(formatPosition(f.position()), formatPosition(played));
    QCOMPARE(f.session->stage(), 2);
    QCOMPARE(f.session->moveCount(), std::int16_t(2));
    d.checkCounters();
    QCOMPARE(f.store.values.value(kResumeFlag), QStringLiteral("0"));
    QVERIFY(!f.store.writes.empty());
    QCOMPARE(f.store.writes.back(), kResumeFlag + QStringLiteral("=0"));
    QVERIFY(d.said.messages.empty());
    d.play(QStringLiteral("D"));
    QCOMPARE(f.session->moveLog().letters(), QStringLiteral("R"));

    // The flag has been acted on: the third start is a normal one.
    d.restart();
    QCOMPARE(f.session->stage(), 1);
    QCOMPARE(f.session->moveCount(), std::int16_t(0));
    QCOMPARE(f.session->board().characterCell(), 0);
    QVERIFY(d.said.messages.empty());
}

template <class Driver> void stopDuringMoveKeepsItsLetter(Driver& d) {
    auto& f = d.fixture();
    d.play(QStringLiteral("RRRDD"));
    d.startReplay();
    QVERIFY(done(d.said));
    d.replayStep();
    d.beginReplayedMove(4); // the second R sets going
    d.stopReplay();
    QVERIFY(done(d.said));
    QVERIFY(!f.session->replaying());
    d.checkReplayOff();
    QCOMPARE(f.session->moveLog().letters(), QStringLiteral("RR"));
    d.finishMove(); // the move completes normally
    QCOMPARE(f.session->board().characterCell(), 2);
    QCOMPARE(f.session->moveCount(), std::int16_t(2));
    d.lateReplayTick(); // a late tick of the stopped timer issues nothing
    d.checkNoMove();
    d.play(QStringLiteral("R"));
    QCOMPARE(f.session->moveLog().letters(), QStringLiteral("RRR"));
}

template <class Driver> void roundTrip(Driver& d) {
    QFETCH(int, stage);
    QFETCH(QString, keys);
    QFETCH(QByteArray, file);
    auto& f = d.fixture();
    d.goToStage(stage);
    d.play(keys);
    const SavedPosition before = f.position();

    d.save();
    QVERIFY(done(d.said));
    QVERIFY(d.said.messages.empty()); // a save says nothing
    if (!file.isEmpty())
        QCOMPARE(f.readFile(QStringLiteral("tarvu.bku")), file);

    // Another stage in between, then back.
    d.goToStage(stage == 1 ? 2 : 1);
    d.restore();
    QVERIFY(done(d.said));
    QVERIFY(d.said.messages.empty());
    QCOMPARE(formatPosition(f.position()), formatPosition(before));
    d.checkCounters();
    d.checkDrawn();
    QString why;
    QVERIFY2(f.session->board().consistent(&why), qPrintable(why));

    if (before.characterCell == kOutside) {
        // Off the board: keys are dropped until a stage is loaded, without the warning sound.
        d.pressDropped(u'L');
        d.checkNoMove();
    } else if (!keys.isEmpty()) {
        // Play goes on from the restored position with its log.
        const QChar back = keys.back() == u'D' ? u'U' : keys.back() == u'U' ? u'D' : u'L';
        d.play(QString(back));
        QCOMPARE(f.session->moveLog().letters(), before.log.letters().chopped(1));
    }
}

template <class Driver> void restoreAbandonsMoveAndStopsReplay(Driver& d) {
    auto& f = d.fixture();
    d.play(QStringLiteral("RRR"));
    d.save();
    QVERIFY(done(d.said));
    QVERIFY(d.said.messages.empty());
    const SavedPosition saved = f.position();

    // During a slide: the move is abandoned, and what is left of showing it comes to nothing.
    d.play(QStringLiteral("D"));
    d.beginMove(u'D', 4);
    d.restore();
    QVERIFY(done(d.said));
    QVERIFY(d.said.messages.empty());
    d.checkNoMove();
    QCOMPARE(formatPosition(f.position()), formatPosition(saved));
    QString why;
    QVERIFY2(f.session->board().consistent(&why), qPrintable(why));
    const QString restored = d.state();
    d.lateMoveShown();
    QCOMPARE(d.state(), restored);

    // During a replay, mid-move: the replay stops and leaves the restored log alone.
    d.play(QStringLiteral("DD"));
    d.startReplay();
    QVERIFY(done(d.said));
    d.beginReplayedMove(1);
    d.restore();
    QVERIFY(d.said.messages.empty());
    QVERIFY(!f.session->replaying());
    d.checkReplayOff();
    QCOMPARE(formatPosition(f.position()), formatPosition(saved));
    QCOMPARE(d.state(), restored);
}

// The count stops at 32767: the game and a save in the middle of a move hold the same count, the
// player reads it from the move's first tick, and play goes on.
template <class Driver> void saveMidMoveAtTheCountLimit(Driver& d) {
    auto& f = d.fixture();
    SavedPosition start = f.position();
    start.moveCount = 32766;
    f.writeFile(QStringLiteral("tarvu.bku"), formatPosition(start).toUtf8());
    d.restore();
    QVERIFY(done(d.said));
    d.checkCounters();
    for (const QChar letter : {u'R', u'L'}) {
        const int before = f.session->moveCount();
        d.beginMove(letter, 0);
        // The move is counted as soon as it is made.
        QCOMPARE(int(f.session->moveCount()), 32767);
        d.save();
        QVERIFY(done(d.said));
        const Result<SavedPosition> r = readPositionFile(f.path(QStringLiteral("tarvu.bku")));
        QVERIFY(r.ok());
        QCOMPARE(int(r.value.moveCount), 32767);
        d.checkCountShownAtFirstTick(before);
        d.finishMove();
        QCOMPARE(int(f.session->moveCount()), 32767);
    }
    QCOMPARE(f.session->board().characterCell(), start.characterCell);
    QVERIFY(f.session->moveLog().isEmpty());
}

// The replay of a cleared stage's log opens no dialog and asks nothing, and its exit move
// finishes no run: the replay ends instead.
template <class Driver> void replayClearedLog(Driver& d) {
    auto& f = d.fixture();
    d.play(kSolution1);
    QCOMPARE(f.session->board().characterCell(), kOutside);
    d.forgetWhatWasShown(); // the clear of the stage itself
    const SavedPosition played = f.position();

    d.startReplay();
    QVERIFY(done(d.said));
    QVERIFY(d.said.messages.empty()); // no question, even with moves made
    QVERIFY(f.session->replaying());
    d.checkReplayOn();
    QCOMPARE(f.session->moveLog().letters(), kSolution1);
    QCOMPARE(f.session->moveCount(), std::int16_t(0));
    QCOMPARE(f.session->board().characterCell(), 0);
    d.checkDrawn();

    // A tick while a move is being shown waits; the letter comes with the next one.
    d.beginReplayedMove(1);
    d.replayTickWhileMoving();
    QCOMPARE(f.session->replayedMoves(), qsizetype(1));
    d.finishMove();
    d.runReplay();

    QVERIFY(!f.session->replaying());
    d.checkReplayOff();
    d.checkQuiet();
    QCOMPARE(f.session->moveCount(), std::int16_t(kSolution1.size()));
    d.checkCharacterWalkedOut();
    QCOMPARE(formatPosition(f.position()), formatPosition(played));
}

template <class Driver> void replayStartIgnoredAndKeysDropped(Driver& d) {
    auto& f = d.fixture();
    // An empty log: nothing starts.
    d.startReplay();
    QVERIFY(refused(d.said));
    QVERIFY(!f.session->replaying());
    d.checkReplayOff();

    d.play(QStringLiteral("RRR"));
    d.startReplay();
    QVERIFY(done(d.said));
    d.replayStep();
    d.replayStep();
    const QString running = d.state();
    d.startReplay(); // both starts are ignored while one runs
    QVERIFY(refused(d.said));
    QVERIFY(d.said.messages.empty());
    f.writeFile(QStringLiteral("tarvu.1"), "\"RRRDDDR\"\r\n");
    d.replayFromFile();
    QVERIFY(refused(d.said));
    QVERIFY(d.said.messages.empty());
    // Arrow keys are dropped silently.
    d.pressDropped(u'R');
    d.pressDropped(u'U');
    QCOMPARE(d.state(), running);

    // The last letter's move: the replay runs until that move has been shown, so a start is
    // still ignored, and the replay ends with the move shown.
    d.beginReplayedMove(5);
    const QString lastMove = d.state();
    d.startReplay();
    QVERIFY(refused(d.said));
    QCOMPARE(d.state(), lastMove);
    QVERIFY(f.session->replaying());
    d.finishLastReplayedMove();
    QVERIFY(!f.session->replaying());
    d.checkReplayOff();
    QCOMPARE(f.session->moveLog().letters(), QStringLiteral("RRR"));
}

template <class Driver> void fromFileStartsFromStageStart(Driver& d) {
    auto& f = d.fixture();
    f.writeFile(QStringLiteral("tarvu.1"), "\"RRRDDDR\"\r\n");
    // Half played, from a restored position with the slide done.
    d.play(QStringLiteral("RRRDD"));
    d.save();
    QVERIFY(done(d.said));
    d.retry();
    d.restore();
    QVERIFY(done(d.said));
    QVERIFY(f.session->needsClearConfirmation()); // the window asks before it replays
    d.replayFromFile();
    QVERIFY(done(d.said));
    QVERIFY(d.said.messages.empty());
    // The stage's start position, whatever the restored board was.
    QCOMPARE(f.session->board().characterCell(), 0);
    QCOMPARE(f.session->board().typeAt(7), 6);
    QCOMPARE(f.session->board().typeAt(11), 0);
    QCOMPARE(f.session->moveCount(), std::int16_t(0));
    QCOMPARE(f.session->moveLog().letters(), kSolution1);
    QVERIFY(f.session->replaying());
    d.checkReplayOn();
    d.forgetWhatWasShown();
    d.runReplay();
    QCOMPARE(f.session->board().characterCell(), kOutside);
    QCOMPARE(f.session->moveCount(), std::int16_t(7));
    QCOMPARE(f.session->moveLog().letters(), kSolution1);
    d.checkQuiet();

    // After the exit no question is asked.
    QVERIFY(!f.session->needsClearConfirmation());
    d.replayFromFile();
    QVERIFY(done(d.said));
    QVERIFY(d.said.messages.empty());
    QVERIFY(f.session->replaying());
}

} // namespace tarvu::test::savedposition
