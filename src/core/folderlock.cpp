// SPDX-License-Identifier: MIT
#include "core/folderlock.h"

#include <QCoreApplication>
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

// Who holds the lock, for a person who finds the file, in the layout QLockFile writes and reads:
// process number, program name, host name, machine and boot identity, one a line. The previous
// version locked with QLockFile and takes a file in this layout whose process is gone for a stale
// lock, so after a crash going back a version still starts in this folder. QLockFile compares the
// program name with the running process's executable, so the name is taken from there too.
QByteArray ownerNote() {
    QString program;
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0)
        program = QFile::decodeName(QByteArray(exe, qsizetype(n))).section(u'/', -1);
    else if (QCoreApplication::instance())
        program = QCoreApplication::applicationFilePath().section(u'/', -1);
    return QByteArray::number(qint64(::getpid())) + '\n' + program.toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

QString hardLinkProblem() {
    return QCoreApplication::translate("tarvu::FolderLock",
                                       "ほかのファイルへのハードリンクになっています");
}

// Whether the game may take and write the open lock file: a regular file of the player's own
// with no other name. A hard link could be another of the player's files under the lock's name
// (the records, or a file outside the folder), which the note must never overwrite.
QString heldFileProblem(const struct stat& held) {
    if (!S_ISREG(held.st_mode))
        return QCoreApplication::translate("tarvu::FolderLock", "通常のファイルではありません");
    if (held.st_nlink > 1)
        return hardLinkProblem();
    if (held.st_uid != ::geteuid())
        return QCoreApplication::translate("tarvu::FolderLock", "ほかのユーザーのものです");
    return {};
}

// Whether the lock file's folder is one the player can write into. A folder the player cannot
// write (a read-only copy of the game) has nothing to guard; a lock file the player cannot open
// in a folder they can write is a fault to tell them about.
bool folderWritable(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : path.left(slash);
    return ::access(folder.constData(), W_OK) == 0;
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
        // Never through a link, never blocking on a pipe someone put there, and never truncated
        // on opening: what is in place is looked at before anything is written to it.
        const int fd =
            ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) {
            const int error = errno;
            if (error == EROFS || error == ENOENT || error == ENOTDIR)
                return Result::NotPossible;
            if ((error == EACCES || error == EPERM) && !folderWritable(path))
                return Result::NotPossible;
            if (error == EACCES || error == EPERM)
                m_problem = QCoreApplication::translate("tarvu::FolderLock",
                                                        "このファイルを開く権限がありません");
            else if (error == ELOOP)
                m_problem =
                    QCoreApplication::translate("tarvu::FolderLock", "リンクになっています");
            else if (error == EISDIR)
                m_problem =
                    QCoreApplication::translate("tarvu::FolderLock", "フォルダになっています");
            else
                m_problem = systemReason(error);
            return Result::Unusable;
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0) {
            m_problem = systemReason(errno);
            ::close(fd);
            return Result::Unusable;
        }
        if (QString problem = heldFileProblem(held); !problem.isEmpty()) {
            ::close(fd);
            m_problem = std::move(problem);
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
        // A link made while the lock was being taken: let it go before a byte is written.
        struct stat now {};
        if (::fstat(fd, &now) != 0 || now.st_nlink != 1) {
            ::close(fd);
            m_problem = hardLinkProblem();
            return Result::Unusable;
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
