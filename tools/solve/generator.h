// SPDX-License-Identifier: MIT
#pragma once
// The search that finds stage candidates: random boards, then hill climbing on the fewest moves,
// keeping only boards that suit the shipped file. Seeded, and the same on every platform: the
// random numbers come from our own generator, not from a standard-library distribution.
#include "core/board.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvu::solve {

// splitmix64: tiny, fast, and its sequence is fixed by the seed alone.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }     // 0..n-1
    int between(int lo, int hi) { return lo + below(hi - lo + 1); } // lo..hi

private:
    std::uint64_t m_state;
};

struct GenerateParams {
    std::uint64_t seed = 1;
    int count = 10; // stages wanted
    int minMoves = 10, maxMoves = 20;
    int minEmpty = 1, maxEmpty = 4; // empty cells of each board
    std::vector<int> types;         // tile types to draw from; empty: 1..12
    int restarts = 400;             // random boards tried per stage, at most
    int climb = 400;                // mutations tried per random board, at most
    std::size_t limit = 400000;     // positions a search may reach; larger stages are dropped
    std::vector<Stage> avoid;       // boards already taken (compared by their 16 cells)
};

struct Candidate {
    Stage stage;
    int moves = 0;
    std::size_t explored = 0;
};

// A board suits the shipped file when it is solvable within the limit, cannot be cleared by
// walking alone, has minEmpty..maxEmpty empty cells and its character on a tile.
// Returns the candidates found, fewest moves first; fewer than count when the search runs dry.
// progress, when given, hears of each candidate as it is found.
std::vector<Candidate> generate(const GenerateParams& params,
                                const std::function<void(const Candidate&)>& progress = {});

// One stage line of the stage file, without the line break.
std::string stageLine(const Stage& s);

} // namespace tarvu::solve
