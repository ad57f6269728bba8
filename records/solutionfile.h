#pragma once
// Solution files "tarvu." + stage number: one quoted move sequence each.
#include <QString>

#include <optional>

namespace tarvu {

QString solutionFileName(int men); // stage 5 gives "tarvu.5"

// Replaces the stage's solution file atomically with one quoted line and CR LF.
bool writeSolutionFile(const QString& appPath, int men, const QString& tejun,
                       QString* error = nullptr);

bool solutionFileExists(const QString& appPath, int men);

// The stored sequence, or nullopt when the file is missing or unreadable, or holds an empty
// sequence, anything but U, D, L, R, or more letters than a move count can hold.
std::optional<QString> readSolutionFile(const QString& appPath, int men);

// The same checks on text already read.
std::optional<QString> parseSolutionText(const QString& text);

} // namespace tarvu
