// The record file reader, its round trip through the writer's format, and the reader of another
// installation's record file that the merge uses.
#include "fuzzcommon.h"

#include "records/merge.h"
#include "records/recordfile.h"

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
    const KirokuTable& t1 = read.table;
    const int entries = read.entries;
    FUZZ_CHECK(entries >= 0 && entries <= kStages);
    FUZZ_CHECK(t1[0] == KirokuEntry{});
    // Every stage is either read or named as unread, once, in order; an unread stage or a count
    // below 1 is no record.
    FUZZ_CHECK(std::size_t(entries) + read.unreadStages.size() == std::size_t(kStages));
    for (std::size_t i = 0; i < read.unreadStages.size(); ++i) {
        const int men = read.unreadStages[i];
        FUZZ_CHECK(men >= 1 && men <= kStages && (i == 0 || read.unreadStages[i - 1] < men));
        FUZZ_CHECK(t1[men].tekazu == 0);
    }
    for (int men = 1; men <= kStages; ++men)
        FUZZ_CHECK(t1[men].tekazu >= 0);

    // Formatting a parsed table and parsing it again gives the same table, except where a text
    // held what the format cannot store (a quote or a line break); after one pass it is stable.
    const QString f1 = formatRecordFile(t1);
    FUZZ_CHECK(f1.count(QLatin1StringView(kCrLf)) == kStages);
    const RecordText read2 = readRecordText(f1);
    const KirokuTable& t2 = read2.table;
    FUZZ_CHECK(read2.entries == kStages && read2.unreadStages.empty());
    for (int men = 1; men <= kStages; ++men) {
        const KirokuEntry& a = t1[men];
        const KirokuEntry& b = t2[men];
        FUZZ_CHECK(a.tekazu == b.tekazu);
        if (storable(a.date) && storable(a.time) && storable(a.name))
            FUZZ_CHECK(a == b);
    }
    FUZZ_CHECK(parseRecordFile(formatRecordFile(t2)) == t2);

    // The merge's reader reads exactly as the record reader: every read entry alike, and no
    // count for the unread ones.
    const std::vector<IncomingRecord> in = parseIncomingRec(text);
    FUZZ_CHECK(in.size() == std::size_t(kStages));
    for (int men = 1; men <= kStages; ++men) {
        const IncomingRecord& r = in[std::size_t(men - 1)];
        const bool unread =
            std::binary_search(read.unreadStages.begin(), read.unreadStages.end(), men);
        FUZZ_CHECK(unread ? !r.tekazu : r.tekazu == t1[men].tekazu);
        FUZZ_CHECK(r.date == t1[men].date && r.time == t1[men].time && r.name == t1[men].name);
    }

    // Merging never worsens a record and takes incoming entries whole.
    const KirokuTable merged = mergeTables(t2, in);
    for (int men = 1; men <= kStages; ++men) {
        const KirokuEntry& m = merged[men];
        const KirokuEntry& local = t2[men];
        FUZZ_CHECK(m == local || (m.tekazu >= 1 && (local.tekazu == 0 || m.tekazu < local.tekazu)));
    }
    return 0;
}
