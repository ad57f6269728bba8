// SPDX-License-Identifier: MIT
// The system layer on Windows: handles, FlushFileBuffers and MoveFileExW, LockFileEx, reparse
// points, code page 932, the registry and the console.
#include "core/system/system.h"

#include "core/system/internal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include <windows.h>

#include <io.h>
#include <shellapi.h>

namespace tarvu {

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

std::wstring nativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// Whether the name is a reparse point: a symbolic link, a junction or a mount point, which Windows
// would follow as POSIX systems follow a symbolic link.
bool isReparsePoint(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

} // namespace

// ---- Writing a file ----

Result<void> writeRefusal(const QString& path) {
    if (isReparsePoint(nativePath(path)))
        return Result<void>::writeFailed(systemlayer::linkReason());
    return systemlayer::linkOrOddFileRefusal(path);
}

Result<void> folderRefusal(const QString&) {
    return Result<void>::done();
}

namespace {

// Six letters or digits for a temporary file's name, as other writers use.
std::wstring randomSuffix() {
    static constexpr wchar_t kChars[] =
        L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::wstring s(6, L'\0');
    for (wchar_t& c : s)
        c = kChars[QRandomGenerator::system()->bounded(int(std::size(kChars) - 1))];
    return s;
}

bool writeAll(HANDLE h, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const DWORD chunk = DWORD(std::min<qsizetype>(left, qsizetype(1) << 30));
        DWORD written = 0;
        if (!::WriteFile(h, p, chunk, &written, nullptr) || written == 0)
            return false;
        p += written;
        left -= qsizetype(written);
    }
    return true;
}

} // namespace

Result<void> systemlayer::replaceFile(const QString& path, const QByteArray& bytes,
                                      QFileDevice::Permissions) {
    const std::wstring target = nativePath(path);
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; h == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        temp = target + L'.' + randomSuffix();
        // A new file only, never one that is there already, and never through a reparse point.
        h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return Result<void>::writeFailed(systemReason(error));
        }
    }
    if (h == INVALID_HANDLE_VALUE)
        return Result<void>::writeFailed(systemReason(ERROR_FILE_EXISTS));
    auto fail = [&](DWORD error) {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
        ::DeleteFileW(temp.c_str());
        return Result<void>::writeFailed(systemReason(error));
    };
    // Every failure of the data on its way to the disk (a full disk, a quota) shows here, before
    // the old file is touched.
    if (!writeAll(h, bytes) || !::FlushFileBuffers(h))
        return fail(::GetLastError());
    const bool closed = ::CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
    if (!closed)
        return fail(::GetLastError());
    // A link put in the file's place meanwhile is refused too. The move would replace the link,
    // not what it names, but the player would find their file gone.
    if (Result<void> refusal = writeRefusal(path); !refusal.ok()) {
        ::DeleteFileW(temp.c_str());
        return refusal;
    }
    // The move returns only once the new name is on the disk, as the folder's flush does on POSIX.
    if (!::MoveFileExW(temp.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(::GetLastError());
    return Result<void>::done();
}

SyncCall replaceSyncCall(SyncCall call) {
    return call;
}

// ---- The lock of a game folder ----

namespace {

// Who holds the lock, for a person who finds the file.
QByteArray ownerNote() {
    return QStringLiteral("pid %1\r\nhost %2\r\n")
        .arg(QString::number(::GetCurrentProcessId()), QSysInfo::machineHostName())
        .toUtf8();
}

// Whether two handles are open on the same file: the same volume and the same index there.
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

LockState takeLock(const QString& lockPath, LockHandle& held, QString& problem) {
    const std::wstring path = nativePath(lockPath);
    // A copy that lets the lock go marks the file for removal while it still holds it. Until its
    // handle is closed, the name can be neither opened nor made again, and the open starts again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                problem = QCoreApplication::translate("tarvu::FolderLock", "リンクになっています");
                return LockState::Unusable;
            }
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                problem =
                    QCoreApplication::translate("tarvu::FolderLock", "フォルダになっています");
                return LockState::Unusable;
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
                return LockState::NotPossible;
            problem = systemReason(error);
            return LockState::Unusable;
        }
        BY_HANDLE_FILE_INFORMATION opened{};
        if (!::GetFileInformationByHandle(h, &opened) ||
            (opened.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
            ::GetFileType(h) != FILE_TYPE_DISK) {
            ::CloseHandle(h);
            problem =
                QCoreApplication::translate("tarvu::FolderLock", "通常のファイルではありません");
            return LockState::Unusable;
        }
        OVERLAPPED range = lockedRange();
        if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                          &range)) {
            const DWORD error = ::GetLastError();
            ::CloseHandle(h);
            if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
                return LockState::HeldByAnother;
            problem = QCoreApplication::translate(
                          "tarvu::FolderLock", "このファイルシステムではロックを使えません（%1）")
                          .arg(systemReason(error));
            return LockState::Unusable;
        }
        // The name must still lead to the locked file: the copy that let it go may have removed
        // it, or someone may have replaced it, between the open and the lock.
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
        held = reinterpret_cast<LockHandle>(h);
        // The note is only information: one that cannot be written changes nothing.
        const QByteArray note = ownerNote();
        DWORD written = 0;
        if (::SetFilePointer(h, 0, nullptr, FILE_BEGIN) == 0 && ::SetEndOfFile(h))
            (void)::WriteFile(h, note.constData(), DWORD(note.size()), &written, nullptr);
        return LockState::Locked;
    }
    problem = QCoreApplication::translate("tarvu::FolderLock",
                                          "ロックファイルが次々に置き換えられています");
    return LockState::Unusable;
}

void dropLock(const QString&, LockHandle held) {
    const auto h = reinterpret_cast<HANDLE>(held);
    // The file goes when the handle is closed.
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    (void)::SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
    ::CloseHandle(h);
}

// ---- Where the player's files and settings are ----

QString dataHomeVariable() {
    return qEnvironmentVariable("APPDATA");
}

QString accountHomeFolder() {
    return QDir::homePath();
}

bool settingsInRegistry() {
    return true;
}

QString folderWithSeparator(QString folder) {
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'\\';
    return folder;
}

// ---- Text ----

std::optional<QString> decodeShiftJis(QByteArrayView line) {
    if (line.isEmpty())
        return QString();
    const int size = int(line.size());
    const int units =
        ::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, line.data(), size, nullptr, 0);
    if (units <= 0)
        return std::nullopt;
    QString text(units, Qt::Uninitialized);
    if (::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, line.data(), size,
                              reinterpret_cast<wchar_t*>(text.data()), units) != units)
        return std::nullopt;
    return text;
}

// ---- The owner and the console ----

QString accountOwnerName() {
    const QString unknown = QStringLiteral("不明");
    // The registered owner, read the way the ANSI registry calls report it: first the size it
    // needs (the terminating NUL counted), then the value into a blank-filled buffer one byte
    // longer, of which the last two characters (the NUL and the spare blank) are dropped.
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0,
                        KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return unknown;
    QString result = unknown;
    DWORD size = 0;
    const LONG asked = ::RegQueryValueExA(key, "RegisteredOwner", nullptr, nullptr, nullptr, &size);
    if ((asked == ERROR_SUCCESS || asked == ERROR_MORE_DATA) && size >= 2) {
        QByteArray buf(qsizetype(size) + 1, ' ');
        DWORD read = size;
        if (::RegQueryValueExA(key, "RegisteredOwner", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(buf.data()), &read) == ERROR_SUCCESS) {
            const QString s = QString::fromLocal8Bit(buf.constData(), buf.size());
            result = s.left(s.size() - 2);
        }
    }
    ::RegCloseKey(key);
    return result;
}

namespace {

// The console the program attached to, for standard output and for standard error: null for a
// stream that goes where it went (a console, a pipe, a file).
HANDLE attachedOut = nullptr;
HANDLE attachedErr = nullptr;

} // namespace

void attachParentConsole() {
    const auto goesSomewhere = [](DWORD which) {
        const HANDLE h = ::GetStdHandle(which);
        return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_UNKNOWN;
    };
    const bool out = goesSomewhere(STD_OUTPUT_HANDLE);
    const bool err = goesSomewhere(STD_ERROR_HANDLE);
    if (out && err)
        return;
    // The attach fails when the program already has a console (Wine gives one to a GUI program
    // started from a console program); the console is opened either way, and is missing only
    // when the program has none.
    (void)::AttachConsole(ATTACH_PARENT_PROCESS);
    // Read access too: the console's mode, which tells a console from a file, needs it.
    const HANDLE console =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return;
    if (!out)
        attachedOut = console;
    if (!err)
        attachedErr = console;
}

std::vector<std::string> commandLineArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return arguments;
    if (count == argc)
        for (int i = 0; i < count; ++i) {
            const int size =
                ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            if (size <= 0)
                continue;
            std::string utf8(std::size_t(size), '\0');
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, utf8.data(), size, nullptr, nullptr);
            utf8.resize(std::size_t(size - 1)); // without the closing null
            arguments[std::size_t(i)] = std::move(utf8);
        }
    ::LocalFree(wide);
    return arguments;
}

bool writeToConsole(std::FILE* stream, const std::string& text) {
    HANDLE console = stream == stdout ? attachedOut : attachedErr;
    if (!console)
        console = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (console != INVALID_HANDLE_VALUE && ::GetConsoleMode(console, &mode)) {
        std::fflush(stream);
        std::wstring wide(text.size(), L'\0');
        const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()),
                                                 wide.data(), int(wide.size()));
        DWORD written = 0;
        return length > 0 &&
               ::WriteConsoleW(console, wide.data(), DWORD(length), &written, nullptr) &&
               written == DWORD(length);
    }
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

namespace {

void logInUtf8(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString line = qFormatLogMessage(type, context, message) + u'\n';
    // A debugger sees the message too, as the toolkit's own writer shows it there for a program
    // without a console.
    ::OutputDebugStringW(reinterpret_cast<const wchar_t*>(line.utf16()));
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

void installLogWriter() {
    qInstallMessageHandler(logInUtf8);
}

} // namespace tarvu
