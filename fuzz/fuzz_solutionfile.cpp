// SPDX-License-Identifier: MIT
// The solution-file reader, and the round trip of every sequence it accepts.
#include "fuzzcommon.h"

#include "core/formats/solutionfile.h"
#include "core/movelog.h"

using namespace tarvu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);

    const Result<MoveLog> log = parseSolutionText(text);
    FUZZ_CHECK(log.ok() == log.error.isEmpty());
    if (!log.ok()) {
        FUZZ_CHECK(log.status == Status::Unreadable);
        return 0;
    }
    FUZZ_CHECK(!log.value.isEmpty() && MoveLog::isMoveSequence(log.value.letters()));
    FUZZ_CHECK(log.value.size() <= MoveLog::kMaxLetters);
    // What writeSolutionFile stores.
    const Result<MoveLog> back =
        parseSolutionText(quoted(log.value.letters()) + QLatin1StringView(kCrLf));
    FUZZ_CHECK(back.ok() && back.value == log.value);
    return 0;
}
