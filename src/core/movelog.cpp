// SPDX-License-Identifier: MIT
#include "core/movelog.h"

namespace tarvu {

// Keeps the moves as a string used like a stack: record() drops the last letter when its opposite
// comes and appends otherwise, so U, L, R leaves U. record() does not check the length itself, so
// canRecord() has to be asked first. An index given to at() must lie below size().
Direction MoveLog::at(qsizetype i) const {
    return directionOfLetter(m_letters.at(i)).value_or(Direction::Up);
}

bool MoveLog::canRecord(Direction d) const {
    const QChar letter = QLatin1Char(letterOf(d));
    return m_letters.size() < kMaxLetters ||
           (!m_letters.isEmpty() && isOppositePair(m_letters.back(), letter));
}

void MoveLog::record(Direction d) {
    const QChar letter = QLatin1Char(letterOf(d));
    if (!m_letters.isEmpty() && isOppositePair(m_letters.back(), letter))
        m_letters.chop(1);
    else
        m_letters.append(letter);
}

bool MoveLog::isOppositePair(QChar a, QChar b) {
    const char16_t x = a.unicode(), y = b.unicode();
    return (x == u'U' && y == u'D') || (x == u'D' && y == u'U') || (x == u'L' && y == u'R') ||
           (x == u'R' && y == u'L');
}

bool MoveLog::isMoveSequence(const QString& s) {
    for (QChar c : s) {
        if (!directionOfLetter(c))
            return false;
    }
    return true;
}

} // namespace tarvu
