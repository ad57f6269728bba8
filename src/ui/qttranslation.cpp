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

} // namespace tarvu
