/*
 * Turns file bytes into text and back, and splits text into fields and numbers. Reading collects
 * all bytes before decoding them; writing encodes the text into a temporary file that takes the
 * target's place at commit. FieldReader keeps one position in its text, and next() moves it past
 * the field and its delimiter, so fields can only be taken in order. The number parsers return
 * nullopt rather than a partial value.
 */
#include "records/textio.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <limits>

namespace tarvu {

QString decodeText(const QByteArray& bytes) {
    // Stateless makes a multi-byte character cut off at the end of the bytes count as an error,
    // instead of being held back for a further call.
    QStringDecoder system(QStringDecoder::System, QStringDecoder::Flag::Stateless);
    QString text = system.decode(bytes);
    if (!system.hasError())
        return text;
    // Whether Qt knows this encoding depends on its build, so isValid() is asked before decoding.
    QStringDecoder sjis("Shift_JIS");
    if (sjis.isValid()) {
        QString alt = sjis.decode(bytes);
        if (!sjis.hasError())
            return alt;
    }
    return text; // neither fits: keep the system reading with replacement characters
}

QByteArray encodeText(const QString& text) {
    QStringEncoder system(QStringEncoder::System);
    return system.encode(text);
}

TextFile readTextFile(const QString& path) {
    QFile f(path);
    if (!f.exists())
        return {ReadStatus::Missing, {}};
    if (!f.open(QIODevice::ReadOnly))
        return {ReadStatus::Unreadable, {}};
    const QByteArray bytes = f.readAll();
    // readAll() returns what it got without reporting a failure, so a read that broke off shows
    // only here.
    if (f.error() != QFileDevice::NoError)
        return {ReadStatus::Unreadable, {}};
    return {ReadStatus::Ok, decodeText(bytes)};
}

bool writeTextFileAtomic(const QString& path, const QString& text, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = encodeText(text);
    // The data sits in the device's buffer until flushed; commit() does not notice a failed
    // flush (disk full) and would rename an empty file over the old one, so flush first.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

QString quoted(const QString& text) {
    QString s;
    s.reserve(text.size() + 2);
    s += u'"';
    // For example, a"b followed by CR LF and c is stored as one line, with a full-width quote
    // after the a and a single blank before the c.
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
    // Works on a copy of the position, so asking takes nothing. A comma is not skipped: a lone ","
    // still starts an empty field.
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
        // Without a closing quote the field takes the rest of the text, line breaks included.
        const qsizetype end = close < 0 ? m_text.size() : close;
        f.text = m_text.mid(m_pos + 1, end - m_pos - 1);
        m_pos = close < 0 ? m_text.size() : close + 1;
        // Anything up to the delimiter after the closing quote is dropped.
        while (m_pos < m_text.size() && m_text.at(m_pos) != u',' && !isLineEnd(m_text.at(m_pos)))
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos) != u',' && !isLineEnd(m_text.at(m_pos)))
            ++m_pos;
        f.text = m_text.mid(start, m_pos - start).trimmed();
    }
    // Exactly one delimiter is consumed, so "1,,2" gives "1", "" and "2". After "1," at the end of
    // the text no further field follows.
    if (m_pos < m_text.size() && m_text.at(m_pos) == u',')
        ++m_pos; // the comma belongs to this field
    else if (m_pos < m_text.size() && m_text.at(m_pos) == u'\r') {
        ++m_pos;
        if (m_pos < m_text.size() && m_text.at(m_pos) == u'\n')
            ++m_pos;
    } else if (m_pos < m_text.size() && m_text.at(m_pos) == u'\n')
        ++m_pos;
    return f;
}

std::optional<long long> parseInteger(const QString& s) {
    const QString t = s.trimmed();
    // Twenty characters hold a sign and 19 digits; leading zeros count towards the limit.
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
        // Tested before multiplying, because signed overflow is undefined. The limit leaves room
        // for a last digit of 9, making 9223372036854775799 the largest value accepted.
        if (v > (std::numeric_limits<long long>::max() - 9) / 10)
            return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    return neg ? -v : v;
}

// Range is checked on the wide value before narrowing: "-32768" passes, "32768" gives nullopt
// instead of wrapping.
std::optional<std::int16_t> parseInt16(const QString& s) {
    const auto v = parseInteger(s);
    if (!v || *v < std::numeric_limits<std::int16_t>::min() ||
        *v > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

} // namespace tarvu
