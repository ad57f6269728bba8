// SPDX-License-Identifier: MIT
#include "core/formats/textio.h"

#include "core/system/system.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cmath>
#include <limits>

namespace tarvu {

namespace {

// One line's bytes, decoded by the first encoding in which they are valid: UTF-8, which both
// systems write, then Shift-JIS, which the Windows and MS-DOS editions wrote. The system's own
// code page is never asked: code page 1252's decoder takes almost any byte, so a stray byte would
// read otherwise on Windows than on Linux, and the order is the same on both systems so that a
// file reads the same everywhere.
void appendDecodedLine(QString& out, QByteArrayView line) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
    if (!utf8.hasError()) {
        out += text;
        return;
    }
    if (const std::optional<QString> sjis = decodeShiftJis(line)) {
        out += *sjis;
        return;
    }
    out += text; // nothing fits: UTF-8 with replacement characters
}

// A byte-order mark says how the text is encoded; it is no part of the text, however many of
// them lead it.
QString withoutLeadingMarks(QString text) {
    qsizetype n = 0;
    while (n < text.size() && text.at(n) == QChar::ByteOrderMark)
        ++n;
    text.remove(0, n);
    return text;
}

// A UTF-16 file can hold half of a surrogate pair alone, which no 8-bit encoding can store: it
// reads as the replacement character, as any other undecodable unit.
QString withoutLoneSurrogates(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

QString decodeText(const QByteArray& bytes) {
    if (const auto bom = QStringConverter::encodingForData(bytes);
        bom && *bom != QStringConverter::Utf8) {
        QStringDecoder d(*bom);
        return withoutLeadingMarks(withoutLoneSurrogates(d.decode(bytes)));
    }
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    // Most files are valid UTF-8 as a whole.
    {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(rest);
        if (!utf8.hasError())
            return withoutLeadingMarks(std::move(text));
    }
    QString out;
    out.reserve(rest.size());
    while (!rest.isEmpty()) {
        // Line breaks are never part of a multi-byte character in UTF-8 or Shift-JIS.
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != '\n' && rest[end] != '\r')
            ++end;
        while (end < rest.size() && (rest[end] == '\n' || rest[end] == '\r'))
            ++end;
        appendDecodedLine(out, rest.first(end));
        rest = rest.sliced(end);
    }
    return withoutLeadingMarks(std::move(out));
}

QByteArray encodeText(const QString& text) {
    // UTF-8 on every system: it holds every name, where an ANSI code page such as 1252 would turn
    // a Japanese name into question marks, and a file reads the same wherever it was written.
    QStringEncoder utf8(QStringEncoder::Utf8);
    return utf8.encode(text);
}

Result<TextFile> readTextFile(const QString& path, qint64 limit) {
    Result<QByteArray> bytes = readFileBytes(path, limit);
    if (!bytes.ok())
        return {bytes.status, {}, std::move(bytes.error)};
    TextFile file;
    file.text = decodeText(bytes.value);
    file.bytes = std::move(bytes.value);
    return Result<TextFile>::done(std::move(file));
}

Result<void> writeTextFileAtomic(const QString& path, const QString& text, qint64 readLimit) {
    return writeFileAtomic(path, encodeText(text), readLimit);
}

std::vector<QString> splitLines(const QString& text) {
    std::vector<QString> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.push_back(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.push_back(text.mid(start));
    return lines;
}

QString quoted(const QString& text) {
    QString s;
    s.reserve(text.size() + 2);
    s += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"')
            s += QChar(0xFF02); // full-width quotation mark
        else if (c == u'\r' || c == u'\n') {
            s += u' ';
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i; // CR LF becomes one blank
        } else
            s += c;
    }
    s += u'"';
    return s;
}

namespace {
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}
} // namespace

FieldReader::FieldReader(QString text) : m_text(std::move(text)) {}

bool FieldReader::atEnd() const {
    qsizetype p = m_pos;
    while (p < m_text.size() && (isBlank(m_text.at(p)) || isLineEnd(m_text.at(p))))
        ++p;
    return p >= m_text.size();
}

std::optional<FieldReader::Field> FieldReader::next() {
    // Skip blanks and line breaks before a field.
    while (m_pos < m_text.size() && (isBlank(m_text.at(m_pos)) || isLineEnd(m_text.at(m_pos))))
        ++m_pos;
    if (m_pos >= m_text.size())
        return std::nullopt;
    Field f;
    if (m_text.at(m_pos) == u'"') {
        f.quoted = true;
        const qsizetype close = m_text.indexOf(u'"', m_pos + 1);
        const qsizetype end = close < 0 ? m_text.size() : close;
        f.text = m_text.mid(m_pos + 1, end - m_pos - 1);
        f.malformed = close < 0;
        m_pos = close < 0 ? m_text.size() : close + 1;
        // Anything up to the delimiter after the closing quote is dropped.
        while (m_pos < m_text.size() && m_text.at(m_pos) != u',' && !isLineEnd(m_text.at(m_pos))) {
            if (!isBlank(m_text.at(m_pos)))
                f.malformed = true;
            ++m_pos;
        }
    } else {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos) != u',' && !isLineEnd(m_text.at(m_pos)))
            ++m_pos;
        f.text = m_text.mid(start, m_pos - start).trimmed();
    }
    // The delimiter belongs to this field: a comma, or a line end (CR LF counting as one).
    if (m_pos < m_text.size() && m_text.at(m_pos) == u'\r' && m_pos + 1 < m_text.size() &&
        m_text.at(m_pos + 1) == u'\n')
        m_pos += 2;
    else if (m_pos < m_text.size())
        ++m_pos;
    return f;
}

std::optional<long long> parseInteger(const QString& s) {
    // Trimming first lets every kind of blank around the number pass, as before; toLongLong
    // itself refuses blanks inside, group separators, other digits and overflow.
    bool ok = false;
    const long long v = s.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<std::int16_t> parseInt16(const QString& s) {
    const auto v = parseInteger(s);
    if (!v || *v < std::numeric_limits<std::int16_t>::min() ||
        *v > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

double leadingNumber(const QString& text) {
    // Blanks, tabs and line breaks are left out wherever they stand, as the old programs' number
    // reading did, so " 1 2" reads as 12.
    QString t;
    t.reserve(text.size());
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            t += c;
    }
    const auto isDigit = [&](qsizetype p) {
        return p < t.size() && t.at(p) >= u'0' && t.at(p) <= u'9';
    };
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; isDigit(i); ++i)
        ++digits;
    if (i < t.size() && t.at(i) == u'.') {
        for (++i; isDigit(i); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < t.size() && (t.at(j) == u'+' || t.at(j) == u'-'))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            i = j;
        }
    }
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

} // namespace tarvu
