// SPDX-License-Identifier: MIT
#pragma once
// What a real folder can hold under a file's name besides the file itself, made on demand for the
// tests of every reader: a pipe, a folder, a device, links to a device and to nothing, files far
// too large (written out byte by byte, or sparse, as a download that stopped part-way leaves
// one), and a file that may not be read. Each kind carries what a reader must say of it, so that
// every reader is held to the same rules by one table.
#include "support/coretest.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace oddfiles {

struct Kind {
    const char* name;
    // Part of the reason every reader gives for refusing it; empty for the regular file, which
    // every reader takes.
    QString why;
    // Whether the refusal must wait for an unprivileged user: permissions stop no root.
    bool needsUnprivileged = false;
    // Whether only root can make it (a device node of the test's own).
    bool needsDeviceNodes = false;
};

// Every kind this system can have under a file's name. The POSIX ones are left out elsewhere.
inline std::vector<Kind> kinds() {
    std::vector<Kind> all = {
        {"regular file", QString()},
        {"folder", QStringLiteral("通常のファイルではありません")},
        {"too large", QStringLiteral("大きすぎます")},
        {"too large, every byte written", QStringLiteral("大きすぎます")},
    };
#ifdef Q_OS_UNIX
    const std::vector<Kind> posix = {
        {"pipe", QStringLiteral("通常のファイルではありません")},
        {"device", QStringLiteral("通常のファイルではありません"), false, true},
        {"link to a device", QStringLiteral("通常のファイルではありません"), false, true},
        {"link to nothing", QStringLiteral("リンク先")},
        // The system's reason: "Permission denied".
        {"not readable", QStringLiteral("ermission"), true},
    };
    all.insert(all.end(), posix.begin(), posix.end());
#endif
    return all;
}

// Makes the odd thing of `kind` under `path`: `good` is what the reader accepts there, `limit`
// the size past which it refuses a file. Everything made lies beside `path`, in the test's own
// folder. False when this system cannot make it.
inline bool make(const QString& kind, const QString& path, const QByteArray& good, qint64 limit) {
    if (kind == u"regular file")
        return coretest::writeBytes(path, good);
    if (kind == u"folder")
        return QDir().mkdir(path);
    if (kind == u"too large") {
        // Good contents, then a hole up to one byte past the limit: the file claims the size
        // without taking the disk.
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(good) > 0 && f.resize(limit + 1);
    }
    if (kind == u"too large, every byte written") {
        QByteArray bytes = good;
        while (bytes.size() <= limit)
            bytes += good.isEmpty() ? QByteArray(1, ' ') : good;
        return coretest::writeBytes(path, bytes);
    }
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    if (kind == u"pipe")
        return mkfifo(native.constData(), 0600) == 0;
    if (kind == u"device")
        return coretest::makeDeviceNode(path, 5);
    if (kind == u"link to a device")
        return coretest::makeDeviceNode(path + QStringLiteral(".zero"), 5) &&
               QFile::link(path + QStringLiteral(".zero"), path);
    if (kind == u"link to nothing")
        return QFile::link(path + QStringLiteral(".gone"), path);
    if (kind == u"not readable")
        return coretest::writeBytes(path, good) && QFile::setPermissions(path, {});
#endif
    return false;
}

} // namespace oddfiles
