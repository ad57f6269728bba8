// SPDX-License-Identifier: MIT
#pragma once
// Solution files "tarvu." + stage number: one quoted move sequence each, then CR LF.
#include "core/formats/textio.h"
#include "core/movelog.h"

#include <QString>

#include <optional>

namespace tarvu {

// Replaces the solution file at `path` atomically.
WriteResult writeSolutionFile(const QString& path, const MoveLog& log);

bool solutionFileExists(const QString& path);

// The stored sequence. Unreadable when the file cannot be read or holds an empty sequence,
// anything but U, D, L and R, or more letters than the game keeps; the error names the file and
// says what is wrong.
ReadResult<MoveLog> readSolutionFile(const QString& path);

// The same checks on text already read; *why, when given, tells what is wrong.
std::optional<MoveLog> parseSolutionText(const QString& text, QString* why = nullptr);

} // namespace tarvu
