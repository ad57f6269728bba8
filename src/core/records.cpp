// SPDX-License-Identifier: MIT
#include "core/records.h"

using namespace Qt::StringLiterals;

namespace tarvu {

int RecordTable::firstStageWithoutRecord() const {
    for (int n = 1; n <= kStageCount; ++n)
        if (!(*this)[n].hasRecord())
            return n;
    return 1;
}

Verdict judge(const RecordEntry& best, std::int16_t moves) {
    if (best.moves != 0 && moves >= best.moves)
        return moves == best.moves ? Verdict::Tie : Verdict::Worse;
    return Verdict::NewRecord;
}

QString recordDateText(const QDateTime& now) {
    // Year/month/day as the game's home platform writes its short date, whatever the locale, so
    // that records made under any locale read alike beside the older ones.
    return now.date().toString(QStringLiteral("yyyy/MM/dd"));
}

QString recordTimeText(const QDateTime& now) {
    // Hours and minutes on the 24-hour clock, whatever the locale, as the older records have them.
    return now.time().toString(u"hh:mm"_s);
}

RecordEntry makeRecord(const QDateTime& now, std::int16_t moves, const QString& playerName) {
    RecordEntry e;
    e.date = recordDateText(now);
    e.time = recordTimeText(now);
    e.moves = moves;
    e.name = cappedText(playerName);
    return e;
}

QString cappedText(const QString& text) {
    if (text.size() <= kMaxNameLength)
        return text;
    qsizetype n = kMaxNameLength;
    if (text.at(n - 1).isHighSurrogate() && text.at(n).isLowSurrogate())
        --n;
    return text.left(n);
}

} // namespace tarvu
