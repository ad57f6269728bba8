// SPDX-License-Identifier: MIT
#include "core/formats/textio.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <limits>

namespace tarvu {

namespace {

// One line's bytes, decoded by the first encoding in which they are valid.
void appendDecodedLine(QString& out, QByteArrayView line) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
    if (!utf8.hasError()) {
        out += text;
        return;
    }
    // On Windows the system encoding is the ANSI code page the Windows edition wrote; on Linux
    // it is UTF-8 again and adds nothing.
    QStringDecoder system(QStringDecoder::System, QStringDecoder::Flag::Stateless);
    if (system.name() != QByteArrayView("UTF-8")) {
        QString alt = system.decode(line);
        if (!system.hasError()) {
            out += alt;
            return;
        }
    }
    QStringDecoder sjis("Shift_JIS");
    if (sjis.isValid()) {
        QString alt = sjis.decode(line);
        if (!sjis.hasError()) {
            out += alt;
            return;
        }
    }
    out += text; // nothing fits: UTF-8 with replacement characters
}

} // namespace

namespace {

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
    QStringEncoder system(QStringEncoder::System);
    return system.encode(text);
}

namespace {

QString notRegularReason() {
    return QStringLiteral("通常のファイルではありません");
}

QString tooLargeReason(qint64 size, qint64 limit) {
    return QStringLiteral("ファイルが大きすぎます（%1 バイト。上限は %2 バイトです）")
        .arg(size)
        .arg(limit);
}

} // namespace

ReadStatus checkReadable(const QString& path, qint64 limit, QString* reason) {
    const QFileInfo info(path); // follows links
    if (!info.exists()) {
        if (info.isSymLink()) {
            if (reason)
                *reason = QStringLiteral("リンク先のファイルがありません");
            return ReadStatus::Unreadable;
        }
        return ReadStatus::Missing;
    }
    if (!info.isFile()) {
        if (reason)
            *reason = notRegularReason();
        return ReadStatus::Unreadable;
    }
    if (info.size() > limit) {
        if (reason)
            *reason = tooLargeReason(info.size(), limit);
        return ReadStatus::Unreadable;
    }
    return ReadStatus::Ok;
}

ReadResult<TextFile> readTextFile(const QString& path, qint64 limit) {
    ReadResult<TextFile> r;
    r.status = checkReadable(path, limit, &r.error);
    if (r.status != ReadStatus::Ok)
        return r;
    QFile f(path);
    auto unreadable = [&r](const QString& reason) {
        r.status = ReadStatus::Unreadable;
        r.error = reason;
        r.value = {};
        return r;
    };
    if (!f.open(QIODevice::ReadOnly))
        return unreadable(f.errorString());
    r.value.bytes = f.read(limit + 1);
    if (f.error() != QFileDevice::NoError)
        return unreadable(f.errorString());
    if (r.value.bytes.size() > limit)
        return unreadable(tooLargeReason(r.value.bytes.size(), limit));
    r.value.text = decodeText(r.value.bytes);
    return r;
}

QString writeRefusal(const QString& path) {
    const QFileInfo info(path); // follows links
    if (info.exists())
        return info.isFile() ? QString() : notRegularReason();
    if (info.isSymLink())
        return QStringLiteral("リンク先のファイルがありません");
    return {};
}

WriteResult writeFileAtomic(const QString& path, const QByteArray& bytes) {
    if (const QString refusal = writeRefusal(path); !refusal.isEmpty())
        return {false, refusal};
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {false, f.errorString()};
    // The data sits in the device's buffer until flushed; commit() does not notice a failed
    // flush (disk full) and would rename an empty file over the old one, so flush first.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const QString reason = f.errorString();
        f.cancelWriting();
        return {false, reason};
    }
    if (!f.commit())
        return {false, f.errorString()};
    return {true, {}};
}

WriteResult writeTextFileAtomic(const QString& path, const QString& text) {
    return writeFileAtomic(path, encodeText(text));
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
    const QString t = s.trimmed();
    if (t.isEmpty() || t.size() > 20)
        return std::nullopt;
    qsizetype i = 0;
    bool neg = false;
    if (t.at(0) == u'-' || t.at(0) == u'+') {
        neg = t.at(0) == u'-';
        i = 1;
    }
    if (i >= t.size())
        return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (v > (std::numeric_limits<long long>::max() - 9) / 10)
            return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    return neg ? -v : v;
}

std::optional<std::int16_t> parseInt16(const QString& s) {
    const auto v = parseInteger(s);
    if (!v || *v < std::numeric_limits<std::int16_t>::min() ||
        *v > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

} // namespace tarvu
