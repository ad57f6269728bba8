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
    const QString s = raw.trimmed();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'"') {
            inQuotes = !inQuotes;
            continue;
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

IniFile IniFile::parse(const QString& text) {
    IniFile ini;
    Section* current = nullptr;
    const std::vector<QString> lines = splitLines(text);
    for (qsizetype n = 0; n < qsizetype(lines.size()); ++n) {
        QString line = lines[size_t(n)].trimmed();
        // A backslash at the end carries the value on to the next line.
        while (line.endsWith(u'\\') && !line.endsWith(u"\\\\") && n + 1 < qsizetype(lines.size()))
            line = line.chopped(1) + lines[size_t(++n)].trimmed();
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#')
            continue;
        if (line.front() == u'[') {
            const qsizetype close = line.indexOf(u']');
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            auto it = std::find_if(ini.m_sections.begin(), ini.m_sections.end(),
                                   [&](const Section& s) { return s.name == name; });
            if (it == ini.m_sections.end()) {
                ini.m_sections.push_back({name, {}});
                current = &ini.m_sections.back();
            } else {
                current = &*it;
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        if (!current) {
            ini.m_sections.push_back({QStringLiteral("General"), {}});
            current = &ini.m_sections.back();
        }
        const QString key = line.left(eq).trimmed();
        const QString value = iniUnescaped(line.mid(eq + 1));
        auto it = std::find_if(current->keys.begin(), current->keys.end(),
                               [&](const auto& kv) { return kv.first == key; });
        if (it == current->keys.end())
            current->keys.emplace_back(key, value);
        else
            it->second = value; // the last of repeated keys counts, as in QSettings
    }
    return ini;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    for (const Section& s : m_sections) {
        if (s.name != section)
            continue;
        for (const auto& [k, v] : s.keys)
            if (k == key)
                return v;
    }
    return std::nullopt;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    auto s = std::find_if(m_sections.begin(), m_sections.end(),
                          [&](const Section& x) { return x.name == section; });
    if (s == m_sections.end()) {
        m_sections.push_back({section, {}});
        s = std::prev(m_sections.end());
    }
    for (auto& kv : s->keys)
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    s->keys.emplace_back(key, value);
}

QByteArray IniFile::format() const {
    QString out;
    for (const Section& s : m_sections) {
        if (s.keys.empty())
            continue;
        if (!out.isEmpty())
            out += u'\n';
        out += u'[' + s.name + QStringLiteral("]\n");
        std::vector<std::pair<QString, QString>> keys = s.keys;
        std::sort(keys.begin(), keys.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [k, v] : keys)
            out += k + u'=' + iniEscaped(v) + u'\n';
    }
    return out.toUtf8();
}

} // namespace tarvu
