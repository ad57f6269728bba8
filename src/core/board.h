// SPDX-License-Identifier: MIT
#pragma once
// The board: the four directions, the tile types and their roads, the cells and the exit, and a
// stage as the stage file describes it.
#include <QChar>

#include <array>
#include <cstdint>
#include <optional>

namespace tarvu {

inline constexpr int kStageCount = 100;

// Cells are numbered row by row from the top left: cell = row * 4 + column.
inline constexpr int kBoardSide = 4;
inline constexpr int kCellCount = kBoardSide * kBoardSide;
inline constexpr int kExitCell = 15; // the way out is the right side of this cell
inline constexpr int kOutside = 16;  // where the character is once it has left through the exit

// A direction of a move; each is also the bit of a road towards that side of a tile.
enum class Direction : std::uint8_t { Up = 1, Right = 2, Down = 4, Left = 8 };

// In this order the opposite of kDirections[i] is kDirections[i ^ 2].
inline constexpr std::array<Direction, 4> kDirections = {Direction::Up, Direction::Right,
                                                         Direction::Down, Direction::Left};

constexpr Direction opposite(Direction d) {
    switch (d) {
    case Direction::Up:
        return Direction::Down;
    case Direction::Down:
        return Direction::Up;
    case Direction::Left:
        return Direction::Right;
    case Direction::Right:
        break;
    }
    return Direction::Left;
}

// The letter of a move in the move log and its files: U, D, L or R.
constexpr char letterOf(Direction d) {
    switch (d) {
    case Direction::Up:
        return 'U';
    case Direction::Down:
        return 'D';
    case Direction::Left:
        return 'L';
    case Direction::Right:
        break;
    }
    return 'R';
}

constexpr std::optional<Direction> directionOfLetter(QChar c) {
    switch (c.unicode()) {
    case u'U':
        return Direction::Up;
    case u'D':
        return Direction::Down;
    case u'L':
        return Direction::Left;
    case u'R':
        return Direction::Right;
    default:
        return std::nullopt;
    }
}

// The cell next to `cell` towards `d`, or -1 past the board's edge.
constexpr int neighbour(int cell, Direction d) {
    switch (d) {
    case Direction::Up:
        return cell < kBoardSide ? -1 : cell - kBoardSide;
    case Direction::Down:
        return cell >= kCellCount - kBoardSide ? -1 : cell + kBoardSide;
    case Direction::Left:
        return cell % kBoardSide == 0 ? -1 : cell - 1;
    case Direction::Right:
        break;
    }
    return cell % kBoardSide == kBoardSide - 1 ? -1 : cell + 1;
}

// Tile types 0..12: 0 is an empty cell, 1..11 carry roads, 12 is grass.
using TileType = std::int16_t;
inline constexpr int kTileTypeCount = 13;
inline constexpr TileType kEmpty = 0;
inline constexpr TileType kGrass = 12;

constexpr bool isTileType(int type) {
    return type >= 0 && type < kTileTypeCount;
}

// The sides a tile's roads run to, as a mask of Direction bits.
constexpr std::uint8_t roadsOf(int type) {
    constexpr auto kU = std::uint8_t(Direction::Up), kR = std::uint8_t(Direction::Right),
                   kD = std::uint8_t(Direction::Down), kL = std::uint8_t(Direction::Left);
    constexpr std::array<std::uint8_t, kTileTypeCount> kRoads = {
        0,                 // 0 empty cell
        kU | kR,           // 1
        kU | kL,           // 2
        kL | kD,           // 3
        kR | kD,           // 4
        kL | kR,           // 5
        kU | kD,           // 6
        kU | kD | kL,      // 7
        kU | kD | kR,      // 8
        kU | kL | kR,      // 9
        kD | kL | kR,      // 10
        kU | kD | kL | kR, // 11
        0,                 // 12 grass
    };
    return isTileType(type) ? kRoads[std::size_t(type)] : 0;
}

constexpr bool opensTo(int type, Direction d) {
    return (roadsOf(type) & std::uint8_t(d)) != 0;
}

// The tile type lying in each cell, cell 0 first.
using CellTypes = std::array<TileType, kCellCount>;

// A stage as its line in the stage file gives it: the tiles by cell and the character's start.
struct Stage {
    CellTypes types{};
    std::int16_t start = 0;
    bool operator==(const Stage&) const = default;
};

} // namespace tarvu
