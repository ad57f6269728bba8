// The solution-file reader, and the round trip of every sequence it accepts.
#include "fuzzcommon.h"

#include "board/movelog.h"
#include "records/solutionfile.h"

using namespace tarvu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);

    const auto tejun = parseSolutionText(text);
    if (!tejun)
        return 0;
    FUZZ_CHECK(!tejun->isEmpty() && isMoveSequence(*tejun));
    // What writeSolutionFile stores.
    FUZZ_CHECK(parseSolutionText(quoted(*tejun) + QLatin1StringView(kCrLf)) == tejun);
    return 0;
}
