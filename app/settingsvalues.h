#pragma once
// How the settings store's texts become numbers and back: the window position in 1/1440 inch
// and the warning-sound switch.
#include <QString>

namespace tarvu {

inline constexpr double kTwipsPerInch = 1440.0;

// The decimal number at the start of a text (blanks before it skipped, an optional sign, digits,
// a fraction and an exponent), or 0 when the text does not start with one.
double leadingNumber(const QString& text);

// Rounds to the nearest integer, halves to even, kept within the int range.
int roundToInt(double value);

// The farthest a stored window position may put the window, in pixels either way: far beyond any
// screen, yet small enough that no geometry worked out from it can overflow.
inline constexpr int kMaxWindowCoordinate = 1'000'000;

// A stored position in 1/1440 inch to whole pixels on a display of the given dots per inch,
// worked out in floating point and clamped to kMaxWindowCoordinate either way.
int twipsToPixels(double twips, double dpi);
// A pixel position to the stored text: a whole number of 1/1440 inch, no blank, no point.
QString pixelsToTwipsText(int pixels, double dpi);

} // namespace tarvu
