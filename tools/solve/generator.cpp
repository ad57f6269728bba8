// SPDX-License-Identifier: MIT
#include "solve/generator.h"

#include "solve/solver.h"

#include <algorithm>
#include <unordered_set>

namespace tarvu::solve {

namespace {

int emptyCount(const Stage& s) {
    return int(std::count(s.types.begin(), s.types.end(), std::int16_t(kEmpty)));
}

// Random-restart hill climbing: each restart draws a palette and a board, then mutates that board
// while its solution length does not fall, until it reaches minMoves. Accepted boards join the
// avoided ones in m_taken, so each later search must find something else.
class Search {
public:
    explicit Search(const GenerateParams& p) : m_p(p), m_rng(p.seed) {
        for (const Stage& s : p.avoid)
            m_taken.insert(cellsOf(s));
        m_allowed = p.types;
        if (m_allowed.empty())
            for (int t = 1; t <= kGrass; ++t)
                m_allowed.push_back(t);
    }

    // Can return fewer than count: the first findOne that uses up its restarts ends the run.
    // progress sees candidates in the order found; the returned list is sorted by moves, and ties
    // keep that order.
    std::vector<Candidate> run(const std::function<void(const Candidate&)>& progress) {
        std::vector<Candidate> found;
        while (int(found.size()) < m_p.count) {
            Candidate c;
            if (!findOne(c))
                break;
            m_taken.insert(cellsOf(c.stage));
            found.push_back(c);
            if (progress)
                progress(c);
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const Candidate& a, const Candidate& b) { return a.moves < b.moves; });
        return found;
    }

private:
    bool findOne(Candidate& out) {
        for (int r = 0; r < m_p.restarts; ++r) {
            choosePalette();
            Stage board = randomBoard();
            Candidate best{board, -1, 0};
            evaluate(best);
            // An unsuitable board scores -1 and so does an unsuitable neighbour, so the climb can
            // drift from one to the other until a board suits. With minMoves 10, a best of 7
            // accepts another 7, refuses a 6, and stops at 11.
            for (int step = 0; step < m_p.climb && best.moves < m_p.minMoves; ++step) {
                Candidate next{mutate(best.stage), -1, 0};
                evaluate(next);
                // Sideways steps too, so the climb can cross plateaus of equal counts.
                if (next.moves >= best.moves)
                    best = next;
            }
            if (best.moves >= m_p.minMoves && best.moves <= m_p.maxMoves) {
                out = best;
                return true;
            }
        }
        return false;
    }

    // Each random board draws from a few tile types with their own weights, so the mix varies.
    void choosePalette() {
        std::vector<int> pool = m_allowed;
        for (std::size_t i = pool.size(); i > 1; --i)
            std::swap(pool[i - 1], pool[std::size_t(m_rng.below(int(i)))]);
        // The lower bound shrinks with the pool: two allowed types give between(2, 2), so both are
        // used.
        const int size = m_rng.between(std::min<int>(3, int(pool.size())), int(pool.size()));
        m_palette.clear();
        for (int i = 0; i < size; ++i) {
            // Weights are stored as repeats: type 5 with weight 3 and type 2 with weight 1 give 5,
            // 5, 5, 2, so an even draw picks 5 three times in four.
            const int weight = m_rng.between(1, 4);
            for (int w = 0; w < weight; ++w)
                m_palette.push_back(pool[std::size_t(i)]);
        }
    }

    int randomTile() { return m_palette[std::size_t(m_rng.below(int(m_palette.size())))]; }

    Stage randomBoard() {
        Stage s;
        for (auto& t : s.types)
            t = std::int16_t(randomTile());
        const int empties = m_rng.between(m_p.minEmpty, m_p.maxEmpty);
        // A draw that hits an already empty cell is not counted, so the board gets exactly this
        // many. At least one tile must remain, because randomTileCell draws until it finds one.
        for (int placed = 0; placed < empties;) {
            const int c = m_rng.below(kCellCount);
            if (s.types[std::size_t(c)] != kEmpty) {
                s.types[std::size_t(c)] = kEmpty;
                ++placed;
            }
        }
        s.start = std::int16_t(randomTileCell(s));
        return s;
    }

    int randomTileCell(const Stage& s) {
        for (;;) {
            const int c = m_rng.below(kCellCount);
            if (s.types[std::size_t(c)] != kEmpty)
                return c;
        }
    }

    // Mutations keep the number of empty cells and keep the character on a tile.
    Stage mutate(Stage s) {
        switch (m_rng.below(3)) {
        case 0: { // another tile type in one cell
            const int c = randomTileCell(s);
            s.types[std::size_t(c)] = std::int16_t(randomTile());
            break;
        }
        case 1: { // two cells change places; the character stays on its tile
            const int a = m_rng.below(kCellCount), b = m_rng.below(kCellCount);
            std::swap(s.types[std::size_t(a)], s.types[std::size_t(b)]);
            // With start 4, a = 4 and b = 9, start becomes 9. Without the else, the second test
            // would then match b and move it back to 4.
            if (s.start == a)
                s.start = std::int16_t(b);
            else if (s.start == b)
                s.start = std::int16_t(a);
            break;
        }
        default:
            s.start = std::int16_t(randomTileCell(s));
            break;
        }
        return s;
    }

    // moves stays -1 for a board that does not suit.
    void evaluate(Candidate& c) {
        const Stage& s = c.stage;
        const int empties = emptyCount(s);
        if (empties < m_p.minEmpty || empties > m_p.maxEmpty || s.types[std::size_t(s.start)] == 0)
            return;
        if (m_taken.count(cellsOf(s)) != 0)
            return;
        Options o;
        o.limit = m_p.limit;
        const Result r = m_solver.solve(s, o);
        if (r.outcome != Outcome::Solved || r.moves > m_p.maxMoves)
            return;
        // A second solve with slides off: a board solved that way too is refused, since its slides
        // are not needed.
        Options walk;
        walk.slides = false;
        if (m_solver.solve(s, walk).outcome == Outcome::Solved)
            return;
        c.moves = r.moves;
        c.explored = r.explored;
    }

    // Held by reference, so the parameters must outlive the search; generate uses its Search
    // within a single expression.
    const GenerateParams& m_p;
    Random m_rng;
    Solver m_solver;
    std::unordered_set<std::uint64_t> m_taken;
    std::vector<int> m_allowed;
    // Rebuilt at each restart and also used by mutate, so a climb keeps drawing from the mix its
    // board began with.
    std::vector<int> m_palette;
};

} // namespace

std::vector<Candidate> generate(const GenerateParams& params,
                                const std::function<void(const Candidate&)>& progress) {
    return Search(params).run(progress);
}

// Each cell's type is followed by a comma and the start index comes last, so types 3, 0, 5 at the
// end with start 2 read "3,0,5,2".
std::string stageLine(const Stage& s) {
    std::string line;
    for (int i = 0; i < kCellCount; ++i) {
        line += std::to_string(s.types[std::size_t(i)]);
        line += ',';
    }
    line += std::to_string(s.start);
    return line;
}

} // namespace tarvu::solve
