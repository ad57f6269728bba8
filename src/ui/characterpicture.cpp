// SPDX-License-Identifier: MIT
#include "ui/characterpicture.h"

#include "core/formats/textio.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace tarvu {

QPixmap builtInCharacter() {
    return QPixmap(QStringLiteral(":/icon/101.png"));
}

bool namesExistingFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString characterFileProblem(const QString& path) {
    // A folder is no file at all, as a file that is gone.
    QString reason;
    if (path.isEmpty() || QFileInfo(path).isDir() ||
        checkReadable(path, kPictureFileLimit, &reason) != ReadStatus::Unreadable)
        return {};
    return reason;
}

QString characterFileMessage(const QString& path, const QString& problem) {
    return QStringLiteral("キャラクタのファイル「%1」を使えません。\n（%2）")
        .arg(QDir::toNativeSeparators(path), problem);
}

QPixmap loadCharacterPicture(const QString& path) {
    if (path.isEmpty() || checkReadable(path, kPictureFileLimit) != ReadStatus::Ok)
        return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // An icon file holds several sizes: take the largest one that fits the cell, or else the
    // smallest one, to be scaled down.
    QImage best;
    const int count = qMax(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage img = reader.read();
        if (img.isNull())
            continue;
        const bool fits = img.width() <= kCharacterPicturePx && img.height() <= kCharacterPicturePx;
        const bool bestFits = !best.isNull() && best.width() <= kCharacterPicturePx &&
                              best.height() <= kCharacterPicturePx;
        const qint64 area = qint64(img.width()) * img.height();
        const qint64 bestArea = qint64(best.width()) * best.height();
        if (best.isNull() || (fits && !bestFits) || (fits && bestFits && area > bestArea) ||
            (!fits && !bestFits && area < bestArea))
            best = img;
    }
    if (best.isNull())
        return {};
    if (best.width() > kCharacterPicturePx || best.height() > kCharacterPicturePx)
        best = best.scaled(kCharacterPicturePx, kCharacterPicturePx, Qt::KeepAspectRatio,
                           Qt::SmoothTransformation);
    return QPixmap::fromImage(best);
}

} // namespace tarvu
