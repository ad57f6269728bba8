// SPDX-License-Identifier: MIT
#pragma once
// The text conventions shared by every data file: 8-bit text with CR LF lines, comma-separated
// fields, quoted texts without escaping, numbers in decimal. How a file is read and written (only
// regular files of a sane size, always whole and atomically) is the system layer's, which this
// header brings along for the formats.
#include "core/formats/result.h"
#include "core/system/system.h"

#include <QByteArray>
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

struct TextFile {
    QString text;
    QByteArray bytes;
};
// Reads a whole file of at most `limit` bytes as readFileBytes does, and decodes it as decodeText
// does. Like every primitive of the system layer, its error is only the reason, for the caller to
// name the file.
Result<TextFile> readTextFile(const QString& path, qint64 limit);

// writeFileAtomic for text, encoded as encodeText does.
Result<void> writeTextFileAtomic(const QString& path, const QString& text, qint64 readLimit);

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
