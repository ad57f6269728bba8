// SPDX-License-Identifier: MIT
#include "ui/fonts.h"

#include <QFont>
#include <QStringList>

namespace tarvu {

QFont gothicFont(const QString& family, qreal points, bool bold) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void installFontSubstitutions() {
    QFont::insertSubstitutions(
        kProportionalGothic, {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                              QStringLiteral("IPA Pゴシック"), QStringLiteral("VL PGothic"),
                              QStringLiteral("TakaoPGothic"), QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(
        kFixedGothic, {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                       QStringLiteral("IPAゴシック"), QStringLiteral("VL Gothic"),
                       QStringLiteral("TakaoGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
}

} // namespace tarvu
