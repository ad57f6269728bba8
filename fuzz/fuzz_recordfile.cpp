// The record file reader, its round trip through the writer's format, and the reader of another
// installation's record file that the merge uses.
#include "fuzzcommon.h"

#include "records/merge.h"
#include "records/recordfile.h"

using namespace tarvu;

namespace {

bool storable(const QString& t) {
    return !t.contains(u'"') && !t.contains(u'\r') && !t.contains(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);

    int entries = -1;
    const KirokuTable t1 = parseRecordFile(text, &entries);
    FUZZ_CHECK(entries >= 0 && entries <= kStages);
    FUZZ_CHECK(t1[0] == KirokuEntry{});

    // Formatting a parsed table and parsing it again gives the same table, except where a text
    // held what the format cannot store (a quote or a line break); after one pass it is stable.
    const QString f1 = formatRecordFile(t1);
    FUZZ_CHECK(f1.count(QLatin1StringView(kCrLf)) == kStages);
    int entries2 = -1;
    const KirokuTable t2 = parseRecordFile(f1, &entries2);
    FUZZ_CHECK(entries2 == kStages);
    for (int men = 1; men <= kStages; ++men) {
        const KirokuEntry& a = t1[men];
        const KirokuEntry& b = t2[men];
        FUZZ_CHECK(a.tekazu == b.tekazu);
        if (storable(a.date) && storable(a.time) && storable(a.name))
            FUZZ_CHECK(a == b);
    }
    FUZZ_CHECK(parseRecordFile(formatRecordFile(t2)) == t2);

    // The merge's reader agrees with the record reader on every complete entry.
    const std::vector<IncomingRecord> in = parseIncomingRec(text);
    FUZZ_CHECK(in.size() == std::size_t(kStages));
    for (int men = 1; men <= entries; ++men) {
        const IncomingRecord& r = in[std::size_t(men - 1)];
        FUZZ_CHECK(r.tekazu.value_or(0) == t1[men].tekazu);
        FUZZ_CHECK(r.date == t1[men].date && r.time == t1[men].time && r.name == t1[men].name);
    }
    for (int men = entries + 1; men <= kStages; ++men)
        FUZZ_CHECK(!in[std::size_t(men - 1)].tekazu);

    // Merging never worsens a record and takes incoming entries whole.
    const KirokuTable merged = mergeTables(t2, in);
    for (int men = 1; men <= kStages; ++men) {
        const KirokuEntry& m = merged[men];
        const KirokuEntry& local = t2[men];
        FUZZ_CHECK(m == local || (m.tekazu >= 1 && (local.tekazu == 0 || m.tekazu < local.tekazu)));
    }
    return 0;
}
