// SPDX-License-Identifier: MIT
#pragma once
// Solution files "tarvu." + stage number: one quoted move sequence each, then CR LF.
#include "core/formats/textio.h"
#include "core/movelog.h"

#include <QString>

namespace tarvu {

// Replaces the solution file at `path` atomically; the error names the file.
Result<void> writeSolutionFile(const QString& path, const MoveLog& log);

bool solutionFileExists(const QString& path);

// The stored sequence; Missing when there is no file. Unreadable when the file cannot be read or
// holds an empty sequence, anything but U, D, L and R, or more letters than the game keeps; the
// error names the file and says what is wrong.
Result<MoveLog> readSolutionFile(const QString& path);

// The same checks on text already read; the error is only what is wrong, for the caller to name
// the file around it.
Result<MoveLog> parseSolutionText(const QString& text);

} // namespace tarvu
