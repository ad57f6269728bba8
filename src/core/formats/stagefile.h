// SPDX-License-Identifier: MIT
#pragma once
// The stage file "tarvu.dat": line n describes stage n with 17 numbers, the tile types of cells
// 0..15 and the character's start cell. It is only ever read.
#include "core/board.h"
#include "core/formats/textio.h"

#include <QString>

namespace tarvu {

// One line: 17 numbers separated by commas or blanks; tile types 0..12; a start cell 0..15 that
// holds a tile. Unreadable when it is not a valid stage, with the reason (the caller names the
// file and the line around it).
Result<Stage> parseStageLine(const QString& line);

// Stage `stage` (line `stage`, counted from 1) of the stage file at `path`. Missing when there is
// no stage file; Unreadable with an error naming the file and the line.
Result<Stage> readStage(const QString& path, int stage);

} // namespace tarvu
