// SPDX-License-Identifier: MIT
#pragma once
// Breadth-first search for the fewest moves out of a stage, under the game's own movement rules.
//
// A position is one 64-bit word. Cells 0..14 keep their tile type in 4 bits each (cell i at bits
// 4i..4i+3); the top nibble, where cell 15 would go, holds the character's cell instead. Cell 15
// needs no room: moves only ever swap a tile with an empty cell, so the sum of the 16 types is the
// same in every position of a stage, and cell 15 is that sum minus the other fifteen. The word 0
// never occurs (it would put the character on an empty cell 0), so it marks a free slot.
#include "core/rules.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvu::solve {

using Key = std::uint64_t;

inline constexpr Key kLow60 = (Key(1) << 60) - 1;

// The sum of the sixteen nibbles of a word.
constexpr unsigned nibbleSum(std::uint64_t w) {
    const std::uint64_t bytes = (w & 0x0F0F0F0F0F0F0F0FULL) + ((w >> 4) & 0x0F0F0F0F0F0F0F0FULL);
    return unsigned((bytes * 0x0101010101010101ULL) >> 56);
}

// All sixteen cells, cell i at bits 4i..4i+3.
constexpr std::uint64_t cellsOf(const Stage& s) {
    std::uint64_t w = 0;
    for (int i = 0; i < kCellCount; ++i)
        w |= std::uint64_t(s.types[std::size_t(i)] & 15) << (4 * i);
    return w;
}

constexpr Key pack(std::uint64_t cells, int cur) {
    return (cells & kLow60) | (Key(cur) << 60);
}
constexpr int characterOf(Key k) {
    return int(k >> 60);
}
// The sixteen cells of a position; typeSum is the stage's nibbleSum(cellsOf(stage)).
constexpr std::uint64_t unpackCells(Key k, unsigned typeSum) {
    const std::uint64_t low = k & kLow60;
    return low | (std::uint64_t(typeSum - nibbleSum(low)) << 60);
}

// Open-addressing hash set of positions, linear probing, at most half full. It grows fourfold:
// a rehash costs about as much as the search that filled the table, so fewer rehashes buy more
// speed than the memory they save. Memory is one word per slot, so two to eight words per
// stored position (plus the table before the last growth, kept for reuse).
class PositionSet {
public:
    PositionSet();
    // Empties the set; a table grown large by an earlier search is given back.
    void clear();
    // True when k was not yet in the set.
    bool insert(Key k) {
        std::size_t i = slotOf(k);
        for (;;) {
            const Key s = m_slots[i];
            if (s == k)
                return false;
            if (s == 0) {
                m_slots[i] = k;
                if (++m_size > (m_slots.size() >> 1))
                    grow();
                return true;
            }
            i = (i + 1) & m_mask;
        }
    }
    [[nodiscard]] bool contains(Key k) const;
    // Brings k's slot towards the cache ahead of insert(k): the set is far larger than the
    // cache, so a search spends its time waiting on these loads unless several run at once.
    void prefetch(Key k) const {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(&m_slots[slotOf(k)]);
#else
        (void)k;
#endif
    }
    [[nodiscard]] std::size_t size() const {
        return m_size;
    }
    [[nodiscard]] std::size_t capacity() const {
        return m_slots.size();
    }

private:
    [[nodiscard]] std::size_t slotOf(Key k) const {
        return std::size_t((k * 0x9E3779B97F4A7C15ULL) >> m_shift) & m_mask;
    }
    void grow();
    void allocate(int bits);

    std::vector<Key> m_slots;
    std::vector<Key> m_spare; // the table before the last growth; its storage is reused
    std::size_t m_mask = 0;
    int m_shift = 0;
    std::size_t m_size = 0;
};

struct Options {
    bool slides = true;    // false: walks only, to find stages a player clears without sliding
    bool keepPath = false; // remember how each position was reached, to give a move sequence
    std::size_t limit = 0; // give up after this many positions (0: no limit)
};

enum class Outcome { Solved, Unsolvable, LimitReached };

struct Result {
    Outcome outcome = Outcome::Unsolvable;
    int moves = -1;           // fewest moves out, the exit move included; -1 unless Solved
    std::size_t explored = 0; // distinct positions reached
    std::string path;         // one optimal sequence of move letters, with keepPath
};

// Holds its buffers between searches, so solving many stages allocates little.
class Solver {
public:
    Result solve(const Stage& stage, const Options& options = {});
    [[nodiscard]] std::size_t bytesPerPosition() const; // of the last search, all buffers counted

private:
    PositionSet m_seen;
    std::vector<Key> m_queue;
    std::vector<std::uint8_t> m_from; // index into the four directions of the move that led here
    std::vector<std::uint32_t> m_parent;
};

// Replays a move sequence on a stage under the movement rules; true when the last letter is the
// exit move and every letter before it was allowed.
bool leadsOut(const Stage& stage, const std::string& path);

} // namespace tarvu::solve
