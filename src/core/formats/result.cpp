// SPDX-License-Identifier: MIT
#include "core/formats/result.h"

#include <QCoreApplication>
#include <QDir>

namespace tarvu {

// Builds the shared wording for file messages: a path with native separators, and a write failure
// as one sentence.
QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString writeFailedMessage(const QString& fileName, const QString& detail, const QString& kind) {
    QString m =
        QCoreApplication::translate("tarvu::Result", "%1ファイル「%2」に書き込めませんでした。")
            .arg(kind, fileName);
    // An empty detail adds no line break after the sentence.
    if (!detail.isEmpty())
        m += u'\n' + detail;
    return m;
}

} // namespace tarvu
