// SPDX-License-Identifier: MIT
#pragma once
// The settings file: an INI file of sections and keys, in the layout QSettings reads and writes,
// so that a file from an earlier version (or typed by hand) reads as before and the file written
// reads in them too. Text values only: quotes, escapes and the "@" mark read as QSettings reads
// them; sections keep their order in the file, new ones follow, and keys are sorted in each.
#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tarvu {

class IniFile {
public:
    // Reads decoded file text; lines that are neither a section, a key nor a comment are dropped.
    static IniFile parse(const QString& text);

    [[nodiscard]] std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // The file's bytes: UTF-8, one "key=value" a line.
    [[nodiscard]] QByteArray format() const;

private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> keys; // key as written, value decoded
    };
    std::vector<Section> m_sections;
};

// A value's text in the file, and back: the escapes QSettings writes and reads.
QString iniEscaped(const QString& value);
QString iniUnescaped(const QString& raw);

} // namespace tarvu
