#pragma once
// The stage file "tarvu.dat": line n describes stage n with 17 numbers, the tile types of cells
// 0..15 and the character's start cell. Only ever read.
#include "records/textio.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvu {

inline constexpr const char kStageFileName[] = "tarvu.dat";
inline constexpr int kStageCount = 100;

struct Stage {
    std::array<std::int16_t, 16> types{};
    std::int16_t start = 0;
    bool operator==(const Stage&) const = default;
};

struct StageLine {
    std::optional<Stage> stage;
    QString reason; // why the line is not a valid stage (Japanese, for the player)
};

// Parses one line; checks 17 numbers, tile types 0..12, a start cell 0..15 holding a tile.
StageLine parseStageLine(const QString& line);

struct StageRead {
    std::optional<Stage> stage;
    QString error; // a complete message naming the file and the line
};

// Reads stage `men` (1-based line) of the stage file at `path`.
StageRead readStage(const QString& path, int men);

} // namespace tarvu
