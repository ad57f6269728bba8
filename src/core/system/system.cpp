// SPDX-License-Identifier: MIT
// The parts of the system layer that are the same on every system.
#include "core/system/system.h"

#include "core/system/internal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace tarvu {

namespace systemlayer {

QString notRegularReason() {
    return QCoreApplication::translate("tarvu::TextIo", "通常のファイルではありません");
}

QString linkReason() {
    return QCoreApplication::translate("tarvu::TextIo", "リンクになっています");
}

Result<void> linkOrOddFileRefusal(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        return Result<void>::writeFailed(linkReason());
    if (info.exists() && !info.isFile())
        return Result<void>::writeFailed(notRegularReason());
    return Result<void>::done();
}

} // namespace systemlayer

namespace {

QString tooLargeReason(qint64 size, qint64 limit) {
    return QCoreApplication::translate("tarvu::TextIo",
                                       "ファイルが大きすぎます（%1 バイト。上限は %2 バイトです）")
        .arg(QString::number(size), QString::number(limit));
}

QString tooLargeToReadReason(qint64 size, qint64 limit) {
    return QCoreApplication::translate(
               "tarvu::TextIo",
               "書き込むと大きすぎて読み込めなくなるため、書き込みません（%1 バイト。"
               "上限は %2 バイトです）")
        .arg(QString::number(size), QString::number(limit));
}

} // namespace

Result<void> checkReadable(const QString& path, qint64 limit) {
    const QFileInfo info(path); // follows links
    if (!info.exists()) {
        if (info.isSymLink())
            return Result<void>::unreadable(
                QCoreApplication::translate("tarvu::TextIo", "リンク先のファイルがありません"));
        return Result<void>::missing();
    }
    if (!info.isFile())
        return Result<void>::unreadable(systemlayer::notRegularReason());
    if (info.size() > limit)
        return Result<void>::unreadable(tooLargeReason(info.size(), limit));
    return Result<void>::done();
}

Result<QByteArray> readFileBytes(const QString& path, qint64 limit) {
    const Result<void> readable = checkReadable(path, limit);
    if (!readable.ok())
        return {readable.status, {}, readable.error};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Result<QByteArray>::unreadable(f.errorString());
    QByteArray bytes = f.read(limit + 1);
    if (f.error() != QFileDevice::NoError)
        return Result<QByteArray>::unreadable(f.errorString());
    if (bytes.size() > limit)
        return Result<QByteArray>::unreadable(tooLargeReason(bytes.size(), limit));
    return Result<QByteArray>::done(std::move(bytes));
}

Result<void> writeFileAtomic(const QString& path, const QByteArray& bytes, qint64 readLimit,
                             QFileDevice::Permissions noLooserThan) {
    if (bytes.size() > readLimit)
        return Result<void>::writeFailed(tooLargeToReadReason(bytes.size(), readLimit));
    if (Result<void> refusal = folderRefusal(QFileInfo(path).absolutePath()); !refusal.ok())
        return refusal;
    if (Result<void> refusal = writeRefusal(path); !refusal.ok())
        return refusal;
    return systemlayer::replaceFile(path, bytes, noLooserThan);
}

QString ownerNameFromAccount(const char* gecos, const char* login) {
    // The comment field is "full name,room,work phone,home phone,other". Accounts made by
    // useradd leave it empty; the login name then says who plays better than no name.
    QString full = gecos ? QString::fromLocal8Bit(gecos).section(u',', 0, 0) : QString();
    if (!full.trimmed().isEmpty())
        return full;
    QString name = login ? QString::fromLocal8Bit(login) : QString();
    if (!name.trimmed().isEmpty())
        return name;
    // The name for an owner the system does not know. It becomes the player's name in the
    // settings and the record files, which read the same in every language, so it is not
    // translated.
    return QStringLiteral("不明");
}

} // namespace tarvu
