#pragma once
// Solution files "tarvu." + stage number: one quoted move sequence each.
#include "records/textio.h"

#include <QString>

#include <optional>

namespace tarvu {

QString solutionFileName(int men); // stage 5 gives "tarvu.5"

// Replaces the stage's solution file atomically with one quoted line and CR LF.
bool writeSolutionFile(const QString& appPath, int men, const QString& tejun,
                       QString* error = nullptr);

bool solutionFileExists(const QString& appPath, int men);

struct SolutionRead {
    ReadStatus status = ReadStatus::Missing;
    QString moves; // Ok: the stored sequence
    QString error; // Unreadable: a message naming the file and what is wrong with it
};

// The stored sequence: Missing when there is no file; Unreadable when the file cannot be read or
// holds an empty sequence or anything but U, D, L and R.
SolutionRead readSolutionFile(const QString& appPath, int men);

// The same checks on text already read; *why, when given, tells what is wrong.
std::optional<QString> parseSolutionText(const QString& text, QString* why = nullptr);

} // namespace tarvu
