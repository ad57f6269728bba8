// SPDX-License-Identifier: MIT
#pragma once
// The movement rules: the one implementation that play, the replay, the stage solver and the
// tests all use.
#include "core/board.h"

namespace tarvu {

enum class MoveKind : std::uint8_t {
    Refused, // the warning sound: the board's edge, or no connecting road
    Slide,   // the character's tile slides into the empty neighbour cell, carrying it along
    Walk,    // the character walks to the neighbour cell along connected roads
    Exit,    // the walk out through the right side of the exit cell
};

struct MoveDecision {
    MoveKind kind = MoveKind::Refused;
    // Where the character goes (kOutside for the exit). A refusal for want of a road keeps the
    // neighbour cell it looked at; a refusal at the board's edge has none (-1).
    int destination = -1;
};

// Decides a move of the character standing in `cell` (0..15) towards `d`. `typeAt(cell)` gives
// the tile type lying in a cell (kEmpty for an empty one).
template <class TypeAt>
constexpr MoveDecision decideMove(int cell, Direction d, const TypeAt& typeAt) {
    const int here = typeAt(cell);
    if (d == Direction::Right && cell == kExitCell && opensTo(here, Direction::Right))
        return {MoveKind::Exit, kOutside};
    const int next = neighbour(cell, d);
    if (next < 0)
        return {MoveKind::Refused, -1};
    const int there = typeAt(next);
    // Any tile, grass included, slides into an empty neighbour: its roads do not matter.
    if (there == kEmpty)
        return {MoveKind::Slide, next};
    if (opensTo(here, d) && opensTo(there, opposite(d)))
        return {MoveKind::Walk, next};
    return {MoveKind::Refused, next};
}

} // namespace tarvu
