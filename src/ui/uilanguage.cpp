// SPDX-License-Identifier: MIT
#include "ui/uilanguage.h"

#include "ui/qttranslation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace tarvu {

// Picks Japanese or English from the desktop's language list and swaps the translators to match.
// The first entry alone decides: "en-US" followed by "ja-JP" gives English, while an empty list or
// the C locale gives Japanese. The current language and the game's translator are held in two
// file-level variables, which installTranslations replaces on a change.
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

namespace {

UiLanguage installedLanguage = UiLanguage::Japanese;
QTranslator* gameTranslator = nullptr;

} // namespace

UiLanguage systemUiLanguage() {
    return japaneseUi() ? UiLanguage::Japanese : UiLanguage::English;
}

bool installTranslations(UiLanguage language) {
    if (gameTranslator) {
        QCoreApplication::removeTranslator(gameTranslator);
        delete gameTranslator;
        gameTranslator = nullptr;
    }
    // Set before anything is loaded, so uiLanguage() answers English even when the catalogue then
    // fails to load.
    installedLanguage = language;
    bool loaded = true;
    if (language == UiLanguage::English) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        // The catalogue is compiled into the program's resources.
        if (translator->load(QStringLiteral(":/i18n/tarvu_en.qm"))) {
            QCoreApplication::installTranslator(translator);
            gameTranslator = translator;
        } else {
            delete translator;
            loaded = false;
        }
    }
    // The Qt call stands first so that it runs even after the game's catalogue has failed; with
    // the operands swapped, && would skip it.
    return installQtTranslation(language) && loaded;
}

UiLanguage uiLanguage() {
    return installedLanguage;
}

} // namespace tarvu
