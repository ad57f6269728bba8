// SPDX-License-Identifier: MIT
#pragma once
// Everything the game asks of the operating system, in one place. Each function below has a POSIX
// form in system_posix.cpp and a Windows form in system_windows.cpp, and the build compiles the
// one of the system it builds for; what is the same on both systems is in system.cpp. Nothing
// else in the core asks which system it runs on, so this header is where a reader sees what
// differs between them.
//
// The file primitives give back only the reason when they fail, never the file's name: the format
// around them names the file for the player.
#include "core/formats/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tarvu {

// Every permission a new file could get: the umask alone decides.
inline constexpr QFileDevice::Permissions kAnyPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
    QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

// ---- Reading a file (the same on both systems) ----

// Whether `path` can be read: Ok for a regular file (links followed) of at most `limit` bytes,
// Missing when nothing is there, Unreadable otherwise with the reason (for the player).
Result<void> checkReadable(const QString& path, qint64 limit);

// Reads a whole file of at most `limit` bytes. Nothing but a regular file is opened, and never
// more than the limit is read, so a file swapped for a device meanwhile is stopped there too.
Result<QByteArray> readFileBytes(const QString& path, qint64 limit);

// ---- Writing a file ----

// Whether a writer may replace `path`: Ok when it may (nothing there, or a regular file that is
// no link); else WriteFailed with the reason. A link is never written through, whatever it names:
// in a folder another user could reach, it could name any of the player's files. On POSIX a link
// is a symbolic link; on Windows it is any reparse point (a symbolic link, a junction, a mount
// point).
Result<void> writeRefusal(const QString& path);

// Whether the game may write into `folder`. On POSIX: Ok when the folder is the player's (owned by
// the user the game runs as, and writable by nobody else), or when the game cannot write there at
// all (a read-only folder, where every write fails on its own); else WriteFailed with the reason.
// It is the same rule as SSH's for ~/.ssh: whoever else may write there could put links or files
// there under the game's names. On Windows the rule is the access list of the player's profile,
// under which the player's folder lies: it lets nobody but the player, the system and the
// administrators in, so nothing is checked and the answer is always Ok. Links are refused there
// file by file, as writeRefusal and the lock do.
Result<void> folderRefusal(const QString& folder);

// Replaces the whole file atomically: a failed or interrupted write leaves the old file whole, and
// so does a write whose bytes (more than `readLimit`) the file's own reader would refuse. The data
// is written to a temporary file beside the target and flushed to the disk, and the flush is
// checked, before that file takes the target's name. On POSIX the flush is fsync, the name is
// changed by rename and the folder is flushed after it; a new file is made with the player's umask
// and never looser than `noLooserThan` (a copy of another file keeps that file's tighter mode). On
// Windows the flush is FlushFileBuffers and the name is changed by MoveFileExW, replacing the old
// file and returning only once the change is on the disk; the new file takes the folder's access
// list, as every file the player makes there does, and `noLooserThan` plays no part.
Result<void> writeFileAtomic(const QString& path, const QByteArray& bytes, qint64 readLimit,
                             QFileDevice::Permissions noLooserThan = kAnyPermissions);

// The call with which the POSIX writer flushes a file and its folder to the disk (fsync). Tests
// put another in its place to make the disk fail the flush, or to spare a test that kills writers
// the disk's delay; the previous one is returned, and nullptr puts back the system's. The Windows
// writer flushes with FlushFileBuffers, which this does not replace.
using SyncCall = int (*)(int fd);
SyncCall replaceSyncCall(SyncCall call);

// ---- The lock of a game folder ----

enum class LockState {
    Locked,        // this copy has the folder until it ends
    HeldByAnother, // another copy is running on this folder
    NotPossible,   // no lock file can be made there (a folder the player cannot write, a
                   // read-only file system): there is nothing to guard
    Unusable,      // the lock file cannot hold a lock (a folder, a link or a hard link in its
                   // place, a file the player cannot open in their own folder, a file system
                   // without locks): the problem says why
};

// An open lock file the kernel holds a lock on: a file descriptor on POSIX, a HANDLE on Windows.
using LockHandle = std::intptr_t;
inline constexpr LockHandle kNoLock = -1;

// Opens the lock file `path` without following a link (on Windows a reparse point), takes the
// kernel's lock on it and writes a note of who holds it. On POSIX the lock is flock; on Windows it
// is LockFileEx on a byte far beyond the note. The kernel drops either when the process ends,
// however it ends. On Locked `held` is the open file; on Unusable `problem` is the reason for the
// player.
LockState takeLock(const QString& path, LockHandle& held, QString& problem);
// Removes the lock file while it is still held, so that no other copy can have locked it
// meanwhile, then lets the lock go.
void dropLock(const QString& path, LockHandle held);

// ---- Where the player's files and settings are ----

// The variable naming the base of the player's data folder: XDG_DATA_HOME on POSIX, APPDATA (the
// roaming application data, where Windows programs keep their players' files) on Windows.
QString dataHomeVariable();
// The home folder of the account the game runs as when HOME does not name one: the password
// database's on POSIX, the profile folder on Windows.
QString accountHomeFolder();
// Whether the settings live in the registry (on Windows) rather than in a file (elsewhere).
bool settingsInRegistry();
// A folder as the player typed it, made to end in a separator so that a file name can follow.
// On POSIX a "\" typed at the end, as on Windows, names the folder too and becomes "/"; on
// Windows either separator ends a folder.
QString folderWithSeparator(QString folder);

// ---- Text ----

// One line's bytes decoded as Shift-JIS, the encoding of the files the Windows and MS-DOS
// editions wrote; nothing when they are no valid Shift-JIS. On POSIX this is the toolkit's
// Shift_JIS decoder; on Windows it is code page 932, which every Windows has whatever its ANSI
// code page, since the toolkit built without ICU has no Shift-JIS of its own.
std::optional<QString> decodeShiftJis(QByteArrayView line);

// ---- The owner and the console ----

// The owner name: on Windows the registered owner, elsewhere the account's full name or, when it
// has none, its login name; "不明" when there is neither.
QString accountOwnerName();
// The full name in a passwd comment field (its first comma-separated part); when that is empty,
// the login name; when both are, "不明". The same on both systems, so that tests reach it.
QString ownerNameFromAccount(const char* gecos, const char* login);

// On Windows the game is a program of the GUI subsystem, which starts without a console: this
// attaches it to the console it was started from (cmd.exe, PowerShell), unless its output already
// goes somewhere (a pipe, a file). On POSIX a program always has its parent's terminal: nothing.
void attachParentConsole();
// The program's arguments in UTF-8, as the player typed them. On Windows they are taken from the
// wide command line, since the C library's argv holds them in the ANSI code page, where a
// Japanese word becomes question marks on every Windows that is not Japanese. On POSIX: argv.
std::vector<std::string> commandLineArguments(int argc, const char* const* argv);
// Writes UTF-8 text to standard output or standard error and says whether all of it went out. A
// Windows console is handed the characters themselves, which it shows whatever its code page
// (bytes written to it would be read in its code page, which is not UTF-8); a pipe or a file, and
// every stream on POSIX, gets the UTF-8 bytes.
bool writeToConsole(std::FILE* stream, const std::string& text);
// On Windows, writes the log in UTF-8 (and to a debugger) rather than through the ANSI code page,
// which would turn every Japanese word into question marks. On POSIX the toolkit's own log writer
// already writes UTF-8: nothing.
void installLogWriter();

} // namespace tarvu
