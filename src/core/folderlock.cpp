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
#endif
#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>
#endif

namespace tarvu {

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

#elif defined(Q_OS_WIN)

// The same lock as on Linux with Windows' own calls: LockFileEx on a handle that the kernel
// closes, and so unlocks, however the process ends. The handle is opened without following a
// reparse point (a symbolic link or a junction), so a link in the lock file's place is never
// written through.
namespace {

QString systemReason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString reason = n > 0 ? QString::fromWCharArray(text, int(n)).trimmed()
                           : QStringLiteral("error %1").arg(error);
    if (text)
        ::LocalFree(text);
    return reason;
}

QByteArray ownerNote() {
    return QStringLiteral("pid %1\r\nhost %2\r\nsince %3\r\n")
        .arg(QString::number(::GetCurrentProcessId()), QSysInfo::machineHostName(),
             QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
        .toUtf8();
}

// Which file a handle is open on: its volume and its index there.
bool sameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION x{};
    BY_HANDLE_FILE_INFORMATION y{};
    return ::GetFileInformationByHandle(a, &x) && ::GetFileInformationByHandle(b, &y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

// The locked byte lies far beyond anything the note holds, so that the note stays readable.
OVERLAPPED lockedRange() {
    OVERLAPPED o{};
    o.OffsetHigh = 1;
    return o;
}

} // namespace

FolderLock::Result FolderLock::tryLock() {
    m_problem.clear();
    if (m_handle)
        return Result::Locked;
    const std::wstring path = QDir::toNativeSeparators(m_path).toStdWString();
    // A copy that lets the lock go marks the file for removal while it still holds it; until its
    // handle is closed the name can be neither opened nor made again, and the open starts again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                m_problem =
                    QCoreApplication::translate("tarvu::FolderLock", "リンクになっています");
                return Result::Unusable;
            }
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                m_problem =
                    QCoreApplication::translate("tarvu::FolderLock", "フォルダになっています");
                return Result::Unusable;
            }
        }
        const HANDLE h = ::CreateFileW(
            path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES) {
                ::Sleep(1); // a file on its way out
                continue;
            }
            if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
                error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND)
                return Result::NotPossible;
            m_problem = systemReason(error);
            return Result::Unusable;
        }
        BY_HANDLE_FILE_INFORMATION held{};
        if (!::GetFileInformationByHandle(h, &held) ||
            (held.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
            ::GetFileType(h) != FILE_TYPE_DISK) {
            ::CloseHandle(h);
            m_problem =
                QCoreApplication::translate("tarvu::FolderLock", "通常のファイルではありません");
            return Result::Unusable;
        }
        OVERLAPPED range = lockedRange();
        if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                          &range)) {
            const DWORD error = ::GetLastError();
            ::CloseHandle(h);
            if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
                return Result::HeldByAnother;
            m_problem = QCoreApplication::translate(
                            "tarvu::FolderLock", "このファイルシステムではロックを使えません（%1）")
                            .arg(systemReason(error));
            return Result::Unusable;
        }
        // The name must still lead to the locked file: it may have been removed by the copy that
        // let it go, or replaced, between the open and the lock.
        const HANDLE named =
            ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        const bool same = named != INVALID_HANDLE_VALUE && sameFile(h, named);
        if (named != INVALID_HANDLE_VALUE)
            ::CloseHandle(named);
        if (!same) {
            ::CloseHandle(h);
            continue;
        }
        m_handle = h;
        // Only information: a note that cannot be written changes nothing.
        const QByteArray note = ownerNote();
        DWORD written = 0;
        if (::SetFilePointer(h, 0, nullptr, FILE_BEGIN) == 0 && ::SetEndOfFile(h))
            (void)::WriteFile(h, note.constData(), DWORD(note.size()), &written, nullptr);
        return Result::Locked;
    }
    m_problem = QCoreApplication::translate("tarvu::FolderLock",
                                            "ロックファイルが次々に置き換えられています");
    return Result::Unusable;
}

void FolderLock::release() {
    if (!m_handle)
        return;
    // Marked for removal while still held, so that no other copy can have locked this file
    // meanwhile; it goes when the handle is closed.
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    (void)::SetFileInformationByHandle(m_handle, FileDispositionInfo, &disposition,
                                       sizeof disposition);
    ::CloseHandle(m_handle);
    m_handle = nullptr;
}

#endif

} // namespace tarvu
