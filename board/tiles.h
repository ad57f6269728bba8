#pragma once
// Tile types, their roads, and the pixel geometry of the play field.
#include <QPoint>

#include <array>
#include <cstdint>

namespace tarvu {

// Roads as a 4-bit mask of the sides a tile opens to.
enum Dir : std::uint8_t { Up = 1, Right = 2, Down = 4, Left = 8 };

inline constexpr int kCells = 16;
inline constexpr int kOutside = 16; // the place beyond the exit, after the character has left
inline constexpr int kTileTypes = 13;
inline constexpr int kEmpty = 0;
inline constexpr int kGrass = 12;

inline constexpr std::array<std::uint8_t, kTileTypes> kRoads = {
    0,                        // 0 empty cell
    Up | Right,               // 1
    Up | Left,                // 2
    Left | Down,              // 3
    Right | Down,             // 4
    Left | Right,             // 5
    Up | Down,                // 6
    Up | Down | Left,         // 7
    Up | Down | Right,        // 8
    Up | Left | Right,        // 9
    Down | Left | Right,      // 10
    Up | Down | Left | Right, // 11
    0,                        // 12 grass
};

constexpr bool validType(int t) {
    return t >= 0 && t < kTileTypes;
}
constexpr bool opens(int type, Dir d) {
    return validType(type) && (kRoads[type] & d) != 0;
}
constexpr Dir opposite(Dir d) {
    switch (d) {
    case Up:
        return Down;
    case Down:
        return Up;
    case Left:
        return Right;
    case Right:
        return Left;
    }
    return Up;
}

// Move letters and directions.
constexpr Dir dirOfLetter(char c, bool* ok = nullptr) {
    if (ok)
        *ok = true;
    switch (c) {
    case 'U':
        return Up;
    case 'D':
        return Down;
    case 'L':
        return Left;
    case 'R':
        return Right;
    }
    if (ok)
        *ok = false;
    return Up;
}
constexpr char letterOf(Dir d) {
    switch (d) {
    case Up:
        return 'U';
    case Down:
        return 'D';
    case Left:
        return 'L';
    case Right:
        return 'R';
    }
    return '?';
}

// Windows virtual-key codes the key handler works with.
inline constexpr int kVkEscape = 27;
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;

// Animation: ten ticks of 30 ms, six pixels a tick, so one move covers one 60-pixel cell.
inline constexpr int kTickMs = 30;
inline constexpr int kTicksPerMove = 10;
inline constexpr int kStepPx = 6;
inline constexpr int kReplayMs = 1200;

// Geometry of the main window's client area.
inline constexpr int kClientWidth = 372;
inline constexpr int kClientHeight = 288;
inline constexpr int kCellPx = 60;
inline constexpr int kBoardOrigin = 24;
inline constexpr int kCharacterPx = 32;
inline constexpr int kCharacterInset = 14;

constexpr QPoint cellOrigin(int cell) {
    return QPoint((cell % 4) * kCellPx + kBoardOrigin, (cell / 4) * kCellPx + kBoardOrigin);
}
// The character's picture stands centred in its cell; cell 16 uses the same formula.
constexpr QPoint characterPos(int cell) {
    return QPoint((cell % 4) * kCellPx + kBoardOrigin + kCharacterInset,
                  (cell / 4) * kCellPx + kBoardOrigin + kCharacterInset);
}

} // namespace tarvu
