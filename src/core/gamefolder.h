// SPDX-License-Identifier: MIT
#pragma once
// Where the game's files are: the data folder, the player's folder, and the path of every file the
// game keeps in them. The few paths made elsewhere are of files outside these folders: the
// settings file (settings.h), the record file of another installation that the record merge
// reads from a folder the player names (recordmerge.h), and the character picture the player
// picks.
//
// A one-folder program (the build tree, or any folder a player unpacks the game into) keeps
// everything in its own folder: that is the case whenever the stage file stands beside the
// program. An installed program reads the files that come with it from the install's data folder
// and keeps every file it writes, or reads back, in the player's data folder.
#include <QString>

namespace tarvu {

// The names of the game's files.
inline constexpr char kStageFileName[] = "tarvu.dat";    // the stages
inline constexpr char kRecordFileName[] = "tarvu.rec";   // the best records
inline constexpr char kPositionFileName[] = "tarvu.bku"; // the saved position
inline constexpr char kWarningSoundName[] = "beep.wav";  // the warning sound
inline constexpr char kHelpFileName[] = "tarvu.hlp";     // the help document
inline constexpr char kLockFileName[] = "tarvu.lock";    // there while a copy of the game runs
// The help document in English, beside the Japanese one, for a player who reads English.
inline constexpr char kEnglishHelpFileName[] = "tarvu_en.hlp";

class GameFolder {
public:
    GameFolder() = default;
    // A one-folder program: everything in `folder` (a separator is added when it lacks one).
    explicit GameFolder(const QString& folder);
    // An installed program: the shipped files in `dataFolder`, the player's in `playerFolder`.
    GameFolder(const QString& dataFolder, const QString& playerFolder);

    // The folders a program in `programFolder` uses. One folder when the stage file stands
    // beside the program; otherwise the install's data folder beside it and the player's data
    // folder: $XDG_DATA_HOME/tarvu (when that is an absolute path), else ~/.local/share/tarvu.
    // On Windows the program hands %APPDATA% in as the data home, so the player's folder is
    // %APPDATA%\tarvu there.
    static GameFolder locate(const QString& programFolder, const QString& xdgDataHome,
                             const QString& home);

    // The player's home folder: `homeVariable` (the value of HOME) when it is an absolute path,
    // else the account's own home from the password database. A relative or missing HOME would
    // put the player's files wherever the game happened to be started, or at the root.
    static QString homeFolder(const QString& homeVariable);

    [[nodiscard]] bool installed() const { return m_data != m_player; }
    // The folder of the files that come with the game, ending in the separator.
    [[nodiscard]] const QString& dataFolder() const { return m_data; }
    // The folder of the files the game writes and reads back, ending in the separator.
    [[nodiscard]] const QString& playerFolder() const { return m_player; }

    // The stage file: the player's own one when there is one in the player's folder, else the
    // one that came with the game.
    [[nodiscard]] QString stageFile() const;
    [[nodiscard]] QString recordFile() const;
    [[nodiscard]] QString positionFile() const;
    [[nodiscard]] QString solutionFile(int stage) const; // "tarvu.5" for stage 5
    [[nodiscard]] QString lockFile() const;
    [[nodiscard]] QString warningSound() const;
    // The help documents, in Japanese and in English; the help window takes whichever the player
    // reads, from the data folder alone.
    [[nodiscard]] QString helpFile() const;
    [[nodiscard]] QString englishHelpFile() const;

    // Makes the player's folder, when it is not there yet, readable by the player alone (as the
    // data folders of a user's are made); false when it cannot be made.
    [[nodiscard]] bool makePlayerFolder() const;

    // Why the game must write nothing into the player's folder: empty when it is the player's
    // own (owned by them and writable by nobody else) or cannot be written at all; else the reason.
    [[nodiscard]] QString playerFolderProblem() const;

    // A path as the player reads it in a message: with the system's separators (shownPath).
    static QString shown(const QString& path);

private:
    QString m_data;
    QString m_player;
};

// The name of a stage's solution file: "tarvu." and the stage number, no leading zeros.
QString solutionFileName(int stage);

} // namespace tarvu
