// SPDX-License-Identifier: MIT
#pragma once
// The board in play: which tile lies in each cell, where the character stands, and the move in
// progress, carried out over ten ticks. The pictures of the tiles are "slots": a tile moves from
// cell to cell as a whole, so the board is the type of each slot and the slot in each cell.
#include "core/rules.h"

#include <QString>

#include <array>
#include <optional>

namespace tarvu {

// A move being carried out.
struct Move {
    Direction direction = Direction::Up;
    int from = 0;       // the character's cell when the move began
    int to = 0;         // its destination; kOutside for the exit
    bool slide = false; // the character's tile slides along into the empty cell
    int slot = 0;       // the slot of the character's tile, which moves on a slide
    bool operator==(const Move&) const = default;
};

class PlayField {
public:
    static constexpr int kTicksPerMove = 10;

    // Puts tiles on the board by cell, slot i in cell i, and the character in `cell` (0..15, or
    // kOutside). A move in progress is abandoned.
    void setUp(const CellTypes& types, int cell);
    // False until a stage or a saved position has been put on the board.
    [[nodiscard]] bool hasBoard() const { return m_hasBoard; }

    [[nodiscard]] int characterCell() const { return m_character; }
    [[nodiscard]] bool characterHasLeft() const { return m_character == kOutside; }
    [[nodiscard]] TileType typeAt(int cell) const { return m_slotType[std::size_t(slotAt(cell))]; }
    [[nodiscard]] int slotAt(int cell) const { return m_cellSlot[std::size_t(cell)]; }
    [[nodiscard]] TileType slotType(int slot) const { return m_slotType[std::size_t(slot)]; }
    // The tile type lying in each cell.
    [[nodiscard]] CellTypes cellTypes() const;

    [[nodiscard]] bool moving() const { return m_move.has_value(); }
    [[nodiscard]] const std::optional<Move>& move() const { return m_move; }
    [[nodiscard]] int ticksDone() const { return m_ticksDone; } // of the move in progress, 0..9

    // The rules for a move of the character towards `d` on this board.
    [[nodiscard]] MoveDecision decide(Direction d) const;
    // Sets a move going that decide() allowed; its ticks follow.
    void start(Direction d, const MoveDecision& decision);

    struct Tick {
        bool active = false; // a move was in progress
        bool first = false;  // the move's first tick, which counts it
        bool ended = false;  // its tenth tick, which has updated the board
        Move move;           // the move ticked
        int ticksDone = 0;   // 1..10 after this tick
    };
    // One tick of the animation: nothing when no move is in progress. The board changes on the
    // tenth tick of a move only.
    Tick tick();

    // The board as it will stand once the move in progress has ended.
    [[nodiscard]] CellTypes cellTypesAfterMove() const;
    [[nodiscard]] int characterCellAfterMove() const;

    // Invariants a test or a soak can check after any step; *why tells which one failed.
    bool consistent(QString* why = nullptr) const;

private:
    std::array<TileType, kCellCount> m_slotType{};
    std::array<int, kCellCount> m_cellSlot{};
    int m_character = 0;
    bool m_hasBoard = false;
    std::optional<Move> m_move;
    int m_ticksDone = 0;
};

} // namespace tarvu
