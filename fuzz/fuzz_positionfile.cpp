// The saved-position reader, and the round trip of every position it accepts.
#include "fuzzcommon.h"

#include "board/movelog.h"
#include "board/tiles.h"
#include "saved/positionfile.h"

using namespace tarvu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);
    const QString name = QString::fromLatin1(kPositionFileName);

    const PositionRead r = parsePositionText(text, name);
    if (r.status != ReadStatus::Ok) {
        FUZZ_CHECK(r.status == ReadStatus::Unreadable);
        FUZZ_CHECK(!r.position && r.error.contains(name));
        return 0;
    }
    FUZZ_CHECK(r.position && r.error.isEmpty());
    const SavedPosition& p = *r.position;
    FUZZ_CHECK(p.men >= 1 && p.men <= 100);
    FUZZ_CHECK(p.tekazu >= 0);
    for (const std::int16_t t : p.types)
        FUZZ_CHECK(validType(t));
    FUZZ_CHECK(p.curPos >= 0 && p.curPos <= kOutside);
    FUZZ_CHECK(p.curPos == kOutside || p.types[std::size_t(p.curPos)] != kEmpty);
    FUZZ_CHECK(isMoveSequence(p.tejun));

    const QString written = formatPosition(p);
    const PositionRead back = parsePositionText(written, name);
    FUZZ_CHECK(back.status == ReadStatus::Ok && back.position == p);
    return 0;
}
