// SPDX-License-Identifier: MIT
#include "ui/uilanguage.h"

#include <QLocale>

namespace tarvu {

bool japaneseUi(const QStringList& uiLanguages, bool cLocale) {
    if (cLocale || uiLanguages.isEmpty())
        return true;
    const QString first = uiLanguages.first().toLower();
    if (first == u"c" || first == u"posix")
        return true;
    // "ja", "ja-JP", "ja_JP.UTF-8", but not a language whose code merely begins with the letters.
    return first == u"ja" || first.startsWith(u"ja-") || first.startsWith(u"ja_");
}

bool japaneseUi() {
    const QLocale system = QLocale::system();
    return japaneseUi(system.uiLanguages(), system.language() == QLocale::C);
}

} // namespace tarvu
