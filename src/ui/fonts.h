// SPDX-License-Identifier: MIT
#pragma once
// The two Japanese Gothic faces the windows are drawn in, and their fonts.
#include <QFont>
#include <QString>

namespace tarvu {

inline const QString kProportionalGothic = QStringLiteral("ＭＳ Ｐゴシック"); // proportional
inline const QString kFixedGothic = QStringLiteral("ＭＳ ゴシック");          // fixed pitch

// One of the two faces at a point size, bold unless told otherwise.
QFont gothicFont(const QString& family, qreal points, bool bold = true);
inline QFont proportionalGothic(qreal points, bool bold = true) {
    return gothicFont(kProportionalGothic, points, bold);
}

// The windows name the two Japanese Gothic system faces; map them to the installed Japanese faces
// so Japanese text never renders as boxes and the fixed-pitch face stays fixed-pitch.
void installFontSubstitutions();

} // namespace tarvu
