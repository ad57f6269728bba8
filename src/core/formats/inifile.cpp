// SPDX-License-Identifier: MIT
#include "core/formats/inifile.h"

#include "core/formats/textio.h"

#include <algorithm>

namespace tarvu {

namespace {

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The text of a value without its "@" mark: "@@x" is the text "@x"; "@String(x)" and
// "@ByteArray(x)" hold the text x. Other marked values (a variant) are kept as written.
QString withoutMark(const QString& s) {
    if (s.startsWith(u"@@"))
        return s.mid(1);
    for (const QStringView type : {QStringView(u"@String("), QStringView(u"@ByteArray(")})
        if (s.startsWith(type) && s.endsWith(u')'))
            return s.mid(type.size(), s.size() - type.size() - 1);
    return s;
}

} // namespace

QString iniEscaped(const QString& value) {
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    bool needsQuotes = !text.isEmpty() && (text.front() == u' ' || text.back() == u' ');
    QString out;
    out.reserve(text.size() + 2);
    // A hex escape takes every hex digit after it: a digit that follows one is escaped too.
    bool afterHexEscape = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool digitAfterHex = afterHexEscape && hexValue(c) >= 0;
        afterHexEscape = false;
        constexpr QStringView kNamed = u"\a\b\f\n\r\t\v";
        constexpr QStringView kLetters = u"abfnrtv";
        if (const qsizetype named = kNamed.indexOf(c); named >= 0) {
            out += u'\\';
            out += kLetters.at(named);
        } else if (digitAfterHex || u < 0x20) {
            out += QStringLiteral("\\x") + QString::number(u, 16);
            afterHexEscape = true;
        } else if (u == u'\\' || u == u'"') {
            out += u'\\';
            out += c;
        } else {
            if (u == u';' || u == u',' || u == u'=')
                needsQuotes = true;
            out += c;
        }
    }
    return needsQuotes ? u'"' + out + u'"' : out;
}

QString iniUnescaped(const QString& raw) {
    QString out;
    bool inQuotes = false;
    qsizetype quotedEnd = 0; // blanks up to here were quoted and belong to the value
    const QString s = raw.trimmed();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'"') {
            inQuotes = !inQuotes;
            quotedEnd = out.size();
            continue;
        }
        if (c == u';' && !inQuotes) {
            // A comment to the end of the line, and the blanks before it are no part of the value.
            while (out.size() > quotedEnd && out.back() == u' ')
                out.chop(1);
            break;
        }
        if (c == u',' && !inQuotes) {
            // QSettings reads an unquoted comma as a list, which the game joins back with commas;
            // the blanks around it belong to no item.
            while (!out.isEmpty() && out.back() == u' ')
                out.chop(1);
            out += u',';
            while (i + 1 < s.size() && s.at(i + 1) == u' ')
                ++i;
            continue;
        }
        if (c != u'\\' || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        const QChar e = s.at(++i);
        switch (e.unicode()) {
        case u'a':
            out += u'\a';
            break;
        case u'b':
            out += u'\b';
            break;
        case u'f':
            out += u'\f';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u't':
            out += u'\t';
            break;
        case u'v':
            out += u'\v';
            break;
        case u'x': {
            char32_t v = 0;
            int digits = 0;
            while (digits < 4 && i + 1 < s.size() && hexValue(s.at(i + 1)) >= 0) {
                v = v * 16 + char32_t(hexValue(s.at(++i)));
                ++digits;
            }
            out += QChar(char16_t(v));
            break;
        }
        case u'0':
        case u'1':
        case u'2':
        case u'3':
        case u'4':
        case u'5':
        case u'6':
        case u'7': {
            char32_t v = e.unicode() - u'0';
            for (int digits = 1;
                 digits < 3 && i + 1 < s.size() && s.at(i + 1) >= u'0' && s.at(i + 1) <= u'7';
                 ++digits)
                v = v * 8 + (s.at(++i).unicode() - u'0');
            out += QChar(char16_t(v));
            break;
        }
        default: // \\ \" \' \? and anything else: the character itself
            out += e;
        }
    }
    return withoutMark(out);
}

QString iniEscapedName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'/') {
            out += u'\\';
        } else if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                   (u >= u'0' && u <= u'9') || u == u'_' || u == u'-' || u == u'.') {
            out += c;
        } else if (u <= 0xFF) {
            out += u'%' + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        } else {
            out += QStringLiteral("%U") + QString::number(u, 16).toUpper().rightJustified(4, u'0');
        }
    }
    return out;
}

QString iniUnescapedName(const QString& raw) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == u'\\') {
            out += u'/';
            continue;
        }
        if (c == u'%') {
            // "%XX" or "%UXXXX"; a "%" followed by anything else is itself.
            const bool wide = i + 1 < raw.size() && raw.at(i + 1) == u'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const int digits = wide ? 4 : 2;
            char16_t v = 0;
            int read = 0;
            while (read < digits && first + read < raw.size() &&
                   hexValue(raw.at(first + read)) >= 0)
                v = char16_t(v * 16 + hexValue(raw.at(first + read++)));
            if (read == digits) {
                out += QChar(v);
                i = first + digits - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QHash<QString, QString>& IniFile::section(const QString& name) {
    return m_sections[name];
}

IniFile IniFile::parse(const QString& text) {
    IniFile ini;
    // Keys before any section header belong to "General", as QSettings reads them.
    QHash<QString, QString>* current = nullptr;
    QString currentName = QStringLiteral("General");
    const std::vector<QString> lines = splitLines(text);
    for (qsizetype n = 0; n < qsizetype(lines.size()); ++n) {
        QString line = lines[size_t(n)].trimmed();
        // A backslash at the end carries the value on to the next line, whose leading blanks
        // belong to the value. The line grows in place, so that a file of nothing but such
        // lines still reads in one pass.
        while (line.endsWith(u'\\') && !line.endsWith(u"\\\\") && n + 1 < qsizetype(lines.size())) {
            line.chop(1);
            const QString& next = lines[size_t(++n)];
            qsizetype end = next.size();
            while (end > 0 && next.at(end - 1).isSpace())
                --end;
            line += QStringView(next).left(end);
        }
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            const qsizetype close = line.indexOf(u']');
            currentName = iniUnescapedName(line.mid(1, close < 0 ? -1 : close - 1).trimmed());
            current = nullptr; // a section without keys is not kept, as QSettings keeps none
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        if (!current)
            current = &ini.section(currentName);
        // The last of repeated keys counts, as in QSettings.
        current->insert(iniUnescapedName(line.left(eq).trimmed()), iniUnescaped(line.mid(eq + 1)));
    }
    return ini;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const auto s = m_sections.constFind(section);
    if (s == m_sections.cend())
        return std::nullopt;
    const auto k = s->constFind(key);
    if (k == s->cend())
        return std::nullopt;
    return *k;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    this->section(section).insert(key, value);
}

QByteArray IniFile::format() const {
    // QSettings' order: "General" first, then the sections by name; the keys by name in each.
    std::vector<QString> names;
    names.reserve(size_t(m_sections.size()));
    for (auto s = m_sections.cbegin(); s != m_sections.cend(); ++s)
        if (!s->isEmpty())
            names.push_back(s.key());
    const QString general = QStringLiteral("General");
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        if ((a == general) != (b == general))
            return a == general;
        return a < b;
    });
    QString out;
    for (const QString& name : names) {
        if (!out.isEmpty())
            out += u'\n';
        out += u'[' + iniEscapedName(name) + QStringLiteral("]\n");
        const QHash<QString, QString>& keys = *m_sections.constFind(name);
        std::vector<QHash<QString, QString>::const_iterator> sorted;
        sorted.reserve(size_t(keys.size()));
        for (auto k = keys.cbegin(); k != keys.cend(); ++k)
            sorted.push_back(k);
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& b) { return a.key() < b.key(); });
        for (const auto& k : sorted)
            out += iniEscapedName(k.key()) + u'=' + iniEscaped(k.value()) + u'\n';
    }
    return out.toUtf8();
}

} // namespace tarvu
