// SPDX-License-Identifier: MIT
#include "core/playfield.h"

#include <utility>

namespace tarvu {

// Holds the tiles by cell and the character's cell, and changes them one move at a time. decide()
// only reads the board; its decision goes to apply(), which trusts it unchecked, so no other move
// may come between the two.
void PlayField::setUp(const CellTypes& types, int cell) {
    m_types = types;
    m_character = cell;
    m_hasBoard = true;
}

MoveDecision PlayField::decide(Direction d) const {
    return decideMove(m_character, d, [this](int c) { return int(typeAt(c)); });
}

Move PlayField::apply(Direction d, const MoveDecision& decision) {
    Move m;
    m.direction = d;
    m.from = m_character;
    m.to = decision.destination;
    m.slide = decision.kind == MoveKind::Slide;
    // Read before the swap, which leaves the empty cell at m.from.
    m.tile = typeAt(m_character);
    // A slide carries the tile into the empty cell and leaves the cell it came from empty.
    if (m.slide)
        std::swap(m_types[std::size_t(m.from)], m_types[std::size_t(m.to)]);
    m_character = m.to;
    return m;
}

bool PlayField::consistent(QString* why) const {
    auto fail = [why](const QString& w) {
        if (why)
            *why = w;
        return false;
    };
    for (int i = 0; i < kCellCount; ++i) {
        if (!isTileType(m_types[std::size_t(i)]))
            return fail(QStringLiteral("cell %1 holds no tile type").arg(i));
    }
    if (m_character < 0 || m_character > kOutside)
        return fail(QStringLiteral("the character's cell is out of range"));
    // kOutside has no entry in m_types, so it must be ruled out before typeAt() is called.
    if (m_character < kOutside && typeAt(m_character) == kEmpty)
        return fail(QStringLiteral("the character stands on an empty cell"));
    return true;
}

} // namespace tarvu
