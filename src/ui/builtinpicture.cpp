// SPDX-License-Identifier: MIT
#include "ui/builtinpicture.h"

#include <QImageReader>

namespace tarvu {

QImage builtInImage(const QString& resource) {
    QImageReader reader(resource, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap builtInPixmap(const QString& resource) {
    return QPixmap::fromImage(builtInImage(resource));
}

} // namespace tarvu
