// SPDX-License-Identifier: MIT
#pragma once
// The two Japanese Gothic faces the forms name, and their fonts.
#include <QFont>
#include <QString>

namespace tarvu {

inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック"); // proportional
inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");    // fixed pitch

// A form's font: a named face at a point size, bold unless told otherwise.
QFont formFont(const QString& family, qreal points, bool bold = true);
inline QFont pGothic(qreal points, bool bold = true) {
    return formFont(kPGothic, points, bold);
}

// The forms name the two Japanese Gothic system faces; map them to the installed Japanese faces
// so Japanese text never renders as boxes and the fixed-pitch face stays fixed-pitch.
void installFontSubstitutions();

} // namespace tarvu
