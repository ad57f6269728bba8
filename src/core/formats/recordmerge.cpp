// SPDX-License-Identifier: MIT
#include "core/formats/recordmerge.h"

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
    std::vector<IncomingRecord> out(kStageCount);
    for (int stage = 1; stage <= kStageCount; ++stage) {
        const RecordEntry& e = r.table[stage];
        IncomingRecord& rec = out[std::size_t(stage - 1)];
        rec.date = e.date;
        rec.time = e.time;
        rec.name = e.name;
        if (!std::binary_search(r.unreadStages.begin(), r.unreadStages.end(), stage))
            rec.moves = e.moves;
    }
    return out;
}

std::optional<std::int16_t> msdosCount(const QString& field) {
    QString t;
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

QString FieldSplitter::next(const QString& s) {
    if (!s.isEmpty()) {
        m_text = s;
        m_position = 1;
    }
    constexpr std::int16_t kMaxPos = std::numeric_limits<std::int16_t>::max();
    if (m_position < 1)
        m_position = 1;
    // m_position is 16 bits wide: characters beyond its reach count as past the end.
    const qsizetype len = std::min<qsizetype>(m_text.size(), kMaxPos - 1);
    QString result;
    while (m_position <= len && m_text.at(m_position - 1) != u',') {
        result += m_text.at(m_position - 1);
        ++m_position;
    }
    if (m_position < kMaxPos)
        ++m_position; // over the comma, or past the end
    return result;
}

IncomingRecord splitMsdosLine(const QString& line) {
    IncomingRecord rec;
    // Seven fields need six commas; this also keeps an empty line from continuing the last one.
    if (line.count(u',') < 6)
        return rec;
    FieldSplitter fields;
    fields.next(line);
    fields.next(QString());
    QString date = fields.next(QString());
    const QString time = fields.next(QString());
    const QString count = fields.next(QString());
    fields.next(QString());
    const QString name = fields.next(QString());
    if (date.size() < 6)
        return rec;
    date[2] = u'/';
    date[5] = u'/';
    rec.date = date;
    rec.time = time;
    rec.moves = msdosCount(count);
    rec.name = name;
    return rec;
}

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
            QStringLiteral("ファイル「%1」を読み込めませんでした。\n（%2）")
                .arg(shownPath(sourcePath), in.error));
    const std::vector<IncomingRecord> incoming = s == MergeSource::MsDos
                                                     ? parseIncomingMsdos(in.value.text)
                                                     : parseIncomingRec(in.value.text);
    Result<SavedRecords> save = saveRecordFile(recordFile, mergeTables(table, incoming));
    if (!save.ok())
        return Result<void>::writeFailed(save.error);
    table = std::move(save.value.table);
    return Result<void>::done();
}

} // namespace tarvu
