// SPDX-License-Identifier: MIT
#include "core/playfield.h"

#include <utility>

namespace tarvu {

void PlayField::setUp(const CellTypes& types, int cell) {
    for (int k = 0; k < kCellCount; ++k) {
        m_cellSlot[std::size_t(k)] = k;
        m_slotType[std::size_t(k)] = types[std::size_t(k)];
    }
    m_character = cell;
    m_move.reset();
    m_ticksDone = 0;
    m_hasBoard = true;
}

CellTypes PlayField::cellTypes() const {
    CellTypes t{};
    for (int k = 0; k < kCellCount; ++k)
        t[std::size_t(k)] = typeAt(k);
    return t;
}

MoveDecision PlayField::decide(Direction d) const {
    return decideMove(m_character, d, [this](int c) { return int(typeAt(c)); });
}

void PlayField::start(Direction d, const MoveDecision& decision) {
    Move m;
    m.direction = d;
    m.from = m_character;
    m.to = decision.destination;
    m.slide = decision.kind == MoveKind::Slide;
    m.slot = slotAt(m_character);
    m_move = m;
    m_ticksDone = 0;
}

PlayField::Tick PlayField::tick() {
    Tick t;
    if (!m_move)
        return t;
    t.active = true;
    t.move = *m_move;
    t.first = m_ticksDone == 0;
    t.ticksDone = ++m_ticksDone;
    if (m_ticksDone < kTicksPerMove)
        return t;
    if (m_move->slide)
        std::swap(m_cellSlot[std::size_t(m_move->from)], m_cellSlot[std::size_t(m_move->to)]);
    m_character = m_move->to;
    m_move.reset();
    m_ticksDone = 0;
    t.ended = true;
    return t;
}

CellTypes PlayField::cellTypesAfterMove() const {
    CellTypes t = cellTypes();
    if (m_move && m_move->slide)
        std::swap(t[std::size_t(m_move->from)], t[std::size_t(m_move->to)]);
    return t;
}

int PlayField::characterCellAfterMove() const {
    return m_move ? m_move->to : m_character;
}

bool PlayField::consistent(QString* why) const {
    auto fail = [why](const QString& w) {
        if (why)
            *why = w;
        return false;
    };
    std::array<bool, kCellCount> seen{};
    for (int i = 0; i < kCellCount; ++i) {
        const int s = m_cellSlot[std::size_t(i)];
        if (s < 0 || s >= kCellCount || seen[std::size_t(s)])
            return fail(QStringLiteral("the cells' slots are not a permutation"));
        seen[std::size_t(s)] = true;
    }
    if (m_character < 0 || m_character > kOutside)
        return fail(QStringLiteral("the character's cell is out of range"));
    if (m_character < kOutside && typeAt(m_character) == kEmpty)
        return fail(QStringLiteral("the character stands on an empty cell"));
    if (m_move && (m_ticksDone < 0 || m_ticksDone >= kTicksPerMove))
        return fail(QStringLiteral("the move's tick is out of range"));
    return true;
}

} // namespace tarvu
