// SPDX-License-Identifier: MIT
#include "solve/solver.h"

#include <algorithm>

namespace tarvu::solve {

namespace {

// A fresh table has 2^12 = 4096 slots, or 32 KiB, and first grows when the 2049th position goes
// in.
constexpr int kInitialBits = 12;
constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;
// Lies outside the direction indices 0..3, and still does after the exclusive-or with 2 in the
// search (4 ^ 2 = 6), so the start position tries all four directions.
constexpr std::uint8_t kNoMove = 4;

// Cells are numbered row by row, four to a row, so 5 to 9 is 'D' and 5 to 4 is 'L'. The two cells
// must be neighbours; any other difference would also come out as 'L'.
char letterBetween(int from, int to) {
    switch (to - from) {
    case -4:
        return 'U';
    case 4:
        return 'D';
    case 1:
        return 'R';
    default:
        return 'L';
    }
}

} // namespace

PositionSet::PositionSet() {
    allocate(kInitialBits);
}

// assign() keeps a vector's storage, so a table once grown is reused by later searches without
// asking the system for fresh pages again.
void PositionSet::allocate(int bits) {
    m_slots.assign(std::size_t(1) << bits, 0);
    m_mask = m_slots.size() - 1;
    // slotOf takes the top bits of the product, so the shift must follow the size: 12 bits give a
    // shift of 52 and slots 0..4095.
    m_shift = 64 - bits;
    m_size = 0;
}

// Going back to the initial size means a small stage solved after a large one zeroes and probes
// 4096 slots, not millions.
void PositionSet::clear() {
    allocate(kInitialBits);
}

// Swaps the full table aside and reinserts its keys into one four times the size: 4096 slots
// become 16384, and the 2049 keys then fill about an eighth of it.
void PositionSet::grow() {
    m_spare.swap(m_slots);
    // allocate() resets m_size to 0, so the count is saved here and put back after the keys have
    // moved.
    const std::size_t size = m_size;
    allocate(64 - m_shift + 2);
    constexpr std::size_t kAhead = 16;
    const std::size_t n = m_spare.size();
    for (std::size_t j = 0; j < n; ++j) {
        if (j + kAhead < n && m_spare[j + kAhead] != 0)
            prefetch(m_spare[j + kAhead]);
        const Key k = m_spare[j];
        if (k == 0)
            continue;
        // The keys are already distinct, so the probe looks only for a free slot and needs no
        // comparison.
        std::size_t i = slotOf(k);
        while (m_slots[i] != 0)
            i = (i + 1) & m_mask;
        m_slots[i] = k;
    }
    m_size = size;
}

// Ends at the first free slot, and there is always one because the table is at most half full. k
// must not be 0, which would match a free slot.
bool PositionSet::contains(Key k) const {
    for (std::size_t i = slotOf(k);; i = (i + 1) & m_mask) {
        if (m_slots[i] == k)
            return true;
        if (m_slots[i] == 0)
            return false;
    }
}

// Breadth-first, so the first exit met is a shortest one. m_queue is never popped: head moves
// along it, and an index into it also finds the same position's entry in m_from and, with
// keepPath, in m_parent.
Result Solver::solve(const Stage& stage, const Options& options) {
    Result r;
    m_seen.clear();
    m_queue.clear();
    m_parent.clear();
    m_from.clear();
    const std::uint64_t startCells = cellsOf(stage);
    const unsigned typeSum = nibbleSum(startCells);
    const Key start = pack(startCells, stage.start);
    m_seen.insert(start);
    m_queue.push_back(start);
    m_from.push_back(kNoMove);
    if (options.keepPath)
        m_parent.push_back(kNoParent);

    // Positions are expanded in batches that stay within one layer: all successors of a batch
    // are made and their slots prefetched first, then inserted in the same order a position at a
    // time would have. Without the overlap each insert waits on its own cache miss.
    constexpr std::size_t kBatch = 16;
    struct Successor {
        Key key;
        std::uint32_t parent;
        std::uint8_t move;
    };
    Successor pending[kBatch * 4];
    // Layer 0 is the start position alone. When head reaches layerEnd, the queue's present end
    // closes the next layer, and depth is the number of moves that reached it.
    std::size_t layerEnd = 1;
    int depth = 0;
    std::size_t head = 0;
    while (head < m_queue.size()) {
        if (head == layerEnd) {
            ++depth;
            layerEnd = m_queue.size();
        }
        const std::size_t batchEnd = std::min(layerEnd, head + kBatch);
        std::size_t count = 0;
        for (std::size_t i = head; i < batchEnd; ++i) {
            const Key key = m_queue[i];
            const std::uint64_t cells = unpackCells(key, typeSum);
            const int cur = characterOf(key);
            const auto typeAt = [cells](int c) { return int((cells >> (4 * c)) & 15); };
            // The move back undoes the move that led here, so it only finds the parent again.
            const unsigned undo = m_from[i] ^ 2u;
            for (unsigned di = 0; di < 4; ++di) {
                if (di == undo)
                    continue;
                const Direction d = kDirections[di];
                const MoveDecision m = decideMove(cur, d, typeAt);
                Key next = 0;
                switch (m.kind) {
                case MoveKind::Refused:
                    continue;
                case MoveKind::Exit: {
                    r.outcome = Outcome::Solved;
                    r.moves = depth + 1;
                    r.explored = m_seen.size();
                    if (options.keepPath) {
                        // The path is built backwards from the exit, which is a move to the right,
                        // and then reversed. If the chain from the start steps +4 and then +1,
                        // back grows to "RRD" and the path is "DRR".
                        std::string back(1, 'R');
                        for (std::size_t j = i; m_parent[j] != kNoParent; j = m_parent[j])
                            back.push_back(letterBetween(characterOf(m_queue[m_parent[j]]),
                                                         characterOf(m_queue[j])));
                        r.path.assign(back.rbegin(), back.rend());
                    }
                    return r;
                }
                case MoveKind::Walk:
                    next = pack(cells, m.destination);
                    break;
                case MoveKind::Slide: {
                    if (!options.slides)
                        continue;
                    // The tile moves into the empty cell, whose nibble is 0, and leaves a 0.
                    const std::uint64_t t = std::uint64_t(typeAt(cur));
                    next =
                        pack(cells ^ (t << (4 * cur)) ^ (t << (4 * m.destination)), m.destination);
                    break;
                }
                }
                m_seen.prefetch(next);
                pending[count++] = {next, std::uint32_t(i), std::uint8_t(di)};
            }
        }
        for (std::size_t j = 0; j < count; ++j) {
            // insert() also turns away duplicates within the batch, so the first way found to
            // reach a position is the one recorded.
            if (m_seen.insert(pending[j].key)) {
                m_queue.push_back(pending[j].key);
                m_from.push_back(pending[j].move);
                if (options.keepPath)
                    m_parent.push_back(pending[j].parent);
            }
        }
        head = batchEnd;
        // Checked once per batch, so explored can pass the limit by fewer than 64, and an exit
        // found within the batch still counts as Solved.
        if (options.limit != 0 && m_seen.size() >= options.limit) {
            r.outcome = Outcome::LimitReached;
            r.explored = m_seen.size();
            return r;
        }
    }
    r.outcome = Outcome::Unsolvable;
    r.explored = m_seen.size();
    return r;
}

std::size_t Solver::bytesPerPosition() const {
    // Before the first search the set is empty, and the division below would be by zero.
    if (m_seen.size() == 0)
        return 0;
    const std::size_t bytes = m_seen.capacity() * sizeof(Key) + m_queue.size() * sizeof(Key) +
                              m_from.size() + m_parent.size() * sizeof(std::uint32_t);
    return bytes / m_seen.size();
}

// Works on a plain array of types and not on packed words, so it can confirm a path from solve()
// independently of the packing.
bool leadsOut(const Stage& stage, const std::string& path) {
    std::array<int, kCellCount> types{};
    for (int i = 0; i < kCellCount; ++i)
        types[std::size_t(i)] = stage.types[std::size_t(i)];
    int cur = stage.start;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Letters left over after the exit make the sequence invalid. An empty path fails at the
        // end, since a character still on the board is not outside.
        if (cur == kOutside)
            return false;
        const std::optional<Direction> d = directionOfLetter(QLatin1Char(path[i]));
        if (!d)
            return false;
        const MoveDecision m =
            decideMove(cur, *d, [&types](int c) { return types[std::size_t(c)]; });
        if (m.kind == MoveKind::Refused)
            return false;
        if (m.kind == MoveKind::Slide)
            std::swap(types[std::size_t(cur)], types[std::size_t(m.destination)]);
        cur = m.destination;
    }
    return cur == kOutside;
}

} // namespace tarvu::solve
