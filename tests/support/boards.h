// SPDX-License-Identifier: MIT
#pragma once
// Small boards for the play-field tests, written as 16 tile types and a start cell.
#include "core/board.h"

#include <QByteArray>

#include <initializer_list>

namespace tarvu::test {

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
    return makeStage({12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 5, 5, 5, 5}, 12);
}

// The stage as its line in the stage file reads: the 16 tile types and the start cell.
inline QByteArray stageFileLine(const Stage& s) {
    QByteArray line;
    for (const TileType t : s.types)
        line += QByteArray::number(t) + ',';
    return line + QByteArray::number(s.start);
}

} // namespace tarvu::test
