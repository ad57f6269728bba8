// SPDX-License-Identifier: MIT
// The MS-DOS record file reader with its comma splitter, and the splitter on its own: whole texts,
// continued texts, texts past the reach of its 16-bit position, and any starting position.
#include "fuzzcommon.h"

#include "core/formats/recordfile.h"
#include "core/formats/recordmerge.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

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
    FieldSplitter m;
    QStringList pieces;
    pieces << m.next(text);
    const qsizetype reach = std::min<qsizetype>(text.size(), 32766);
    while (m.position() <= reach) {
        const std::int16_t before = m.position();
        pieces << m.next(QString());
        FUZZ_CHECK(m.position() > before);
        FUZZ_CHECK(pieces.size() <= reach + 1);
    }
    for (int i = 0; i < 3; ++i)
        FUZZ_CHECK(m.next(QString()).isEmpty());
    FUZZ_CHECK(m.position() >= 1);
    if (!text.isEmpty() && text.size() < 32766) {
        QString joined = pieces.join(u',');
        // A final comma leaves no empty field behind it in the loop above.
        if (text.endsWith(u','))
            joined += u',';
        FUZZ_CHECK(joined == text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);
    checkMsdosFile(text);
    checkSplitting(text);

    // The count field rule on every field of every line.
    for (const QString& field : text.split(u','))
        (void)msdosCount(field);

    // Any position the state may hold, then a run of calls; a 16-bit position must never wrap.
    if (size >= 2) {
        std::int16_t pos = 0;
        std::memcpy(&pos, data, sizeof pos);
        FieldSplitter m(text, pos);
        for (int i = 0; i < 8; ++i) {
            (void)m.next(QString());
            FUZZ_CHECK(m.position() >= 1);
        }
    }

    // A text longer than the position can reach: repeat the input past 32767 characters.
    if (!text.isEmpty() && (data[0] & 0x0F) == 0x0F) {
        QString longText;
        while (longText.size() < 32800)
            longText += text;
        checkSplitting(longText);
        checkMsdosFile(longText);
    }
    return 0;
}
