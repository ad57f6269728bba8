// SPDX-License-Identifier: MIT
#pragma once
// The saved-position file "tarvu.bku": stage, move count, the tile type of every cell and the
// character's cell on line 1, the quoted move log on line 2.
#include "core/board.h"
#include "core/formats/textio.h"
#include "core/movelog.h"

#include <QString>

#include <cstdint>

namespace tarvu {

struct SavedPosition {
    int stage = 1;
    std::int16_t moveCount = 0;
    CellTypes types{};              // tile type in cells 0..15, 0 for an empty cell
    std::int16_t characterCell = 0; // 0..15, or kOutside once the character has left
    MoveLog log;
    bool operator==(const SavedPosition&) const = default;
};

QString formatPosition(const SavedPosition& p);

// Reads and checks the whole file before anything may use it: stage 1..100, move count
// 0..32767, types 0..12, a character cell 0..16 that holds a tile unless it is 16, and a log of
// only U, D, L, R no longer than the game keeps. Only the order of the fields matters.
Result<SavedPosition> readPositionFile(const QString& path);

// The same checks on text already read; fileName names the file in the messages.
Result<SavedPosition> parsePositionText(const QString& text, const QString& fileName);

// Replaces the file atomically; on failure the old file stays whole, and the error names it.
Result<void> writePositionFile(const QString& path, const SavedPosition& p);

} // namespace tarvu
