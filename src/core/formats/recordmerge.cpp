// SPDX-License-Identifier: MIT
#include "core/formats/recordmerge.h"

#include "core/system/system.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvu {

QString mergeFileName(MergeSource s) {
    return s == MergeSource::MsDos ? QStringLiteral("tarvu.std") : QStringLiteral("tarvu.rec");
}

QString mergeSourcePath(const QString& answer, MergeSource s) {
    return folderWithSeparator(answer) + mergeFileName(s);
}

std::vector<IncomingRecord> parseIncomingRec(const QString& text) {
    // Exactly as the local record file is read, so that damage costs only its own stages.
    const RecordText r = readRecordText(text);
    // Stage n sits at index n - 1, and mergeTables relies on the same offset.
    std::vector<IncomingRecord> out(kStageCount);
    for (int stage = 1; stage <= kStageCount; ++stage) {
        const RecordEntry& e = r.table[stage];
        IncomingRecord& rec = out[std::size_t(stage - 1)];
        rec.date = e.date;
        rec.time = e.time;
        rec.name = e.name;
        // A stage that could not be read keeps its texts but is given no count, which is different
        // from a count of 0. The binary search depends on unreadStages being in ascending order.
        if (!std::binary_search(r.unreadStages.begin(), r.unreadStages.end(), stage))
            rec.moves = e.moves;
    }
    return out;
}

std::optional<std::int16_t> msdosCount(const QString& field) {
    // The default rounding mode sends halves to the even neighbour.
    const double v = std::nearbyint(leadingNumber(field));
    // The range is tested while the number is still a double, because casting one that does not
    // fit an int16 is undefined. 2.5 has become 2 and 3.5 has become 4 by now; 32767.4 passes as
    // 32767, while 32768 gives nullopt.
    if (v < std::numeric_limits<std::int16_t>::min() ||
        v > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(v);
}

// Empty fields are kept, so "a,,b" gives three and the later ones hold their positions. Quotes
// have no special meaning.
QStringList msdosFields(const QString& line) {
    return line.split(u',');
}

IncomingRecord splitMsdosLine(const QString& line) {
    IncomingRecord rec;
    const QStringList fields = msdosFields(line);
    // Fields 3, 4, 5 and 7 are used; fields 1, 2 and 6 hold nothing this reader needs.
    if (fields.size() < 7)
        return rec;
    QString date = fields.at(2);
    const QString& time = fields.at(3);
    const QString& count = fields.at(4);
    const QString& name = fields.at(6);
    if (date.size() < 6)
        return rec;
    // Overwrites whatever stands in the third and sixth places: "95-04-12" becomes "95/04/12". The
    // length check above ensures that index 5 exists.
    date[2] = u'/';
    date[5] = u'/';
    // Capped here, where they enter, as the record file's reader caps its own: a longer field
    // would be written whole into the record file and cut only when it is next read.
    rec.date = cappedText(date);
    rec.time = cappedText(time);
    // A count out of range leaves this empty while the texts stay, and mergeTables then passes the
    // stage over.
    rec.moves = msdosCount(count);
    rec.name = cappedText(name);
    return rec;
}

// Line n belongs to stage n, so an empty line still uses up a stage. When the text ends early the
// remaining entries stay as constructed, and lines after the last stage are ignored.
std::vector<IncomingRecord> parseIncomingMsdos(const QString& text) {
    std::vector<IncomingRecord> out(kStageCount);
    qsizetype pos = 0;
    for (IncomingRecord& rec : out) {
        if (pos >= text.size())
            break;
        qsizetype end = pos;
        while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        rec = splitMsdosLine(text.mid(pos, end - pos));
        pos = end;
        // Testing CR before LF takes a CR LF pair as one line end, and a lone CR or LF also counts
        // as one. In the other order a pair would count twice and shift every later stage.
        if (pos < text.size() && text.at(pos) == u'\r')
            ++pos;
        if (pos < text.size() && text.at(pos) == u'\n')
            ++pos;
    }
    return out;
}

RecordTable mergeTables(const RecordTable& local, const std::vector<IncomingRecord>& incoming) {
    RecordTable t = local;
    for (int stage = 1; stage <= kStageCount && std::size_t(stage) <= incoming.size(); ++stage) {
        const IncomingRecord& in = incoming[std::size_t(stage) - 1];
        // The count is tested for presence before it is read. A better entry replaces all four
        // fields together, so date, time and name stay with the count they came with.
        if (in.moves && isBetterRecord(*in.moves, t[stage].moves))
            t[stage] = RecordEntry{in.date, in.time, *in.moves, in.name};
    }
    return t;
}

Result<void> mergeRecordFile(const QString& recordFile, RecordTable& table,
                             const QString& sourcePath, MergeSource s) {
    const Result<TextFile> in = readTextFile(sourcePath, kRecordFileLimit);
    if (in.status == Status::Missing)
        return Result<void>::missing();
    if (in.status == Status::Unreadable)
        return Result<void>::unreadable(
            QCoreApplication::translate("tarvu::RecordMerge",
                                        "ファイル「%1」を読み込めませんでした。\n（%2）")
                .arg(shownPath(sourcePath), in.error));
    const std::vector<IncomingRecord> incoming = s == MergeSource::MsDos
                                                     ? parseIncomingMsdos(in.value.text)
                                                     : parseIncomingRec(in.value.text);
    Result<SavedRecords> save = saveRecordFile(recordFile, mergeTables(table, incoming));
    // A failed save is reported as a write failure whatever its own status was, which leaves the
    // missing and unreadable results to mean the source file.
    if (!save.ok())
        return Result<void>::writeFailed(save.error);
    // Takes the table that was saved, not the merged one passed in, because saveRecordFile may
    // have kept better entries found on disk. Until this line the caller's table is unchanged, so
    // a failure leaves it as it was.
    table = std::move(save.value.table);
    return Result<void>::done();
}

} // namespace tarvu
