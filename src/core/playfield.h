// SPDX-License-Identifier: MIT
#pragma once
// The board in play: which tile lies in each cell and where the character stands. A move changes
// it at once; the run (Play) keeps how far the window has shown the move.
#include "core/rules.h"

#include <QString>

namespace tarvu {

// A move the board has made, with what the window needs to show it.
struct Move {
    Direction direction = Direction::Up;
    int from = 0;       // the character's cell before the move
    int to = 0;         // its cell after the move; kOutside for the exit
    bool slide = false; // the character's tile slid along into the empty cell
    TileType tile = 0;  // the type of the character's tile, which moves on a slide
    bool operator==(const Move&) const = default;
};

class PlayField {
public:
    // Puts tiles on the board by cell and the character in `cell` (0..15, or kOutside).
    void setUp(const CellTypes& types, int cell);
    // False until a stage or a saved position has been put on the board.
    [[nodiscard]] bool hasBoard() const { return m_hasBoard; }

    [[nodiscard]] int characterCell() const { return m_character; }
    [[nodiscard]] bool characterHasLeft() const { return m_character == kOutside; }
    [[nodiscard]] TileType typeAt(int cell) const { return m_types[std::size_t(cell)]; }
    // The tile type lying in each cell.
    [[nodiscard]] const CellTypes& cellTypes() const { return m_types; }

    // The rules for a move of the character towards `d` on this board.
    [[nodiscard]] MoveDecision decide(Direction d) const;
    // Makes a move that decide() allowed, and tells what it was.
    Move apply(Direction d, const MoveDecision& decision);

    // Invariants a test or a soak can check after any step; *why tells which one failed.
    bool consistent(QString* why = nullptr) const;

private:
    CellTypes m_types{};
    int m_character = 0;
    bool m_hasBoard = false;
};

} // namespace tarvu
