// SPDX-License-Identifier: MIT
#include "core/formats/positionfile.h"

#include <QCoreApplication>

#include <limits>

namespace tarvu {

// The text carries no field names, so this order must match the order parsePositionText reads.
// Stage 3 after 2 moves starts "3,2,", followed by the types of cells 0 to 15 and the character's
// cell, with the quoted log on its own line. Values go out unchecked, since the ranges are tested
// only on reading.
QString formatPosition(const SavedPosition& p) {
    QString s = QString::number(p.stage) + u',' + QString::number(p.moveCount);
    for (const std::int16_t t : p.types)
        s += u',' + QString::number(t);
    s += u',' + QString::number(p.characterCell) + QLatin1StringView(kCrLf);
    s += quoted(p.log.letters()) + QLatin1StringView(kCrLf);
    return s;
}

namespace {

// The next field as a number in lo..hi; nullopt when it is not. *ended tells a file that stops
// early from a bad value.
std::optional<long long> numberIn(FieldReader& r, long long lo, long long hi, bool* ended) {
    const auto f = r.next();
    // The flag is only ever set here, never cleared, so the caller must start it at false. A field
    // that is present but bad leaves it alone.
    if (!f) {
        *ended = true;
        return std::nullopt;
    }
    // Both bounds are inclusive: with 1..100, "0" and "101" are refused, "1" and "100" pass.
    const auto v = parseInteger(f->text);
    if (!v || *v < lo || *v > hi)
        return std::nullopt;
    return v;
}

} // namespace

Result<SavedPosition> readPositionFile(const QString& path) {
    const QString fileName = shownPath(path);
    const Result<TextFile> f = readTextFile(path, kMoveFileLimit);
    // A missing file keeps its own status and gets no message, so a caller can tell it from one
    // that could not be read.
    if (f.status == Status::Missing)
        return Result<SavedPosition>::missing();
    if (f.status == Status::Unreadable)
        return Result<SavedPosition>::unreadable(
            QCoreApplication::translate("tarvu::PositionFile",
                                        "ファイル「%1」を読み込めませんでした。\n（%2）")
                .arg(fileName, f.error));
    return parsePositionText(f.value.text, fileName);
}

Result<SavedPosition> parsePositionText(const QString& text, const QString& fileName) {
    bool ended = false;
    // Captures ended by reference and so sees its value at the moment of the call. For the text
    // "5,12" the first tile type is absent, and the message about tile types gives way to the one
    // about a file that stops early.
    auto damaged = [&](QString what) {
        if (ended)
            what = QCoreApplication::translate("tarvu::PositionFile",
                                               "ファイルが途中で終わっています");
        return Result<SavedPosition>::unreadable(
            QCoreApplication::translate("tarvu::PositionFile",
                                        "ファイル「%1」が壊れているため、回復できません。\n（%2）")
                .arg(fileName, what));
    };
    // The upper bound is the largest int16, so the narrowing cast of the move count below cannot
    // change the value.
    constexpr long long kMaxCount = std::numeric_limits<std::int16_t>::max();
    FieldReader r(text);
    SavedPosition p;
    const auto stage = numberIn(r, 1, kStageCount, &ended);
    if (!stage)
        return damaged(
            QCoreApplication::translate("tarvu::PositionFile", "面番号が 1～%1 ではありません")
                .arg(kStageCount));
    p.stage = int(*stage);
    const auto moveCount = numberIn(r, 0, kMaxCount, &ended);
    if (!moveCount)
        return damaged(
            QCoreApplication::translate("tarvu::PositionFile", "手数が 0～32767 ではありません"));
    p.moveCount = std::int16_t(*moveCount);
    for (std::int16_t& t : p.types) {
        const auto type = numberIn(r, 0, kTileTypeCount - 1, &ended);
        if (!type)
            return damaged(QCoreApplication::translate("tarvu::PositionFile",
                                                       "タイルの種類が 0～12 ではありません"));
        t = std::int16_t(*type);
    }
    const auto cur = numberIn(r, 0, kOutside, &ended);
    if (!cur)
        return damaged(QCoreApplication::translate("tarvu::PositionFile",
                                                   "キャラクターの位置が 0～16 ではありません"));
    p.characterCell = std::int16_t(*cur);
    // The kOutside test must come first, because that value is one past the last cell and would
    // index beyond the types.
    if (p.characterCell != kOutside && p.types[std::size_t(p.characterCell)] == kEmpty)
        return damaged(
            QCoreApplication::translate("tarvu::PositionFile", "キャラクターが空きマスにいます"));
    const auto log = r.next();
    // The log is not read through numberIn, so the flag is set by hand here; damaged then supplies
    // the text in place of the empty string.
    if (!log) {
        ended = true;
        return damaged(QString());
    }
    if (!MoveLog::isMoveSequence(log->text))
        return damaged(QCoreApplication::translate("tarvu::PositionFile",
                                                   "手順に U, D, L, R 以外の文字があります"));
    if (log->text.size() > MoveLog::kMaxLetters)
        return damaged(QCoreApplication::translate("tarvu::PositionFile", "手順が長すぎます"));
    p.log = MoveLog(log->text);
    // Reached only when every check has passed, so no caller gets a half-filled position. Whatever
    // follows the log is not looked at.
    return Result<SavedPosition>::done(p);
}

Result<void> writePositionFile(const QString& path, const SavedPosition& p) {
    // The 1024 covers everything besides the letters: 19 numbers with their commas, the quotes and
    // two line ends, which together stay below 200 characters.
    static_assert(MoveLog::kMaxLetters + 1024 <= kMoveFileLimit,
                  "a position holding the longest log must read back");
    Result<void> w = writeTextFileAtomic(path, formatPosition(p), kMoveFileLimit);
    // Only the text is replaced, with the earlier error set inside it; the status of the failed
    // write passes through.
    if (!w.ok())
        w.error =
            QCoreApplication::translate(
                "tarvu::PositionFile", "現在の状態をファイル「%1」に記録できませんでした。\n（%2）")
                .arg(shownPath(path), w.error);
    return w;
}

} // namespace tarvu
