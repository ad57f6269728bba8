// SPDX-License-Identifier: MIT
#pragma once
// The cases of the saved position, the Esc exit with its resume and the two replays, stated once
// and run twice: through the game alone (tests/core/tst_session.cpp, where the test reports each
// move shown) and through the main window (tests/ui/tst_savedposition.cpp, where keys, commands
// and timer ticks drive it and the boxes, pictures and timers are checked too). Each program's
// _data function calls the table of the same name here.
#include "core/session.h"
#include "support/boards.h"

#include <QByteArray>
#include <QString>
#include <QTest>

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

// A position saved on a stage, then restored after another stage in between. `file`, where not
// empty, is what the saved-position file must hold.
inline void roundTrip() {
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
inline void restoreDamaged() {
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
inline void failedSave() {
    QTest::addColumn<bool>("esc");
    QTest::addColumn<bool>("folderUnderFile");
    QTest::newRow("menu, tarvu.bku is a folder") << false << false;
    QTest::newRow("menu, folder path under a file") << false << true;
    QTest::newRow("Esc, tarvu.bku is a folder") << true << false;
    QTest::newRow("Esc, folder path under a file") << true << true;
}

// The resume flag set with no saved position to resume: what the player is told.
inline void resumeFlagWithoutUsableFile() {
    QTest::addColumn<QByteArray>("file"); // empty: no file at all
    QTest::addColumn<Message::Kind>("kind");
    QTest::newRow("no file") << QByteArray() << Message::Kind::Confirmation;
    QTest::newRow("damaged file") << QByteArray("1,2,3\r\n") << Message::Kind::Error;
}

// Solution files that the replay from a file refuses.
inline void fromFileMissingOrInvalid() {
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
inline void fromFileIllegalLetterEndsReplay() {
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

} // namespace tarvu::test::savedposition
