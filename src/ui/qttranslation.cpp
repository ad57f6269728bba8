// SPDX-License-Identifier: MIT
#include "ui/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tarvu {

bool installQtTranslation() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The system's Qt translations, or a "translations" folder beside a deployed program.
    const QString name = QStringLiteral("qtbase_ja");
    if (translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        translator->load(name, QCoreApplication::applicationDirPath() +
                                   QStringLiteral("/translations"))) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

} // namespace tarvu
