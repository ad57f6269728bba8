// SPDX-License-Identifier: MIT
#include "core/play.h"

namespace tarvu {

std::optional<Direction> directionOf(GameKey key) {
    switch (key) {
    case GameKey::Up:
        return Direction::Up;
    case GameKey::Down:
        return Direction::Down;
    case GameKey::Left:
        return Direction::Left;
    case GameKey::Right:
        return Direction::Right;
    case GameKey::Escape:
    case GameKey::Other:
        break;
    }
    return std::nullopt;
}

void Play::setUp(int stage, std::int16_t moveCount, const CellTypes& types, int cell, MoveLog log) {
    m_stage = stage;
    m_moveCount = moveCount;
    m_log = std::move(log);
    m_board.setUp(types, cell);
    m_shown.reset();
}

bool Play::needsClearConfirmation() const {
    return m_moveCount > 0 && (!m_board.characterHasLeft() || showingMove());
}

KeyResult Play::press(GameKey key) {
    using Kind = KeyResult::Kind;
    // The guards, in their order: a move still being shown drops every key, Esc included.
    if (showingMove())
        return {Kind::Ignored, {}};
    if (key == GameKey::Escape)
        return {Kind::Exit, {}};
    if (m_replaying || !m_board.hasBoard() || m_board.characterHasLeft())
        return {Kind::Ignored, {}};
    const std::optional<Direction> d = directionOf(key);
    if (!d)
        return {Kind::Ignored, {}};
    const MoveDecision decision = m_board.decide(*d);
    // The log stops growing where a file holding it could no longer be read back.
    if (decision.kind == MoveKind::Refused || !m_log.canRecord(*d))
        return {Kind::Refused, {}};
    m_log.record(*d);
    return {Kind::Moved, makeMove(*d, decision)};
}

Move Play::makeMove(Direction d, const MoveDecision& decision) {
    const std::int16_t before = m_moveCount;
    if (m_moveCount < kMaxMoveCount)
        ++m_moveCount;
    const Move move = m_board.apply(d, decision);
    m_shown = ShownMove{move, 0, before};
    return move;
}

ReplayStep Play::replayTick() {
    using Kind = ReplayStep::Kind;
    if (!m_replaying)
        return {Kind::Ended, {}};
    if (showingMove())
        return {Kind::Waiting, {}};
    if (m_replayed >= m_log.size() || m_board.characterHasLeft()) {
        stopReplay();
        return {Kind::Ended, {}};
    }
    const Direction d = m_log.at(m_replayed);
    const MoveDecision decision = m_board.decide(d);
    if (decision.kind == MoveKind::Refused) {
        // A hand-edited sequence must never put the board into an impossible state: the replay
        // ends before the refused letter, as a stop would.
        stopReplay();
        return {Kind::Ended, {}};
    }
    ++m_replayed;
    return {Kind::Issued, makeMove(d, decision)};
}

std::optional<AfterMove> Play::showTick() {
    if (!showingMove())
        return std::nullopt;
    if (m_shown->ticks + 1 < kTicksPerMove) {
        ++m_shown->ticks;
        return std::nullopt;
    }
    return moveShown(); // the last tick
}

AfterMove Play::moveShown() {
    AfterMove after;
    if (!m_shown)
        return after;
    const bool wasShowing = !m_shown->shownToEnd();
    m_shown->ticks = kTicksPerMove;
    if (!wasShowing)
        return after;
    // A replay ends with its last letter, and also when it has taken the character out: no letter
    // can follow the exit move, and a replayed clearance must never make a record.
    if (m_replaying && (m_replayed == m_log.size() || m_board.characterHasLeft())) {
        m_log.truncate(m_replayed); // letters after the exit can never be played
        m_replaying = false;
        after.replayEnded = true;
    } else if (m_board.characterHasLeft()) {
        after.cleared = true;
    }
    return after;
}

void Play::startReplay(MoveLog sequence) {
    m_log = std::move(sequence);
    m_replaying = true;
    m_replayed = 0;
}

bool Play::stopReplay() {
    const bool wasRunning = m_replaying;
    m_replaying = false;
    if (wasRunning)
        m_log.truncate(m_replayed);
    return wasRunning;
}

SavedPosition Play::snapshot() const {
    SavedPosition p;
    p.stage = m_stage;
    p.moveCount = m_moveCount;
    p.types = m_board.cellTypes();
    p.characterCell = std::int16_t(m_board.characterCell());
    p.log = m_log;
    if (m_replaying)
        p.log.truncate(m_replayed);
    return p;
}

} // namespace tarvu
