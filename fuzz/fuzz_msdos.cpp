// SPDX-License-Identifier: MIT
// The MS-DOS record file reader with its comma split, and the split on its own, also on lines
// longer than 32767 characters.
#include "fuzzcommon.h"

#include "core/formats/recordfile.h"
#include "core/formats/recordmerge.h"

#include <QStringList>

using namespace tarvu;

namespace {

void checkMsdosFile(const QString& text) {
    const std::vector<IncomingRecord> in = parseIncomingMsdos(text);
    FUZZ_CHECK(in.size() == std::size_t(kStageCount));
    for (const IncomingRecord& r : in) {
        if (!r.moves)
            continue;
        FUZZ_CHECK(r.date.size() >= 6 && r.date.at(2) == u'/' && r.date.at(5) == u'/');
        FUZZ_CHECK(!r.time.contains(u',') && !r.name.contains(u','));
    }
    const RecordTable merged = mergeTables(RecordTable{}, in);
    for (int stage = 1; stage <= kStageCount; ++stage)
        FUZZ_CHECK(merged[stage].moves >= 0);
}

// Splits the whole text and checks the pieces give the text back.
void checkSplitting(const QString& text) {
    const QStringList pieces = msdosFields(text);
    FUZZ_CHECK(pieces.size() == text.count(u',') + 1);
    for (const QString& piece : pieces)
        FUZZ_CHECK(!piece.contains(u','));
    FUZZ_CHECK(pieces.join(u',') == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);
    checkMsdosFile(text);
    checkSplitting(text);

    // The count field rule on every field of every line.
    for (const QString& field : text.split(u','))
        (void)msdosCount(field);

    // A line longer than a 16-bit position could reach: repeat the input past 32767 characters.
    if (!text.isEmpty() && (data[0] & 0x0F) == 0x0F) {
        QString longText;
        while (longText.size() < 32800)
            longText += text;
        checkSplitting(longText);
        checkMsdosFile(longText);
    }
    return 0;
}
