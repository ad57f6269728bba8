#pragma once
// The saved-position file "tarvu.bku": stage, move count, the tile type of every cell and the
// character's cell on line 1, the quoted move log on line 2.
#include "records/textio.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tarvu {

inline constexpr char kPositionFileName[] = "tarvu.bku";

struct SavedPosition {
    int men = 1;
    std::int16_t tekazu = 0;
    std::array<std::int16_t, 16> types{}; // tile type in cells 0..15, 0 for an empty cell
    std::int16_t curPos = 0;              // 0..15, or 16 once the character has left
    QString tejun;
    bool operator==(const SavedPosition&) const = default;
};

QString formatPosition(const SavedPosition& p);

// status Ok: position holds the checked contents. Missing: no file. Unreadable: the file cannot
// be read or is damaged; error then holds a message for the player.
struct PositionRead {
    ReadStatus status = ReadStatus::Missing;
    std::optional<SavedPosition> position;
    QString error;
};

// Reads and checks the whole file before anything may use it: stage 1..100, move count
// 0..32767, types 0..12, a character cell 0..16 that holds a tile unless it is 16, and a log of
// only U, D, L, R, as long as the file-size limit allows. Only the order of the fields matters.
PositionRead readPositionFile(const QString& path);

// The same checks on text already read; fileName names the file in the messages.
PositionRead parsePositionText(const QString& text, const QString& fileName);

// Replaces the file atomically; on failure the old file stays whole and *error gets the reason.
bool writePositionFile(const QString& path, const SavedPosition& p, QString* error = nullptr);

} // namespace tarvu
