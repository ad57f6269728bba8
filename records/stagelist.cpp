/*
 * Pads numbers on the left and cuts them to a fixed width from the right, so the later columns
 * line up.
 */
#include "records/stagelist.h"

namespace tarvu {

QString stageListHeader() {
    return QStringLiteral("面番号         記  録");
}

QString stageListLine(int n, const KirokuEntry& e, bool solutionFileExists) {
    // Stage 7 gives "   7" and stage 100 gives " 100".
    const QString stage = (QStringLiteral("   ") + QString::number(n)).right(4);
    if (!e.hasRecord())
        return stage + QStringLiteral("       記録なし");
    const QString count = (QStringLiteral("    ") + QString::number(e.tekazu)).right(5);
    return stage + count + (solutionFileExists ? u'*' : u' ') + u' ' + e.date +
           QStringLiteral("  ") + e.time + QStringLiteral("  ") + e.name;
}

} // namespace tarvu
