/*
 * Turns the text of a foreign record file into one incoming record per stage and merges these into
 * the local table. mergeRecordFile drives the path: it reads the source, picks the parser for its
 * format, lets mergeTables choose stage by stage and hands the result to saveRecordFile, taking
 * the table over only after that succeeds. Both parsers return kStages records at index stage - 1,
 * a nullopt count marking one that must not be taken. The MS-DOS parser works through the shared
 * state of fieldGet, so the order of those calls matters.
 */
#include "records/merge.h"

#include "records/module1.h"
#include "records/recordfile.h"
#include "records/textio.h"

#include <QDir>

#include <algorithm>
#include <limits>

namespace tarvu {

QString mergeFileName(MergeSource s) {
    return s == MergeSource::MsDos ? QStringLiteral("tarvu.std") : QStringLiteral("tarvu.rec");
}

QString mergeSourcePath(const QString& answer, MergeSource s) {
    QString path = answer;
#ifdef Q_OS_WIN
    if (!path.endsWith(u'/') && !path.endsWith(u'\\'))
        path += u'\\';
#else
    // A "\" typed at the end, as on Windows, means the folder too; here it must become "/" to
    // name that folder.
    if (path.endsWith(u'\\'))
        path.back() = u'/';
    else if (!path.endsWith(u'/'))
        path += u'/';
#endif
    return path + mergeFileName(s);
}

std::vector<IncomingRecord> parseIncomingRec(const QString& text) {
    // Exactly as the local record file is read, so that damage costs only its own stages.
    const RecordText r = readRecordText(text);
    std::vector<IncomingRecord> out(kStages);
    for (int men = 1; men <= kStages; ++men) {
        const KirokuEntry& e = r.table[men];
        IncomingRecord& rec = out[std::size_t(men - 1)];
        rec.date = e.date;
        rec.time = e.time;
        rec.name = e.name;
        // binary_search needs unreadStages in ascending order, which both readings in
        // recordfile.cpp ensure by adding stages as they count up. An unread stage keeps its
        // nullopt count, while a well-formed entry without a record arrives as 0; takeIncoming
        // refuses both.
        if (!std::binary_search(r.unreadStages.begin(), r.unreadStages.end(), men))
            rec.tekazu = e.tekazu;
    }
    return out;
}

std::optional<std::int16_t> msdosCount(const QString& field) {
    QString t;
    // Blanks go from inside the number as well, so "1 2" reads as 12.
    for (const QChar c : field) {
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            t += c;
    }
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    auto isDigit = [&](qsizetype p) { return p < t.size() && t.at(p) >= u'0' && t.at(p) <= u'9'; };
    constexpr long long kTooBig = 1'000'000; // well past 16 bits; saturating keeps it so
    long long magnitude = 0;
    for (; isDigit(i); ++i)
        magnitude = std::min(kTooBig, magnitude * 10 + (t.at(i).unicode() - u'0'));
    if (i < t.size() && t.at(i) == u'.') {
        ++i;
        if (isDigit(i)) {
            // Only the first decimal and whether anything non-zero follows it matter: "12.5" stays
            // 12, "13.5" becomes 14 and "12.51" becomes 13. Rounding comes before the range check,
            // so "32767.5" turns into 32768 and gives nullopt.
            const int first = t.at(i).unicode() - u'0';
            bool restNonZero = false;
            for (++i; isDigit(i); ++i)
                restNonZero = restNonZero || t.at(i) != u'0';
            // Halves go to the even neighbour.
            if (first > 5 || (first == 5 && (restNonZero || magnitude % 2 == 1)))
                magnitude = std::min(kTooBig, magnitude + 1);
        }
    }
    const long long v = negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<std::int16_t>::min() ||
        v > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(v);
}

IncomingRecord splitMsdosLine(const QString& line) {
    IncomingRecord rec;
    // Seven fields need six commas; this also keeps an empty line from continuing the last one.
    if (line.count(u',') < 6)
        return rec;
    // The six commas make the line non-empty, so this call restarts the splitter; the empty
    // arguments below then step on through it. Fields 1, 2 and 6 are read only to be passed over.
    fieldGet(line);
    fieldGet(QString());
    QString date = fieldGet(QString());
    const QString time = fieldGet(QString());
    const QString count = fieldGet(QString());
    fieldGet(QString());
    const QString name = fieldGet(QString());
    if (date.size() < 6)
        return rec;
    // Index 5 exists thanks to the length check above. "95-01-23" becomes "95/01/23".
    date[2] = u'/';
    date[5] = u'/';
    rec.date = date;
    rec.time = time;
    rec.tekazu = msdosCount(count);
    rec.name = name;
    return rec;
}

std::vector<IncomingRecord> parseIncomingMsdos(const QString& text) {
    std::vector<IncomingRecord> out(kStages);
    qsizetype pos = 0;
    for (IncomingRecord& rec : out) {
        if (pos >= text.size())
            break;
        qsizetype end = pos;
        while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        rec = splitMsdosLine(text.mid(pos, end - pos));
        pos = end;
        // CR LF, a lone CR and a lone LF each end one line. An empty line therefore still uses up
        // its stage, and the stages after it keep their numbers.
        if (pos < text.size() && text.at(pos) == u'\r')
            ++pos;
        if (pos < text.size() && text.at(pos) == u'\n')
            ++pos;
    }
    return out;
}

bool takeIncoming(std::int16_t local, std::optional<std::int16_t> incoming) {
    return incoming && isBetterRecord(*incoming, local);
}

KirokuTable mergeTables(const KirokuTable& local, const std::vector<IncomingRecord>& incoming) {
    KirokuTable t = local;
    for (int men = 1; men <= kStages && std::size_t(men) <= incoming.size(); ++men) {
        const IncomingRecord& in = incoming[std::size_t(men) - 1];
        if (takeIncoming(t[men].tekazu, in.tekazu))
            t[men] = KirokuEntry{in.date, in.time, *in.tekazu, in.name};
    }
    return t;
}

MergeOutcome mergeRecordFile(const QString& appPath, KirokuTable& table, const QString& sourcePath,
                             MergeSource s) {
    const TextFile in = readTextFile(sourcePath, kRecordFileLimit);
    if (in.status == ReadStatus::Missing)
        return {MergeStatus::Missing, {}};
    if (in.status == ReadStatus::Unreadable)
        return {MergeStatus::Unreadable,
                QStringLiteral("ファイル「%1」を読み込めませんでした。\n（%2）")
                    .arg(QDir::toNativeSeparators(sourcePath), in.reason)};
    const std::vector<IncomingRecord> incoming =
        s == MergeSource::MsDos ? parseIncomingMsdos(in.text) : parseIncomingRec(in.text);
    const RecordSave save = saveRecordFile(appPath, mergeTables(table, incoming));
    if (!save.ok)
        return {MergeStatus::WriteFailed, save.error};
    // save.table can be better than the merge result, since saveRecordFile also keeps better
    // entries it finds on disk.
    table = save.table;
    return {MergeStatus::Done, {}};
}

} // namespace tarvu
