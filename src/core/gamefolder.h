// SPDX-License-Identifier: MIT
#pragma once
// Where the game's files are. Every path the game reads or writes is made here.
#include <QString>

namespace tarvu {

// The names of the game's files.
inline constexpr char kStageFileName[] = "tarvu.dat";    // the stages
inline constexpr char kRecordFileName[] = "tarvu.rec";   // the best records
inline constexpr char kPositionFileName[] = "tarvu.bku"; // the saved position
inline constexpr char kWarningSoundName[] = "beep.wav";  // the warning sound
inline constexpr char kHelpFileName[] = "tarvu.hlp";     // the help document
inline constexpr char kLockFileName[] = "tarvu.lock";    // there while a copy of the game runs

class GameFolder {
public:
    GameFolder() = default;
    // The program folder; a separator is added when it does not end in one.
    explicit GameFolder(const QString& folder);

    // The folder itself, ending in the separator.
    [[nodiscard]] const QString& path() const { return m_path; }

    [[nodiscard]] QString stageFile() const;
    [[nodiscard]] QString recordFile() const;
    [[nodiscard]] QString positionFile() const;
    [[nodiscard]] QString solutionFile(int stage) const; // "tarvu.5" for stage 5
    [[nodiscard]] QString warningSound() const;
    [[nodiscard]] QString helpFile() const;
    [[nodiscard]] QString lockFile() const;

    // A path as the player reads it in a message: with the system's separators.
    static QString shown(const QString& path);

private:
    QString m_path;
};

// The name of a stage's solution file: "tarvu." and the stage number, no leading zeros.
QString solutionFileName(int stage);

} // namespace tarvu
