// SPDX-License-Identifier: MIT
// The system layer on POSIX systems (Linux): file descriptors, fsync, flock, modes and owners.
#include "core/system/system.h"

#include "core/system/internal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvu {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// ---- Writing a file ----

Result<void> writeRefusal(const QString& path) {
    return systemlayer::linkOrOddFileRefusal(path);
}

Result<void> folderRefusal(const QString& folder) {
    // The name is taken without a trailing separator: with one, lstat would look at what a link
    // names instead of at the link itself.
    const QByteArray name = QFile::encodeName(QDir::cleanPath(folder));
    struct stat st {};
    // When there is no folder to write into, or the game may not write there, every write says so
    // on its own.
    if (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Result<void>::done();
    if (::access(name.constData(), W_OK) != 0)
        return Result<void>::done();
    const uid_t me = ::geteuid();
    struct stat link {};
    const bool foreignLink = ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode) &&
                             link.st_uid != me && link.st_uid != 0;
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (st.st_uid != me || foreignLink)
        return Result<void>::writeFailed(
            QCoreApplication::translate("tarvu::TextIo", "フォルダ「%1」がほかのユーザーのものです")
                .arg(shown));
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return Result<void>::writeFailed(
            QCoreApplication::translate("tarvu::TextIo",
                                        "フォルダ「%1」にほかのユーザーも書き込めます")
                .arg(shown));
    return Result<void>::done();
}

namespace {

mode_t modeOf(QFileDevice::Permissions p) {
    mode_t m = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH},
    };
    for (const auto& [perm, bit] : bits)
        if (p.testFlag(perm))
            m |= bit;
    return m;
}

// Six letters or digits for a temporary file's name, as other writers use. They are drawn from
// the system, so that a forked copy does not draw the same ones.
QByteArray randomSuffix() {
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray s(6, '\0');
    for (char& c : s)
        c = kChars[QRandomGenerator::system()->bounded(int(sizeof kChars - 1))];
    return s;
}

int systemSync(int fd) {
    return ::fsync(fd);
}

std::atomic<SyncCall> activeSync{&systemSync};

int syncToDisk(int fd) {
    return activeSync.load()(fd);
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

Result<void> systemlayer::replaceFile(const QString& path, const QByteArray& bytes,
                                      QFileDevice::Permissions noLooserThan) {
    const QByteArray target = QFile::encodeName(path);
    // The replacement keeps the mode of the file it replaces where that is tighter; the umask
    // applies on top, as for any new file.
    mode_t mode = modeOf(noLooserThan);
    struct stat old {};
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        mode &= old.st_mode & 0666;
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = target + '.' + randomSuffix();
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return Result<void>::writeFailed(systemReason(errno));
    }
    if (fd < 0)
        return Result<void>::writeFailed(systemReason(EEXIST));
    auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.constData());
        return Result<void>::writeFailed(systemReason(error));
    };
    // Every failure of the data on its way to the disk (a full disk, a quota) shows here, before
    // the old file is touched.
    if (!writeAll(fd, bytes) || syncToDisk(fd) != 0)
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    // A link put in the file's place meanwhile is refused too. The rename would replace the link,
    // not what it names, but the player would find their file gone.
    if (Result<void> refusal = writeRefusal(path); !refusal.ok()) {
        ::unlink(temp.constData());
        return refusal;
    }
    if (::rename(temp.constData(), target.constData()) != 0)
        return fail(errno);
    // The new name reaches the disk with the folder. Where flushing the folder fails, the data is
    // on the disk anyway.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        (void)syncToDisk(dir);
        ::close(dir);
    }
    return Result<void>::done();
}

SyncCall replaceSyncCall(SyncCall call) {
    return activeSync.exchange(call ? call : &systemSync);
}

// ---- The lock of a game folder ----

namespace {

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

LockState takeLock(const QString& lockPath, LockHandle& held, QString& problem) {
    const QByteArray path = QFile::encodeName(lockPath);
    // The copy that lets the lock go can remove the file between our open and our lock. The lock
    // is then on a file nobody else will open, and the open starts again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The file is never opened through a link, never blocks on a pipe someone put there, and
        // is never truncated on opening: what is in place is looked at before anything is
        // written to it.
        const int fd =
            ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) {
            const int error = errno;
            if (error == EROFS || error == ENOENT || error == ENOTDIR)
                return LockState::NotPossible;
            if ((error == EACCES || error == EPERM) && !folderWritable(path))
                return LockState::NotPossible;
            if (error == EACCES || error == EPERM)
                problem = QCoreApplication::translate("tarvu::FolderLock",
                                                      "このファイルを開く権限がありません");
            else if (error == ELOOP)
                problem = QCoreApplication::translate("tarvu::FolderLock", "リンクになっています");
            else if (error == EISDIR)
                problem =
                    QCoreApplication::translate("tarvu::FolderLock", "フォルダになっています");
            else
                problem = systemReason(error);
            return LockState::Unusable;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            problem = systemReason(errno);
            ::close(fd);
            return LockState::Unusable;
        }
        if (QString reason = heldFileProblem(opened); !reason.isEmpty()) {
            ::close(fd);
            problem = std::move(reason);
            return LockState::Unusable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return LockState::HeldByAnother;
            problem = QCoreApplication::translate(
                          "tarvu::FolderLock", "このファイルシステムではロックを使えません（%1）")
                          .arg(systemReason(error));
            return LockState::Unusable;
        }
        struct stat named {};
        if (::lstat(path.constData(), &named) != 0 || named.st_ino != opened.st_ino ||
            named.st_dev != opened.st_dev) {
            ::close(fd);
            continue;
        }
        // A hard link made while the lock was being taken: the lock is let go before a byte is
        // written.
        struct stat now {};
        if (::fstat(fd, &now) != 0 || now.st_nlink != 1) {
            ::close(fd);
            problem = hardLinkProblem();
            return LockState::Unusable;
        }
        held = fd;
        // The note is only information: one that cannot be written changes nothing.
        const QByteArray note = ownerNote();
        if (::ftruncate(fd, 0) == 0)
            (void)!::pwrite(fd, note.constData(), size_t(note.size()), 0);
        return LockState::Locked;
    }
    problem = QCoreApplication::translate("tarvu::FolderLock",
                                          "ロックファイルが次々に置き換えられています");
    return LockState::Unusable;
}

void dropLock(const QString& path, LockHandle held) {
    ::unlink(QFile::encodeName(path).constData());
    ::close(int(held));
}

// ---- Where the player's files and settings are ----

QString dataHomeVariable() {
    return qEnvironmentVariable("XDG_DATA_HOME");
}

QString accountHomeFolder() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        const QString home = QFile::decodeName(found->pw_dir);
        if (QDir::isAbsolutePath(home))
            return QDir::cleanPath(home);
    }
    return QDir::rootPath();
}

bool settingsInRegistry() {
    return false;
}

QString folderWithSeparator(QString folder) {
    if (folder.endsWith(u'\\'))
        folder.back() = u'/';
    else if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// ---- Text ----

std::optional<QString> decodeShiftJis(QByteArrayView line) {
    QStringDecoder sjis("Shift_JIS");
    if (!sjis.isValid())
        return std::nullopt;
    QString text = sjis.decode(line);
    if (sjis.hasError())
        return std::nullopt;
    return text;
}

// ---- The owner and the console ----

QString accountOwnerName() {
    const passwd* pw = ::getpwuid(::getuid());
    return ownerNameFromAccount(pw ? pw->pw_gecos : nullptr, pw ? pw->pw_name : nullptr);
}

void attachParentConsole() {}

std::vector<std::string> commandLineArguments(int argc, const char* const* argv) {
    return {argv, argv + argc};
}

bool writeToConsole(std::FILE* stream, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

void installLogWriter() {}

} // namespace tarvu
