/*
 * Converts a saved position to text and back, checking each value on the way in. Parsing takes the
 * fields in the order formatPosition writes them and fills a local position; the first bad field
 * ends it with a message and no position, so a caller never gets a half-filled one. Writing
 * formats the whole text first and then replaces the file in one step.
 */
#include "saved/positionfile.h"

#include "board/movelog.h"
#include "board/tiles.h"

#include <QFileInfo>

#include <limits>

namespace tarvu {

QString formatPosition(const SavedPosition& p) {
    QString s = QString::number(p.men) + u',' + QString::number(p.tekazu);
    for (const std::int16_t t : p.types)
        s += u',' + QString::number(t);
    s += u',' + QString::number(p.curPos) + QLatin1StringView(kCrLf);
    s += quoted(p.tejun) + QLatin1StringView(kCrLf);
    return s;
}

namespace {

// The next field as a number in lo..hi; nullopt when it is not. *ended tells a file that stops
// early from a bad value.
std::optional<long long> numberIn(FieldReader& r, long long lo, long long hi, bool* ended) {
    const auto f = r.next();
    if (!f) {
        *ended = true;
        return std::nullopt;
    }
    const auto v = parseInteger(f->text);
    // A bad value leaves *ended alone, so the caller's own message is shown.
    if (!v || *v < lo || *v > hi)
        return std::nullopt;
    return v;
}

} // namespace

PositionRead readPositionFile(const QString& path) {
    const QString fileName = QFileInfo(path).fileName();
    const TextFile f = readTextFile(path, kMoveFileLimit);
    if (f.status == ReadStatus::Missing)
        return {ReadStatus::Missing, std::nullopt, {}};
    if (f.status == ReadStatus::Unreadable)
        return {ReadStatus::Unreadable, std::nullopt,
                QStringLiteral("ファイル「%1」を読み込めませんでした。\n（%2）")
                    .arg(fileName, f.reason)};
    return parsePositionText(f.text, fileName);
}

PositionRead parsePositionText(const QString& text, const QString& fileName) {
    bool ended = false;
    // Captures ended by reference, so it sees what numberIn set later; a file that stops early
    // then overrides the message passed in.
    auto damaged = [&](QString what) {
        if (ended)
            what = QStringLiteral("ファイルが途中で終わっています");
        return PositionRead{
            ReadStatus::Unreadable, std::nullopt,
            QStringLiteral("ファイル「%1」が壊れているため、回復できません。\n（%2）")
                .arg(fileName, what)};
    };
    // The upper bound keeps the cast to int16_t below from losing anything.
    constexpr long long kMaxCount = std::numeric_limits<std::int16_t>::max();
    FieldReader r(text);
    SavedPosition p;
    const auto men = numberIn(r, 1, 100, &ended);
    if (!men)
        return damaged(QStringLiteral("面番号が 1～100 ではありません"));
    p.men = int(*men);
    const auto tekazu = numberIn(r, 0, kMaxCount, &ended);
    if (!tekazu)
        return damaged(QStringLiteral("手数が 0～32767 ではありません"));
    p.tekazu = std::int16_t(*tekazu);
    for (std::int16_t& t : p.types) {
        const auto type = numberIn(r, 0, kTileTypes - 1, &ended);
        if (!type)
            return damaged(QStringLiteral("タイルの種類が 0～12 ではありません"));
        t = std::int16_t(*type);
    }
    const auto cur = numberIn(r, 0, kOutside, &ended);
    if (!cur)
        return damaged(QStringLiteral("キャラクターの位置が 0～16 ではありません"));
    p.curPos = std::int16_t(*cur);
    // kOutside must be ruled out first: 16 is one past the last index of types.
    if (p.curPos != kOutside && p.types[std::size_t(p.curPos)] == kEmpty)
        return damaged(QStringLiteral("キャラクターが空きマスにいます"));
    const auto log = r.next();
    // An empty log stored as "" is still a field; only a text with nothing left gives nullopt
    // here.
    if (!log) {
        ended = true;
        return damaged(QString());
    }
    if (!isMoveSequence(log->text))
        return damaged(QStringLiteral("手順に U, D, L, R 以外の文字があります"));
    if (log->text.size() > kMaxMoveLogLetters)
        return damaged(QStringLiteral("手順が長すぎます"));
    p.tejun = log->text;
    return {ReadStatus::Ok, p, {}};
}

bool writePositionFile(const QString& path, const SavedPosition& p, QString* error) {
    return writeTextFileAtomic(path, formatPosition(p), error);
}

} // namespace tarvu
