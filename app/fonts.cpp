/*
 * Registers substitutes for the two Japanese face names the forms ask for. Qt tries each list in
 * its order when the named face is missing, and main runs this before any window exists.
 */
#include "app/fonts.h"

#include <QFont>
#include <QStringList>

namespace tarvu {

void installFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                                QStringLiteral("IPA Pゴシック"), QStringLiteral("VL PGothic"),
                                QStringLiteral("TakaoPGothic"),
                                QStringLiteral("Noto Sans CJK JP")});
    // This list has its own fixed-pitch faces, such as IPAGothic rather than IPAPGothic.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                               {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                                QStringLiteral("IPAゴシック"), QStringLiteral("VL Gothic"),
                                QStringLiteral("TakaoGothic"),
                                QStringLiteral("Noto Sans Mono CJK JP")});
}

} // namespace tarvu
