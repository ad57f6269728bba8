#pragma once

namespace tarvu {
// The forms name the two Japanese Gothic system faces; map them to the installed Japanese faces
// so Japanese text never renders as boxes and the fixed-pitch face stays fixed-pitch.
void installFontSubstitutions();
} // namespace tarvu
