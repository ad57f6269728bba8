// SPDX-License-Identifier: MIT
#pragma once
// The stage file "tarvu.dat": line n describes stage n with 17 numbers, the tile types of cells
// 0..15 and the character's start cell. It is only ever read.
#include "core/board.h"
#include "core/formats/textio.h"

#include <QString>

#include <optional>

namespace tarvu {

struct StageLine {
    std::optional<Stage> stage;
    QString reason; // why the line is not a valid stage (for the player)
};

// One line: 17 numbers separated by commas or blanks; tile types 0..12; a start cell 0..15 that
// holds a tile.
StageLine parseStageLine(const QString& line);

// Stage `stage` (line `stage`, counted from 1) of the stage file at `path`. The error names the
// file and the line.
ReadResult<Stage> readStage(const QString& path, int stage);

} // namespace tarvu
