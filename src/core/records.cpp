// SPDX-License-Identifier: MIT
#include "core/records.h"

#include <QCoreApplication>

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

QString verdictMessage(Verdict v) {
    switch (v) {
    case Verdict::NewRecord:
        return QCoreApplication::translate("tarvu::Records", "新しい記録です。おめでとう！");
    case Verdict::Tie:
        return QCoreApplication::translate("tarvu::Records", "惜しい！ タイ記録です。");
    case Verdict::Worse:
        break;
    }
    return QCoreApplication::translate("tarvu::Records", "よくがんばりました。");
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

QString recordCountText(int moves) {
    return QCoreApplication::translate("tarvu::Records", "%1手").arg(moves);
}

RecordLines recordLines(const RecordEntry& e) {
    if (!e.hasRecord())
        return {QCoreApplication::translate("tarvu::Records", "記録なし"), {}, {}, {}};
    return {e.date, e.time, recordCountText(e.moves), e.name};
}

QString stageListHeader() {
    return QCoreApplication::translate("tarvu::Records", "面番号         記  録");
}

QString stageListLine(int stage, const RecordEntry& e, bool hasSolutionFile) {
    // Right-aligned columns of four and five characters. Stage numbers (1 to 100) and recorded
    // counts (1 to 32767, the readers drop the others) always fit.
    const QString number = QString::number(stage).rightJustified(4);
    if (!e.hasRecord())
        return number + QCoreApplication::translate("tarvu::Records", "       記録なし");
    const QString count = QString::number(e.moves).rightJustified(5);
    return number + count + (hasSolutionFile ? u'*' : u' ') + u' ' + e.date + QStringLiteral("  ") +
           e.time + QStringLiteral("  ") + e.name;
}

} // namespace tarvu
