// SPDX-License-Identifier: MIT
// The solution-file reader, and the round trip of every sequence it accepts.
#include "fuzzcommon.h"

#include "core/formats/solutionfile.h"
#include "core/movelog.h"

using namespace tarvu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);

    const std::optional<MoveLog> log = parseSolutionText(text);
    if (!log)
        return 0;
    FUZZ_CHECK(!log->isEmpty() && MoveLog::isMoveSequence(log->letters()));
    FUZZ_CHECK(log->size() <= MoveLog::kMaxLetters);
    // What writeSolutionFile stores.
    FUZZ_CHECK(parseSolutionText(quoted(log->letters()) + QLatin1StringView(kCrLf)) == log);
    return 0;
}
