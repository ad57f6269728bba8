// SPDX-License-Identifier: MIT
#pragma once
// The settings file: an INI file of sections and keys, in the layout QSettings reads and writes,
// so that a file from an earlier version (or typed by hand) reads as before and the file written
// reads in them too. Text values only: quotes, escapes, ";" comments and the "@" mark read as
// QSettings reads them; section and key names are percent-encoded as QSettings writes them (so a
// hand-typed "#key=1" line is a key named "#key"); sections are written sorted by name, "General"
// first, and the keys sorted in each. Reading and writing take time in proportion to the file's
// size, also for a file at the size limit made of nothing but keys or empty sections.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tarvu {

class IniFile {
public:
    // Reads decoded file text; lines that are neither a section nor a key are dropped, as are
    // comments (lines starting with ";").
    static IniFile parse(const QString& text);

    [[nodiscard]] std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // The file's bytes: UTF-8, one "key=value" a line.
    [[nodiscard]] QByteArray format() const;

private:
    // The section named `name`, made when it is new.
    QHash<QString, QString>& section(const QString& name);

    // Section name -> key -> decoded value, all names decoded.
    QHash<QString, QHash<QString, QString>> m_sections;
};

// A value's text in the file, and back: the escapes QSettings writes and reads.
QString iniEscaped(const QString& value);
QString iniUnescaped(const QString& raw);
// A section or key name in the file, and back: letters, digits, "_", "-" and "." as they are,
// every other character as "%XX" or "%UXXXX".
QString iniEscapedName(const QString& name);
QString iniUnescapedName(const QString& raw);

} // namespace tarvu
