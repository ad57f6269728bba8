// SPDX-License-Identifier: MIT
#include "ui/uilanguage.h"

#include "ui/qttranslation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace tarvu {

namespace {

UiLanguage installedLanguage = UiLanguage::Japanese;
QTranslator* gameTranslator = nullptr;

} // namespace

UiLanguage uiLanguageFor(const QStringList& uiLanguages) {
    const QString first = uiLanguages.value(0);
    if (first.isEmpty() || first == u"C" || first == u"POSIX" || first == u"ja" ||
        first.startsWith(u"ja-") || first.startsWith(u"ja_"))
        return UiLanguage::Japanese;
    return UiLanguage::English;
}

UiLanguage systemUiLanguage() {
    return uiLanguageFor(QLocale::system().uiLanguages());
}

bool installTranslations(UiLanguage language) {
    if (gameTranslator) {
        QCoreApplication::removeTranslator(gameTranslator);
        delete gameTranslator;
        gameTranslator = nullptr;
    }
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
    return installQtTranslation(language) && loaded;
}

UiLanguage uiLanguage() {
    return installedLanguage;
}

} // namespace tarvu
