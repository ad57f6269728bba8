// SPDX-License-Identifier: MIT
// The record file reader, its round trip through the writer's format, and the reader of another
// installation's record file that the merge uses.
#include "fuzzcommon.h"

#include "core/formats/recordfile.h"
#include "core/formats/recordmerge.h"

#include <algorithm>

using namespace tarvu;

namespace {

bool storable(const QString& t) {
    return !t.contains(u'"') && !t.contains(u'\r') && !t.contains(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);

    const RecordText read = readRecordText(text);
    const RecordTable& t1 = read.table;
    const int entries = read.entries;
    FUZZ_CHECK(entries >= 0 && entries <= kStageCount);
    // Every stage is either read or named as unread, once, in order; an unread stage or a count
    // below 1 is no record.
    FUZZ_CHECK(std::size_t(entries) + read.unreadStages.size() == std::size_t(kStageCount));
    for (std::size_t i = 0; i < read.unreadStages.size(); ++i) {
        const int stage = read.unreadStages[i];
        FUZZ_CHECK(stage >= 1 && stage <= kStageCount &&
                   (i == 0 || read.unreadStages[i - 1] < stage));
        FUZZ_CHECK(t1[stage].moves == 0);
    }
    for (int stage = 1; stage <= kStageCount; ++stage)
        FUZZ_CHECK(t1[stage].moves >= 0);

    // Formatting a parsed table and parsing it again gives the same table, except where a text
    // held what the format cannot store (a quote or a line break); after one pass it is stable.
    const QString f1 = formatRecordFile(t1);
    FUZZ_CHECK(f1.count(QLatin1StringView(kCrLf)) == kStageCount);
    const RecordText read2 = readRecordText(f1);
    const RecordTable& t2 = read2.table;
    FUZZ_CHECK(read2.entries == kStageCount && read2.unreadStages.empty());
    for (int stage = 1; stage <= kStageCount; ++stage) {
        const RecordEntry& a = t1[stage];
        const RecordEntry& b = t2[stage];
        FUZZ_CHECK(a.moves == b.moves);
        if (storable(a.date) && storable(a.time) && storable(a.name))
            FUZZ_CHECK(a == b);
    }
    FUZZ_CHECK(readRecordText(formatRecordFile(t2)).table == t2);

    // The merge's reader reads exactly as the record reader: every read entry alike, and no
    // count for the unread ones.
    const std::vector<IncomingRecord> in = parseIncomingRec(text);
    FUZZ_CHECK(in.size() == std::size_t(kStageCount));
    for (int stage = 1; stage <= kStageCount; ++stage) {
        const IncomingRecord& r = in[std::size_t(stage - 1)];
        const bool unread =
            std::binary_search(read.unreadStages.begin(), read.unreadStages.end(), stage);
        FUZZ_CHECK(unread ? !r.moves : r.moves == t1[stage].moves);
        FUZZ_CHECK(r.date == t1[stage].date && r.time == t1[stage].time &&
                   r.name == t1[stage].name);
    }

    // Merging never worsens a record and takes incoming entries whole.
    const RecordTable merged = mergeTables(t2, in);
    for (int stage = 1; stage <= kStageCount; ++stage) {
        const RecordEntry& m = merged[stage];
        const RecordEntry& local = t2[stage];
        FUZZ_CHECK(m == local || (m.moves >= 1 && (local.moves == 0 || m.moves < local.moves)));
    }
    return 0;
}
