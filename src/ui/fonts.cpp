// SPDX-License-Identifier: MIT
#include "ui/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#endif

namespace tarvu {

QString gothicFamily(const QString& face) {
    // The installed faces do not change while the program runs, and the windows ask often.
    static QHash<QString, QString> chosen;
    if (const auto known = chosen.constFind(face); known != chosen.cend())
        return *known;
    const QStringList installed = QFontDatabase::families();
    QString family = face;
    for (const QString& candidate : QStringList{face} + QFont::substitutes(face)) {
        if (installed.contains(candidate, Qt::CaseInsensitive)) {
            family = candidate;
            break;
        }
    }
    chosen.insert(face, family);
    return family;
}

QFont gothicFont(const QString& family, qreal points, bool bold) {
    QFont f(gothicFamily(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void installFontSubstitutions() {
#ifdef Q_OS_WIN
    // A Windows without its Japanese supplemental fonts (an English Windows 10 or 11) has no
    // Japanese Gothic face at all: the IPA Gothic faces shipped in "fonts" beside the program
    // stand in, after the MS faces of a Windows that has them.
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(name));
#endif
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
