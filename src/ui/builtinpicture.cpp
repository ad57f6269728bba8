// SPDX-License-Identifier: MIT
#include "ui/builtinpicture.h"

#include <QList>
#include <QResource>
#include <QtEndian>

#include <cstring>

namespace tarvu {

namespace {

// The stored form the build writes for every PNG of the resources (tools/art/pixels.py): "TPIX",
// the width, height and palette length as 16 bits little-endian and a 16-bit zero, the palette
// as 32-bit ARGB, then one palette index a pixel, row by row.
constexpr qsizetype kHeaderBytes = 12;

QImage fromStoredForm(const QByteArray& data) {
    if (data.size() < kHeaderBytes || !data.startsWith("TPIX"))
        return {};
    const char* bytes = data.constData();
    const int width = qFromLittleEndian<quint16>(bytes + 4);
    const int height = qFromLittleEndian<quint16>(bytes + 6);
    const int colours = qFromLittleEndian<quint16>(bytes + 8);
    const qsizetype pixelsAt = kHeaderBytes + 4 * qsizetype(colours);
    if (width == 0 || height == 0 || colours == 0 || colours > 256 ||
        data.size() != pixelsAt + qsizetype(width) * height)
        return {};
    QList<QRgb> palette(colours);
    for (int i = 0; i < colours; ++i)
        palette[i] = qFromLittleEndian<quint32>(bytes + kHeaderBytes + 4 * qsizetype(i));
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(palette);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), bytes + pixelsAt + qsizetype(y) * width, std::size_t(width));
    return image;
}

} // namespace

QImage builtInImage(const QString& resource) {
    // ":/bitmap/background.png" is stored as ":/pixels/bitmap/background.tpix".
    if (!resource.startsWith(u":/") || !resource.endsWith(u".png"))
        return {};
    const QResource stored(QStringLiteral(":/pixels/") + resource.sliced(2).chopped(4) +
                           QStringLiteral(".tpix"));
    return stored.isValid() ? fromStoredForm(stored.uncompressedData()) : QImage();
}

QPixmap builtInPixmap(const QString& resource) {
    return QPixmap::fromImage(builtInImage(resource));
}

} // namespace tarvu
