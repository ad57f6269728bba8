// SPDX-License-Identifier: MIT
#include "ui/characterpicture.h"

#include "core/formats/textio.h"
#include "ui/builtinpicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <climits>

namespace tarvu {

QPixmap builtInCharacter() {
    return builtInPixmap(QStringLiteral(":/icon/101.png"));
}

bool namesExistingFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString characterFileProblem(const QString& path) {
    // A folder in the picture's place is treated like a file that is not there: neither is a
    // problem to report here.
    if (path.isEmpty() || QFileInfo(path).isDir())
        return {};
    const Result<void> readable = checkReadable(path, kPictureFileLimit);
    if (readable.status == Status::Unreadable)
        return readable.error;
    // A file the player may not read is said as well: the game would otherwise show its own
    // character without a word about the one the player chose.
    if (readable.ok()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return f.errorString();
    }
    return {};
}

QString characterFileMessage(const QString& path, const QString& problem) {
    return QCoreApplication::translate("tarvu::CharacterPicture",
                                       "キャラクタのファイル「%1」を使えません。\n（%2）")
        .arg(QDir::toNativeSeparators(path), problem);
}

namespace {

quint16 le16(const QByteArray& b, qsizetype at) {
    return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8);
}
quint32 le32(const QByteArray& b, qsizetype at) {
    return quint32(le16(b, at)) | quint32(le16(b, at + 2)) << 16;
}
quint32 be32(const QByteArray& b, qsizetype at) {
    return quint32(uchar(b[at])) << 24 | quint32(uchar(b[at + 1])) << 16 |
           quint32(uchar(b[at + 2])) << 8 | quint32(uchar(b[at + 3]));
}

bool fitsCell(const QSize& s) {
    return s.width() <= kCharacterPicturePx && s.height() <= kCharacterPicturePx;
}

// Whether `candidate` is a better pick than `best`: the largest size that fits the cell, or else
// the smallest one, to be scaled down.
bool betterPick(const QSize& candidate, const QSize& best) {
    if (!best.isValid())
        return true;
    const qint64 area = qint64(candidate.width()) * candidate.height();
    const qint64 bestArea = qint64(best.width()) * best.height();
    if (fitsCell(candidate) != fitsCell(best))
        return fitsCell(candidate);
    return fitsCell(candidate) ? area > bestArea : area < bestArea;
}

QString tooLargeProblem(const QSize& size) {
    return QCoreApplication::translate(
               "tarvu::CharacterPicture",
               "絵が大きすぎます（%1 × %2 ピクセル。上限は %3 × %3 ピクセルです）")
        .arg(QString::number(size.width()), QString::number(size.height()),
             QString::number(kMaxPictureSide));
}

bool withinSides(const QSize& s) {
    return s.width() <= kMaxPictureSide && s.height() <= kMaxPictureSide;
}

// Decodes with the decoder's memory held to the limit; Qt's limit is global, so it is put back.
QImage decodeBounded(const QByteArray& bytes, const QByteArray& format) {
    const int before = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(kPictureAllocationLimitMb);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    QImage img;
    const QSize size = reader.size();
    if (!size.isValid() || withinSides(size))
        img = reader.read();
    QImageReader::setAllocationLimit(before);
    return img;
}

struct IconPick {
    bool isIcon = false;
    QByteArray single; // the picked image alone, as a one-entry icon file
    QSize size;        // its real size, from its own header
};

// An icon (or cursor) file: the image to use, picked from the directory without decoding any.
IconPick pickFromIconDirectory(const QByteArray& bytes) {
    IconPick pick;
    if (bytes.size() < 6 || le16(bytes, 0) != 0 || (le16(bytes, 2) != 1 && le16(bytes, 2) != 2))
        return pick;
    pick.isIcon = true;
    const int count = qMin(int(le16(bytes, 4)), kMaxIconEntries);
    QSize best;
    qsizetype bestEntry = -1;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + 16 * qsizetype(i);
        if (at + 16 > bytes.size())
            break;
        const int w = uchar(bytes[at]) == 0 ? 256 : uchar(bytes[at]);
        const int h = uchar(bytes[at + 1]) == 0 ? 256 : uchar(bytes[at + 1]);
        const quint32 length = le32(bytes, at + 8);
        const quint32 offset = le32(bytes, at + 12);
        if (length == 0 || offset >= quint64(bytes.size()) ||
            quint64(offset) + length > quint64(bytes.size()))
            continue;
        if (betterPick({w, h}, best)) {
            best = {w, h};
            bestEntry = at;
        }
    }
    if (bestEntry < 0)
        return pick;
    const quint32 length = le32(bytes, bestEntry + 8);
    const quint32 offset = le32(bytes, bestEntry + 12);
    const QByteArray image = bytes.mid(offset, length);
    // The directory's sizes can lie: the image's own header says what decoding it would take.
    if (image.startsWith("\x89PNG\r\n\x1a\n") && image.size() >= 24)
        pick.size = QSize(int(qMin<quint32>(be32(image, 16), INT_MAX)),
                          int(qMin<quint32>(be32(image, 20), INT_MAX)));
    else if (image.size() >= 12) // a bitmap whose height counts its mask too
        pick.size = QSize(qAbs(qint32(le32(image, 4))), qAbs(qint32(le32(image, 8))) / 2);
    QByteArray single = bytes.left(6);
    single[4] = 1;
    single[5] = 0;
    QByteArray entry = bytes.mid(bestEntry, 16);
    const quint32 at = 6 + 16;
    for (int k = 0; k < 4; ++k)
        entry[12 + k] = char((at >> (8 * k)) & 0xff);
    pick.single = single + entry + image;
    return pick;
}

} // namespace

QPixmap loadCharacterPicture(const QString& path, QString* problem) {
    if (problem)
        problem->clear();
    if (path.isEmpty())
        return {};
    const Result<QByteArray> file = readFileBytes(path, kPictureFileLimit);
    if (!file.ok())
        return {};
    const QByteArray& bytes = file.value;
    QImage img;
    if (const IconPick pick = pickFromIconDirectory(bytes); pick.isIcon) {
        if (pick.single.isEmpty())
            return {};
        if (!pick.size.isValid() || !withinSides(pick.size)) {
            if (problem)
                *problem = tooLargeProblem(pick.size);
            return {};
        }
        img = decodeBounded(pick.single, "ico");
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader probe(&buffer);
        probe.setDecideFormatFromContent(true);
        const QSize size = probe.size();
        if (size.isValid() && !withinSides(size)) {
            if (problem)
                *problem = tooLargeProblem(size);
            return {};
        }
        img = decodeBounded(bytes, {});
    }
    if (img.isNull())
        return {};
    if (!withinSides(img.size())) {
        if (problem)
            *problem = tooLargeProblem(img.size());
        return {};
    }
    if (!fitsCell(img.size()))
        img = img.scaled(kCharacterPicturePx, kCharacterPicturePx, Qt::KeepAspectRatio,
                         Qt::SmoothTransformation);
    return QPixmap::fromImage(img);
}

} // namespace tarvu
