// SPDX-License-Identifier: MIT
// Solver speed on the shipped stages: positions per second, and the time for all 100 stages.
#include "core/formats/stagefile.h"
#include "core/formats/textio.h"
#include "solve/solver.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace tarvu;

namespace {

// The file is read on the first call only; later calls return the same vector. Lines that do not
// parse are skipped, so the count decides whether the set is complete, and a wrong count ends the
// program instead of timing a partial set.
const std::vector<Stage>& shippedStages() {
    static const std::vector<Stage> stages = [] {
        std::vector<Stage> v;
        const Result<TextFile> f =
            readTextFile(QString::fromUtf8(TARVU_STAGE_FILE), kStageFileLimit);
        for (const QString& line : splitLines(f.value.text))
            if (const Result<Stage> sl = parseStageLine(line); sl.ok())
                v.push_back(sl.value);
        if (v.size() != std::size_t(kStageCount)) {
            std::fprintf(stderr, "cannot read the 100 stages of %s\n", TARVU_STAGE_FILE);
            std::exit(1);
        }
        return v;
    }();
    return stages;
}

// All 100 stages one after the other, as tarvu-solve check runs them.
void AllStages(benchmark::State& state) {
    // Fetched before the timed loop, so that reading and parsing the file stay out of the
    // measurement.
    const auto& stages = shippedStages();
    solve::Solver solver;
    std::size_t positions = 0;
    for (auto _ : state) {
        for (const Stage& s : stages) {
            const solve::Result r = solver.solve(s);
            positions += r.explored;
            // Keeps the compiler from discarding a result that nothing else uses.
            benchmark::DoNotOptimize(r.moves);
        }
    }
    // The sum covers all iterations. kIsRate divides it by the measured time, while the plain
    // counter below divides by the iterations: 3 passes totalling 600 positions show 200.
    state.counters["positions/s"] =
        benchmark::Counter(double(positions), benchmark::Counter::kIsRate);
    state.counters["positions"] = double(positions) / double(state.iterations());
}
BENCHMARK(AllStages)->Unit(benchmark::kMillisecond);

// The stage with the largest search, alone; also with the path kept, as tarvu-solve solve does.
void LargestStage(benchmark::State& state) {
    const auto& stages = shippedStages();
    solve::Solver solver;
    std::size_t largest = 0, most = 0;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // This pass over all stages picks the subject and is not timed. The strict comparison
        // keeps the first of equally large stages.
        const std::size_t n = solver.solve(stages[i]).explored;
        if (n > most) {
            most = n;
            largest = i;
        }
    }
    solve::Options o;
    // The argument comes from the registration below: Arg(0) runs without the path, Arg(1) with
    // it, as two separate results.
    o.keepPath = state.range(0) != 0;
    std::size_t positions = 0;
    for (auto _ : state) {
        const solve::Result r = solver.solve(stages[largest], o);
        positions += r.explored;
        benchmark::DoNotOptimize(r.moves);
    }
    // The index counts from 0, so index 0 is shown as stage 1.
    state.counters["stage"] = double(largest + 1);
    state.counters["positions/s"] =
        benchmark::Counter(double(positions), benchmark::Counter::kIsRate);
    state.counters["bytes/position"] = double(solver.bytesPerPosition());
}
BENCHMARK(LargestStage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
