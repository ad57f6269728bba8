#include "records/module1.h"

#include <algorithm>
#include <limits>

namespace tarvu {

QString Module1::fieldGet(const QString& s) {
    if (!s.isEmpty()) {
        fieldSrc = s;
        fieldPos = 1;
    }
    constexpr std::int16_t kMaxPos = std::numeric_limits<std::int16_t>::max();
    if (fieldPos < 1)
        fieldPos = 1;
    // fieldPos is 16 bits wide: characters beyond its reach count as past the end.
    const qsizetype len = std::min<qsizetype>(fieldSrc.size(), kMaxPos - 1);
    QString result;
    while (fieldPos <= len && fieldSrc.at(fieldPos - 1) != u',') {
        result += fieldSrc.at(fieldPos - 1);
        ++fieldPos;
    }
    if (fieldPos < kMaxPos)
        ++fieldPos; // over the comma, or past the end
    return result;
}

Module1& module1() {
    static Module1 m;
    return m;
}

QString fieldGet(const QString& s) {
    return module1().fieldGet(s);
}

} // namespace tarvu
