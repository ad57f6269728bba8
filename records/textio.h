#pragma once
// The text conventions shared by every data file: 8-bit text with CR LF lines, comma-separated
// fields, quoted texts without escaping, numbers in decimal.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace tarvu {

// Decodes file bytes as the system's 8-bit encoding (UTF-8 on Linux, the ANSI code page on
// Windows) and, where the bytes are not valid in it, as Shift-JIS, the encoding of the files the
// Windows and MS-DOS editions wrote.
QString decodeText(const QByteArray& bytes);
QByteArray encodeText(const QString& text);

enum class ReadStatus { Ok, Missing, Unreadable };
struct TextFile {
    ReadStatus status = ReadStatus::Missing;
    QString text;
};
TextFile readTextFile(const QString& path);

// Replaces the whole file atomically: a failed or interrupted write leaves the old file whole.
// On failure returns false and, when given, sets *error to the system's reason.
bool writeTextFileAtomic(const QString& path, const QString& text, QString* error = nullptr);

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
    };
    explicit FieldReader(QString text);
    bool atEnd() const; // true when no further field starts
    std::optional<Field> next();

private:
    QString m_text;
    qsizetype m_pos = 0;
};

// Whole decimal number with an optional sign, blanks around it allowed.
std::optional<long long> parseInteger(const QString& s);
std::optional<std::int16_t> parseInt16(const QString& s);

} // namespace tarvu
