// SPDX-License-Identifier: MIT
#pragma once
// Boards for the tests, written as a picture a person can read on one line: the four rows from
// the top, split by '/', one symbol a cell. A road tile is drawn by the box-drawing line of the
// sides its roads run to, so "┐" is a road from the left side down; "#" is grass and "." an empty
// cell. An "@" stands right before the character's cell, or at the very end when the character
// has left the board through the exit.
//
//     board("@───┐/###│/###./###└")
//
// is a road along the top row, down the right column past an empty cell and out to the right.
#include "core/board.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <initializer_list>

namespace tarvu::test {

// The symbol of each tile type, by type. The roads are drawn from the sides they open to, so that
// a board written here checks the code's road table instead of repeating it.
inline constexpr QStringView kTileSymbols = u".└┘┐┌─│┤├┴┬┼#";

// A board and where the character stands on it.
struct BoardPicture {
    CellTypes types{};
    int characterCell = 0;
};

// Reads a board picture. A picture that is not one is a mistake in the test, which stops there
// with the picture named.
inline BoardPicture readBoard(QStringView text) {
    BoardPicture b;
    int cell = 0;
    int row = 0;
    int character = -1;
    const auto fail = [&](const char* why) {
        qFatal("Board picture \"%s\": %s", qPrintable(text.toString()), why);
    };
    for (const QChar c : text) {
        if (c == u'/') {
            if (cell != (row + 1) * kBoardSide)
                fail("a row that is not four cells long");
            ++row;
        } else if (c == u'@') {
            if (character >= 0)
                fail("two characters");
            character = cell;
        } else {
            const qsizetype type = kTileSymbols.indexOf(c);
            if (type < 0)
                fail("a symbol that is no tile");
            if (cell >= kCellCount)
                fail("more than sixteen cells");
            b.types[std::size_t(cell++)] = TileType(type);
        }
    }
    if (cell != kCellCount || row != kBoardSide - 1)
        fail("not four rows of four cells");
    if (character < 0)
        fail("no character");
    b.characterCell = character;
    return b;
}

// A stage from its picture; the character's cell is its start.
inline Stage board(QStringView text) {
    const BoardPicture b = readBoard(text);
    if (b.characterCell >= kCellCount)
        qFatal("Board picture \"%s\": a stage starts on the board", qPrintable(text.toString()));
    Stage s;
    s.types = b.types;
    s.start = std::int16_t(b.characterCell);
    return s;
}

// The picture of a board with the character in the given cell (kOutside: beyond the exit), for
// messages and comparisons that a person reads. Types that are no tile are shown as "?".
inline QString boardText(const CellTypes& types, int characterCell) {
    QString text;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (cell > 0 && cell % kBoardSide == 0)
            text += u'/';
        if (cell == characterCell)
            text += u'@';
        const int type = types[std::size_t(cell)];
        text += isTileType(type) ? kTileSymbols[type] : QChar(u'?');
    }
    if (characterCell >= kCellCount)
        text += u'@';
    return text;
}
inline QString boardText(const Stage& s) {
    return boardText(s.types, s.start);
}

// A stage from its 16 tile types by number and its start cell, for tests that go through the
// types by number.
inline Stage makeStage(std::initializer_list<int> types, int start) {
    Stage s;
    int i = 0;
    for (int t : types)
        s.types[std::size_t(i++)] = std::int16_t(t);
    s.start = std::int16_t(start);
    return s;
}

// Grass with a straight road along the bottom row: four rights leave the board.
inline Stage straightRoad() {
    return board(u"####/####/####/@────");
}

// The stage as its line in the stage file reads: the 16 tile types and the start cell.
inline QByteArray stageFileLine(const Stage& s) {
    QByteArray line;
    for (const TileType t : s.types)
        line += QByteArray::number(t) + ',';
    return line + QByteArray::number(s.start);
}

// The 16 tile types of a board as a saved position or a stage file lists them, comma-separated.
inline QByteArray tileList(const CellTypes& types) {
    QByteArray list;
    for (const TileType t : types)
        list += (list.isEmpty() ? "" : ",") + QByteArray::number(t);
    return list;
}

} // namespace tarvu::test
