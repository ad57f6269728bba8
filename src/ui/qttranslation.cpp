// SPDX-License-Identifier: MIT
#include "ui/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tarvu {

namespace {
QTranslator* qtTranslator = nullptr;
} // namespace

bool installQtTranslation(UiLanguage language) {
    if (qtTranslator) {
        QCoreApplication::removeTranslator(qtTranslator);
        delete qtTranslator;
        qtTranslator = nullptr;
    }
    // Qt's texts are English already; its English catalogue only sets the plural forms.
    const QString name = language == UiLanguage::Japanese ? QStringLiteral("qtbase_ja")
                                                          : QStringLiteral("qtbase_en");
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
    return language == UiLanguage::English;
}

} // namespace tarvu
