// SPDX-License-Identifier: MIT
#pragma once
// The text conventions shared by every data file: 8-bit text with CR LF lines, comma-separated
// fields, quoted texts without escaping, numbers in decimal; and how every file is read and
// written: only regular files of a sane size, and always whole and atomically.
#include "core/formats/result.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvu {

// Decodes file bytes. A byte-order mark decides the encoding of the whole text; otherwise each
// line is decoded on its own: as UTF-8 when it is valid UTF-8, else as Shift-JIS, the encoding of
// the files the Windows and MS-DOS editions wrote (code page 932 on every Windows), else as UTF-8
// with replacement characters. Because each line is decoded on its own, a single line in an
// unexpected encoding cannot garble the lines around it.
QString decodeText(const QByteArray& bytes);
// Encodes text for a file: UTF-8 on every system, so that no name is lost on any code page.
QByteArray encodeText(const QString& text);

// How large each kind of file may be before a reader refuses it: far above anything the game
// writes, so that a runaway file (a device, a huge download under the name) can neither hang nor
// exhaust the program.
inline constexpr qint64 kStageFileLimit = qint64(1) << 20;    // 100 short lines
inline constexpr qint64 kRecordFileLimit = qint64(16) << 20;  // 100 entries, names included
inline constexpr qint64 kMoveFileLimit = qint64(4) << 20;     // saved position, solution files
inline constexpr qint64 kSettingsFileLimit = qint64(1) << 20; // a dozen keys
inline constexpr qint64 kHelpFileLimit = qint64(4) << 20;     // the help document
inline constexpr qint64 kPictureFileLimit = qint64(8) << 20;  // a character icon, a help picture

// Every read and write permission: given as a write's `noLooserThan`, it leaves the new file's
// mode to the player's umask alone.
inline constexpr QFileDevice::Permissions kAnyPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
    QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

// Whether `path` can be read: Ok for a regular file (links followed) of at most `limit` bytes,
// Missing when nothing is there, Unreadable otherwise with the reason (for the player).
Result<void> checkReadable(const QString& path, qint64 limit);

struct TextFile {
    QString text;
    QByteArray bytes;
};
// Reads a whole file of at most `limit` bytes. Nothing but a regular file is opened, and never
// more than the limit is read, so a file swapped for a device meanwhile is stopped there too.
// Like every primitive here, its error is only the reason, for the caller to name the file.
Result<TextFile> readTextFile(const QString& path, qint64 limit);

// Whether a writer may replace `path`: Ok when it may (nothing there, or a regular file that is
// no link); else WriteFailed with the reason. A link is never written through, whatever it names:
// in a folder another user could reach, it could name any of the player's files.
Result<void> writeRefusal(const QString& path);

// Whether the game may write into `folder`: Ok when the folder is the player's (owned by the
// user the game runs as, and writable by nobody else), or when the game cannot write there at all
// (a read-only folder, where every write fails on its own); else WriteFailed with the reason. The
// same rule as SSH's for ~/.ssh: whoever else may write there could put links or files there under
// the game's names.
Result<void> folderRefusal(const QString& folder);

// Replaces the whole file atomically: a failed or interrupted write leaves the old file whole, and
// so does a write whose bytes (more than `readLimit`) the file's own reader would refuse. The data
// is flushed to the disk and checked before the file is replaced. A new file is made with the
// player's umask, and never looser than `noLooserThan` (a copy of another file keeps that file's
// tighter mode).
Result<void> writeFileAtomic(const QString& path, const QByteArray& bytes, qint64 readLimit,
                             QFileDevice::Permissions noLooserThan = kAnyPermissions);
Result<void> writeTextFileAtomic(const QString& path, const QString& text, qint64 readLimit);

// The call with which the writer flushes a file and its folder to the disk (fsync on POSIX).
// Tests put another in its place to make the disk fail the flush, or to spare a test that kills
// writers the disk's delay; the previous one is returned, and nullptr puts back the system's.
using SyncCall = int (*)(int fd);
SyncCall replaceSyncCall(SyncCall call);

// Splits file text into its lines (CR LF, LF or CR), dropping the empty piece after a final break.
std::vector<QString> splitLines(const QString& text);

// A text as the writers store it: between double quotes. A text cannot hold a double quote or a
// line break in this format, so they become a full-width quote and a blank.
QString quoted(const QString& text);

inline constexpr const char* kCrLf = "\r\n";

// Reads fields one at a time, not caring where the lines break: a comma or a line end ends an
// unquoted field, a quoted field runs to its closing quote; blanks around unquoted fields are
// ignored.
class FieldReader {
public:
    struct Field {
        QString text;
        bool quoted = false;
        // A quoted field whose closing quote is missing, or that is followed by more than blanks
        // before its delimiter: the reader still gives its text, but the writers never make one.
        bool malformed = false;
    };
    explicit FieldReader(QString text);
    [[nodiscard]] bool atEnd() const; // true when no further field starts
    std::optional<Field> next();

private:
    QString m_text;
    qsizetype m_pos = 0;
};

// Whole decimal number with an optional sign, blanks around it allowed.
std::optional<long long> parseInteger(const QString& s);
std::optional<std::int16_t> parseInt16(const QString& s);

// The number a text starts with, read the way the old Windows and MS-DOS programs read numbers
// in text: blanks, tabs and line breaks are left out wherever they stand, then an optional sign,
// digits with an optional fraction and an optional exponent; 0 when the text starts with no
// number or the number overflows. Two kinds of stored text need this reading: the settings
// file's numeric values (the warning sound switch and the window position), which earlier
// versions wrote and may have left with a blank or a unit after the number, and the count field
// of the MS-DOS edition's record file "tarvu.std".
double leadingNumber(const QString& text);

} // namespace tarvu
