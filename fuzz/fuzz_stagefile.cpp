// SPDX-License-Identifier: MIT
// The stage file: the lines as the reader addresses them, and every line parsed as a stage.
#include "fuzzcommon.h"

#include "core/board.h"
#include "core/formats/stagefile.h"

using namespace tarvu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);

    const std::vector<QString> lines = splitLines(text);
    qsizetype chars = 0;
    // Breaks are dropped and nothing is added, so the pieces together can't be longer than the
    // text: "a\nb" has three characters and its lines hold two.
    for (const QString& line : lines) {
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
        chars += line.size();
    }
    FUZZ_CHECK(chars <= text.size());
    // This also demands that an empty text gives no lines at all.
    FUZZ_CHECK(lines.size() <= std::size_t(text.size()));

    for (const QString& line : lines) {
        const Result<Stage> sl = parseStageLine(line);
        FUZZ_CHECK(sl.ok() == sl.error.isEmpty());
        if (!sl.ok()) {
            FUZZ_CHECK(sl.status == Status::Unreadable);
            continue;
        }
        const Stage& s = sl.value;
        // Rebuilds the line in its plainest form: a comma after each type, then the start cell
        // last with none after it.
        QString written;
        for (const std::int16_t t : s.types) {
            FUZZ_CHECK(isTileType(t));
            written += QString::number(t) + u',';
        }
        // The range is checked before start is used as an index.
        FUZZ_CHECK(s.start >= 0 && s.start <= 15 && s.types[std::size_t(s.start)] != kEmpty);
        written += QString::number(s.start);
        const Result<Stage> back = parseStageLine(written);
        FUZZ_CHECK(back.ok() && back.value == s);
    }
    return 0;
}
