// SPDX-License-Identifier: MIT
#include "ui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

bool isCLocaleName(const QString& name) {
    // As gettext reads it: "C" and "POSIX", alone or with a codeset or modifier ("C.UTF-8",
    // "C.utf8", "C@euro"), and no name at all, which leaves a program in the C locale.
    if (name.isEmpty() || name == u"C" || name == u"POSIX")
        return true;
    return name.startsWith(u"C.") || name.startsWith(u"C@") || name.startsWith(u"POSIX.") ||
           name.startsWith(u"POSIX@");
}

QString messagesLocaleName() {
    // The first of these that is set and not empty decides the language of messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

bool japaneseUi() {
    const QLocale system = QLocale::system();
    // Qt takes a C locale with a codeset ("C.UTF-8") for American English once LANGUAGE is set,
    // so the locale's own name is asked too.
    return japaneseUi(system.uiLanguages(),
                      system.language() == QLocale::C || isCLocaleName(messagesLocaleName()));
}

namespace {

UiLanguage installedLanguage = UiLanguage::Japanese;
QTranslator* gameTranslator = nullptr;
QTranslator* qtTranslator = nullptr;

} // namespace

UiLanguage systemUiLanguage() {
    return japaneseUi() ? UiLanguage::Japanese : UiLanguage::English;
}

bool installQtTranslation(UiLanguage language) {
    if (qtTranslator) {
        QCoreApplication::removeTranslator(qtTranslator);
        delete qtTranslator;
        qtTranslator = nullptr;
    }
    // Qt's texts are written in English, and its English catalogue adds nothing they need
    // (Debian's holds no text at all): English loads none, which spares a file at every start.
    if (language == UiLanguage::English)
        return true;
    const QString name = QStringLiteral("qtbase_ja");
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The system's Qt translations, or a "translations" folder beside a deployed program.
    if (translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        translator->load(name, QCoreApplication::applicationDirPath() +
                                   QStringLiteral("/translations"))) {
        QCoreApplication::installTranslator(translator);
        qtTranslator = translator;
        return true;
    }
    delete translator;
    return false;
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
