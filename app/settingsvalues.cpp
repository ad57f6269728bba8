/*
 * Turns the texts of stored settings into numbers and pixel positions into texts, keeping no state
 * between calls. Text without a leading number gives 0, and a dpi of zero or less counts as 96.
 * The conversions to int deal with NaN and the range before they cast, because casting a double
 * that int cannot hold is undefined.
 */
#include "app/settingsvalues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvu {

double leadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && text.at(i).unicode() < 128 && text.at(i).isDigit()) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < n && text.at(j).unicode() < 128 && text.at(j).isDigit())
            ++j;
        // In "12e+" no digit follows the sign, so i stays on the e and the result is 12.
        if (j > expStart)
            i = j;
    }
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    // "1e999" has digits but overflows a double, so it gives 0 rather than infinity.
    if (!ok || !std::isfinite(v))
        return 0.0;
    return v;
}

int roundToInt(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    const double r = std::nearbyint(value); // the default rounding mode: halves to even
    if (r <= lo)
        return std::numeric_limits<int>::min();
    if (r >= hi)
        return std::numeric_limits<int>::max();
    return int(r);
}

int twipsToPixels(double twips, double dpi) {
    if (dpi <= 0)
        dpi = 96.0;
    const double pixels = std::nearbyint(twips * dpi / kTwipsPerInch);
    // std::clamp would let a NaN through to the cast.
    if (std::isnan(pixels))
        return 0;
    return int(std::clamp(pixels, -double(kMaxWindowCoordinate), double(kMaxWindowCoordinate)));
}

QString pixelsToTwipsText(int pixels, double dpi) {
    if (dpi <= 0)
        dpi = 96.0;
    // At 96 dpi, 100 pixels give 100 * 1440 / 96 = "1500", which twipsToPixels turns back into
    // 100.
    return QString::number(roundToInt(double(pixels) * kTwipsPerInch / dpi));
}

} // namespace tarvu
