#include "board/play.h"

#include "board/movelog.h"
#include "records/textio.h"

#include <limits>

namespace tarvu {

QString numberForm(int n) {
    return n >= 0 ? QStringLiteral(" ") + QString::number(n) : QString::number(n);
}

void Play::abandonMove() {
    animStep = 0;
    moveMode = 0;
    nextPos = curPos;
    for (int i = 0; i < kCells; ++i)
        slotPx[std::size_t(cellTile[std::size_t(i)])] = cellOrigin(i);
    characterPx = characterPos(curPos);
}

void Play::loadStage(const Stage& s) {
    g.tekazu = 0;
    animStep = 0;
    moveMode = 0;
    g.tejun.clear();
    for (int k = 0; k < kCells; ++k) {
        cellTile[std::size_t(k)] = std::int16_t(k);
        slotPx[std::size_t(k)] = cellOrigin(k);
        tileKind[std::size_t(k)] = s.types[std::size_t(k)];
    }
    curPos = s.start;
    nextPos = curPos;
    characterPx = characterPos(curPos);
    hasBoard = true;
}

void Play::loadPosition(int men, std::int16_t tekazu, const std::array<std::int16_t, 16>& types,
                        std::int16_t cur, const QString& tejun) {
    // A restore abandons the move in progress, like a stage load.
    animStep = 0;
    moveMode = 0;
    g.men = men;
    g.tekazu = tekazu;
    for (int k = 0; k < kCells; ++k) {
        cellTile[std::size_t(k)] = std::int16_t(k);
        slotPx[std::size_t(k)] = cellOrigin(k);
        tileKind[std::size_t(k)] = types[std::size_t(k)];
    }
    curPos = cur;
    nextPos = cur;
    characterPx = characterPos(cur);
    g.tejun = tejun;
    hasBoard = true;
}

bool Play::logCanTake(QChar letter) const {
    return g.tejun.size() < kMaxMoveLogLetters ||
           (!g.tejun.isEmpty() && isOppositePair(g.tejun.back(), letter));
}

Play::KeyOutcome Play::keyDown(int vk) {
    if (animStep > 0)
        return KeyOutcome::Dropped;
    if (vk == kVkEscape)
        return KeyOutcome::Panic;
    if (saigenMode == 1)
        return KeyOutcome::Dropped;
    if (!hasBoard || curPos == kOutside)
        return KeyOutcome::Dropped;
    Dir d;
    switch (vk) {
    case kVkUp:
        d = Up;
        break;
    case kVkDown:
        d = Down;
        break;
    case kVkLeft:
        d = Left;
        break;
    case kVkRight:
        d = Right;
        break;
    default:
        return KeyOutcome::Dropped;
    }
    const MoveDecision m = decideMove(curPos, d, [this](int c) { return typeAt(c); });
    if (m.kind == MoveKind::Refused) {
        // A refusal for want of a road has already set the destination and the steps, though
        // nothing moves; a refusal at the edge has set nothing.
        if (m.next >= 0) {
            nextPos = std::int16_t(m.next);
            stepX = stepXOf(d);
            stepY = stepYOf(d);
        }
        return KeyOutcome::Refused;
    }
    const QLatin1Char letter(letterOf(d));
    if (!logCanTake(letter))
        return KeyOutcome::Refused;
    nextPos = std::int16_t(m.next);
    stepX = stepXOf(d);
    stepY = stepYOf(d);
    moveMode = m.kind == MoveKind::Slide ? 1 : 2;
    animStep = 1;
    tejunHenshuu(g.tejun, letter);
    return KeyOutcome::Started;
}

Play::TickResult Play::tick() {
    TickResult r;
    if (animStep == 0)
        return r;
    r.active = true;
    if (animStep == 1) {
        // The counter saturates instead of overflowing; play goes on.
        if (g.tekazu < std::numeric_limits<std::int16_t>::max())
            ++g.tekazu;
        r.counterChanged = true;
    }
    const QPoint step(stepX, int(stepY));
    if (moveMode == 1) {
        const int slot = cellTile[std::size_t(curPos)];
        slotPx[std::size_t(slot)] += step;
        r.movedSlot = slot;
    }
    characterPx += step;
    ++animStep;
    if (animStep <= kTicksPerMove)
        return r;
    if (moveMode == 1)
        std::swap(cellTile[std::size_t(curPos)], cellTile[std::size_t(nextPos)]);
    curPos = nextPos;
    moveMode = 0;
    animStep = 0;
    r.moveEnded = true;
    // A replay ends with its last letter, and also when it has taken the character out: no
    // letter can follow the exit move, and a replayed clearance must never make a record.
    if (saigenMode == 1 && (saigenIdx == g.tejun.size() || curPos == kOutside)) {
        g.tejun.truncate(saigenIdx); // letters after the exit can never be played
        saigenMode = 0;
        r.replayEnded = true;
    } else if (curPos == kOutside) {
        r.cleared = true;
    }
    return r;
}

bool Play::consistent(QString* why) const {
    auto fail = [why](const QString& w) {
        if (why)
            *why = w;
        return false;
    };
    std::array<bool, 16> seen{};
    for (int i = 0; i < kCells; ++i) {
        const int s = cellTile[std::size_t(i)];
        if (s < 0 || s >= kCells || seen[std::size_t(s)])
            return fail(QStringLiteral("cellTile is not a permutation"));
        seen[std::size_t(s)] = true;
    }
    if (curPos < 0 || curPos > kOutside)
        return fail(QStringLiteral("curPos out of range"));
    if (curPos < kOutside && typeAt(curPos) == kEmpty)
        return fail(QStringLiteral("character stands on an empty cell"));
    for (qsizetype i = 1; i < g.tejun.size(); ++i)
        if (isOppositePair(g.tejun.at(i - 1), g.tejun.at(i)))
            return fail(QStringLiteral("opposite pair in the log"));
    if (!isMoveSequence(g.tejun))
        return fail(QStringLiteral("log holds a letter that is no move"));
    if (animStep == 0) {
        // Beyond the exit the picture stands where the exit move took it, or, after a restore,
        // where the cell formula puts cell 16.
        const bool placed =
            characterPx == characterPos(curPos) ||
            (curPos == kOutside && characterPx == characterPos(15) + QPoint(kCellPx, 0));
        if (!placed)
            return fail(QStringLiteral("character picture is not at its cell"));
        for (int i = 0; i < kCells; ++i) {
            const int s = cellTile[std::size_t(i)];
            if (tileKind[std::size_t(s)] != kEmpty && slotPx[std::size_t(s)] != cellOrigin(i))
                return fail(QStringLiteral("tile picture is not at its cell"));
        }
    }
    return true;
}

} // namespace tarvu
