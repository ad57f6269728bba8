// The replay's side of the play state machine: it drives the same ten-tick animation as a key.
#include "board/play.h"

namespace tarvu {

void Play::beginReplay() {
    saigenMode = 1;
    saigenIdx = 0;
}

Play::ReplayTick Play::replayTick() {
    if (saigenMode != 1)
        return ReplayTick::Ended;
    if (animStep > 0)
        return ReplayTick::Waiting; // the letter waits for the next tick
    if (saigenIdx >= g.tejun.size() || curPos == kOutside) {
        stopReplay();
        return ReplayTick::Ended;
    }
    const QChar letter = g.tejun.at(saigenIdx);
    bool ok = false;
    const Dir d = dirOfLetter(char(letter.unicode() < 128 ? letter.unicode() : 0), &ok);
    const MoveDecision m =
        ok ? decideMove(curPos, d, [this](int c) { return typeAt(c); }) : MoveDecision{};
    if (m.kind == MoveKind::Refused) {
        // A hand-edited sequence must never put the board into an impossible state: the replay
        // ends before the refused letter, as a stop would.
        stopReplay();
        return ReplayTick::Ended;
    }
    ++saigenIdx;
    nextPos = std::int16_t(m.next);
    stepX = stepXOf(d);
    stepY = stepYOf(d);
    moveMode = m.kind == MoveKind::Slide ? 1 : 2;
    animStep = 1;
    return ReplayTick::Issued;
}

bool Play::stopReplay() {
    const bool wasRunning = saigenMode == 1;
    saigenMode = 0;
    if (wasRunning)
        g.tejun.truncate(saigenIdx);
    return wasRunning;
}

} // namespace tarvu
