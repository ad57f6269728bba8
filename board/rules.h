#pragma once
// The movement rules: the one implementation used by play, replay checks, the solver and tests.
#include "board/tiles.h"

namespace tarvu {

enum class MoveKind : std::uint8_t {
    Refused, // the warning sound: board edge, or no connecting road
    Slide,   // the character's tile slides into the empty neighbour cell
    Walk,    // the character walks to the neighbour cell along connected roads
    Exit,    // the walk out through the right side of cell 15 (a walk to cell 16)
};

struct MoveDecision {
    MoveKind kind = MoveKind::Refused;
    // Destination cell (16 for the exit). A refusal for want of a road keeps the neighbour
    // cell it looked at; a refusal at the board's edge has none (-1).
    int next = -1;
};

// Decides a move of the character standing in `cur` (0..15) towards `d`.
// `typeAt(cell)` gives the tile type lying in a cell (0 = empty).
template <class TypeAt> constexpr MoveDecision decideMove(int cur, Dir d, const TypeAt& typeAt) {
    const int curType = typeAt(cur);
    if (d == Right && cur == 15 && opens(curType, Right))
        return {MoveKind::Exit, kOutside};
    int next = 0;
    switch (d) {
    case Up:
        if (cur < 4)
            return {MoveKind::Refused, -1};
        next = cur - 4;
        break;
    case Down:
        if (cur > 11)
            return {MoveKind::Refused, -1};
        next = cur + 4;
        break;
    case Right:
        if (cur % 4 == 3)
            return {MoveKind::Refused, -1};
        next = cur + 1;
        break;
    case Left:
        if (cur % 4 == 0)
            return {MoveKind::Refused, -1};
        next = cur - 1;
        break;
    }
    const int destType = typeAt(next);
    if (destType == kEmpty)
        return {MoveKind::Slide, next};
    if (opens(curType, d) && opens(destType, opposite(d)))
        return {MoveKind::Walk, next};
    return {MoveKind::Refused, next};
}

constexpr int stepXOf(Dir d) {
    return d == Right ? kStepPx : d == Left ? -kStepPx : 0;
}
constexpr float stepYOf(Dir d) {
    return d == Down ? float(kStepPx) : d == Up ? -float(kStepPx) : 0.0f;
}

} // namespace tarvu
