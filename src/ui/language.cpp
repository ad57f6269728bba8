// SPDX-License-Identifier: MIT
#include "ui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#ifdef Q_OS_WIN
#include <windows.h>

#include <vector>
#endif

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

#ifdef Q_OS_WIN
namespace {

// The user's display languages, best first, as Windows lists them ("ja-JP", "en-US"). Qt's own
// list puts the locale LANG names, or that of the regional formats, before them.
QStringList windowsDisplayLanguages() {
    ULONG count = 0;
    ULONG size = 0;
    if (!::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0)
        return {};
    std::vector<wchar_t> names(size);
    if (!::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size))
        return {};
    // Each name ends in a null character, and the list in one more.
    return QString::fromWCharArray(names.data(), int(size)).split(QChar(0), Qt::SkipEmptyParts);
}

} // namespace
#endif

bool japaneseUi() {
#ifdef Q_OS_WIN
    // Windows has no C locale, and LANGUAGE, LC_ALL and LANG mean nothing to it: they are
    // usually not set at all, which would read as the C locale and give every player Japanese.
    // The user's display languages (Settings, Time & Language) decide.
    return japaneseUi(windowsDisplayLanguages(), false);
#else
    const QLocale system = QLocale::system();
    // Qt takes a C locale with a codeset ("C.UTF-8") for American English once LANGUAGE is set,
    // so the locale's own name is asked too.
    return japaneseUi(system.uiLanguages(),
                      system.language() == QLocale::C || isCLocaleName(messagesLocaleName()));
#endif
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
