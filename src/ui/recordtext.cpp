// SPDX-License-Identifier: MIT
#include "ui/recordtext.h"

#include <QCoreApplication>

namespace tarvu {

// The texts keep the translation context they have always had, so that the catalogue's entries
// stay where translators know them.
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
