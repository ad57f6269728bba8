/*
 * Keeps a move log reduced by comparing each new letter with the last one only.
 */
#include "board/movelog.h"

namespace tarvu {

bool isOppositePair(QChar a, QChar b) {
    const char16_t x = a.unicode(), y = b.unicode();
    return (x == u'U' && y == u'D') || (x == u'D' && y == u'U') || (x == u'L' && y == u'R') ||
           (x == u'R' && y == u'L');
}

void tejunHenshuu(QString& tejun, QChar m) {
    if (tejun.isEmpty()) {
        tejun = QString(m);
        return;
    }
    // From UR, L gives U, while U gives URU.
    if (isOppositePair(tejun.back(), m))
        tejun.chop(1);
    else
        tejun.append(m);
}

bool isMoveSequence(const QString& s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u != u'U' && u != u'D' && u != u'L' && u != u'R')
            return false;
    }
    // Empty text passes too, as a log without moves.
    return true;
}

} // namespace tarvu
