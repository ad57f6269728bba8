// SPDX-License-Identifier: MIT
#pragma once
// The two Japanese Gothic faces the windows are drawn in, and their fonts.
#include <QFont>
#include <QString>

namespace tarvu {

inline const QString kProportionalGothic = QStringLiteral("ＭＳ Ｐゴシック"); // proportional
inline const QString kFixedGothic = QStringLiteral("ＭＳ ゴシック");          // fixed pitch

// The installed face that stands for one of the two: the face itself where it is installed (on
// Windows), else the first installed of its substitutes, else the name as it is. A font that
// names a face the system lacks costs Qt, for every font and script, a search through the
// localized names of every installed font and a fontconfig sort of them all, before it tries the
// substitutes; naming the installed face draws the same glyphs without either.
QString gothicFamily(const QString& face);

// One of the two faces at a point size, bold unless told otherwise.
QFont gothicFont(const QString& family, qreal points, bool bold = true);
inline QFont proportionalGothic(qreal points, bool bold = true) {
    return gothicFont(kProportionalGothic, points, bold);
}

// The windows name the two Japanese Gothic system faces; map them to the installed Japanese faces
// so Japanese text never renders as boxes and the fixed-pitch face stays fixed-pitch.
void installFontSubstitutions();

} // namespace tarvu
