// SPDX-License-Identifier: MIT
#include "core/folderlock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace tarvu {

#ifndef Q_OS_UNIX
struct FolderLock::Fallback {
    explicit Fallback(const QString& path) : lock(path) { lock.setStaleLockTime(0); }
    QLockFile lock;
};
#endif

FolderLock::FolderLock(QString lockFile) : m_path(std::move(lockFile)) {}

FolderLock::~FolderLock() {
    release();
}

#ifdef Q_OS_UNIX

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Who holds the lock, for a person who finds the file.
QByteArray ownerNote() {
    return QStringLiteral("pid %1\nhost %2\nsince %3\n")
        .arg(QString::number(::getpid()), QSysInfo::machineHostName(),
             QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
        .toUtf8();
}

} // namespace

FolderLock::Result FolderLock::tryLock() {
    m_problem.clear();
    if (m_fd >= 0)
        return Result::Locked;
    const QByteArray path = QFile::encodeName(m_path);
    // The file can be removed by the copy that lets it go between our open and our lock: then the
    // lock is on a file nobody else will open, and the open starts again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Never through a link, and never blocking on a pipe someone put there.
        const int fd =
            ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) {
            const int error = errno;
            if (error == EROFS || error == EACCES || error == EPERM || error == ENOENT ||
                error == ENOTDIR)
                return Result::NotPossible;
            m_problem = error == ELOOP ? QCoreApplication::translate("tarvu::FolderLock",
                                                                     "リンクになっています")
                                       : systemReason(error);
            if (error == EISDIR)
                m_problem =
                    QCoreApplication::translate("tarvu::FolderLock", "フォルダになっています");
            return Result::Unusable;
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            m_problem =
                QCoreApplication::translate("tarvu::FolderLock", "通常のファイルではありません");
            return Result::Unusable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Result::HeldByAnother;
            m_problem = QCoreApplication::translate(
                            "tarvu::FolderLock", "このファイルシステムではロックを使えません（%1）")
                            .arg(systemReason(error));
            return Result::Unusable;
        }
        struct stat named {};
        if (::lstat(path.constData(), &named) != 0 || named.st_ino != held.st_ino ||
            named.st_dev != held.st_dev) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        // Only information: a note that cannot be written changes nothing.
        const QByteArray note = ownerNote();
        if (::ftruncate(fd, 0) == 0)
            (void)!::pwrite(fd, note.constData(), size_t(note.size()), 0);
        return Result::Locked;
    }
    m_problem = QCoreApplication::translate("tarvu::FolderLock",
                                            "ロックファイルが次々に置き換えられています");
    return Result::Unusable;
}

void FolderLock::release() {
    if (m_fd < 0)
        return;
    // Removed while still held, so that no other copy can have locked this file meanwhile.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

#else

FolderLock::Result FolderLock::tryLock() {
    m_problem.clear();
    if (!m_fallback)
        m_fallback = std::make_unique<Fallback>(m_path);
    if (m_fallback->lock.tryLock(0))
        return Result::Locked;
    return m_fallback->lock.error() == QLockFile::LockFailedError ? Result::HeldByAnother
                                                                  : Result::NotPossible;
}

void FolderLock::release() {
    m_fallback.reset();
}

#endif

} // namespace tarvu
