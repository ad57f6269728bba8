#include "tools/solve/solver.h"

#include <algorithm>

namespace tarvu::solve {

namespace {

constexpr int kInitialBits = 12;
constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;
constexpr Dir kDirs[4] = {Up, Right, Down, Left};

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

void PositionSet::allocate(int bits) {
    m_slots.assign(std::size_t(1) << bits, 0);
    m_mask = m_slots.size() - 1;
    m_shift = 64 - bits;
    m_size = 0;
}

void PositionSet::clear() {
    if (m_slots.size() > (std::size_t(1) << kInitialBits)) {
        std::vector<Key>().swap(m_slots);
        allocate(kInitialBits);
    } else {
        std::fill(m_slots.begin(), m_slots.end(), 0);
        m_size = 0;
    }
}

void PositionSet::grow() {
    std::vector<Key> old;
    old.swap(m_slots);
    const std::size_t size = m_size;
    allocate(64 - m_shift + 1);
    for (Key k : old) {
        if (k == 0)
            continue;
        std::size_t i = slotOf(k);
        while (m_slots[i] != 0)
            i = (i + 1) & m_mask;
        m_slots[i] = k;
    }
    m_size = size;
}

bool PositionSet::contains(Key k) const {
    for (std::size_t i = slotOf(k);; i = (i + 1) & m_mask) {
        if (m_slots[i] == k)
            return true;
        if (m_slots[i] == 0)
            return false;
    }
}

Result Solver::solve(const Stage& stage, const Options& options) {
    Result r;
    m_seen.clear();
    m_queue.clear();
    m_parent.clear();
    const std::uint64_t startCells = cellsOf(stage);
    const unsigned typeSum = nibbleSum(startCells);
    const Key start = pack(startCells, stage.start);
    m_seen.insert(start);
    m_queue.push_back(start);
    if (options.keepPath)
        m_parent.push_back(kNoParent);

    std::size_t layerEnd = 1;
    int depth = 0;
    for (std::size_t head = 0; head < m_queue.size(); ++head) {
        if (head == layerEnd) {
            ++depth;
            layerEnd = m_queue.size();
        }
        const Key key = m_queue[head];
        const std::uint64_t cells = unpackCells(key, typeSum);
        const int cur = characterOf(key);
        const auto typeAt = [cells](int c) { return int((cells >> (4 * c)) & 15); };
        for (Dir d : kDirs) {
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
                    std::string back(1, 'R');
                    for (std::size_t i = head; m_parent[i] != kNoParent; i = m_parent[i])
                        back.push_back(letterBetween(characterOf(m_queue[m_parent[i]]),
                                                     characterOf(m_queue[i])));
                    r.path.assign(back.rbegin(), back.rend());
                }
                return r;
            }
            case MoveKind::Walk:
                next = pack(cells, m.next);
                break;
            case MoveKind::Slide: {
                if (!options.slides)
                    continue;
                // The tile moves into the empty cell, whose nibble is 0, and leaves a 0 behind.
                const std::uint64_t t = std::uint64_t(typeAt(cur));
                next = pack(cells ^ (t << (4 * cur)) ^ (t << (4 * m.next)), m.next);
                break;
            }
            }
            if (m_seen.insert(next)) {
                m_queue.push_back(next);
                if (options.keepPath)
                    m_parent.push_back(std::uint32_t(head));
            }
        }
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
    if (m_seen.size() == 0)
        return 0;
    const std::size_t bytes = m_seen.capacity() * sizeof(Key) + m_queue.capacity() * sizeof(Key) +
                              m_parent.capacity() * sizeof(std::uint32_t);
    return bytes / m_seen.size();
}

bool leadsOut(const Stage& stage, const std::string& path) {
    std::array<int, 16> types{};
    for (int i = 0; i < kCells; ++i)
        types[std::size_t(i)] = stage.types[std::size_t(i)];
    int cur = stage.start;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (cur == kOutside)
            return false;
        bool ok = false;
        const Dir d = dirOfLetter(path[i], &ok);
        if (!ok)
            return false;
        const MoveDecision m =
            decideMove(cur, d, [&types](int c) { return types[std::size_t(c)]; });
        if (m.kind == MoveKind::Refused)
            return false;
        if (m.kind == MoveKind::Slide)
            std::swap(types[std::size_t(cur)], types[std::size_t(m.next)]);
        cur = m.next;
    }
    return cur == kOutside;
}

} // namespace tarvu::solve
