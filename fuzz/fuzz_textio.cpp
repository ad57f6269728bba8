// SPDX-License-Identifier: MIT
// The field reader of the text conventions over arbitrary bytes, and the decoder itself.
#include "fuzzcommon.h"

#include "core/formats/textio.h"

using namespace tarvu;

namespace {

// What a quoted text reads back as: quotes and line breaks cannot be stored.
QString storable(const QString& t) {
    QString s;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u'"')
            s += QChar(0xFF02);
        else if (c == u'\r' || c == u'\n') {
            s += u' ';
            if (c == u'\r' && i + 1 < t.size() && t.at(i + 1) == u'\n')
                ++i;
        } else
            s += c;
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);

    // What the writers produce from a decoded text reads back the same (the system encoding is
    // UTF-8 where the fuzzers run, so every text can be written).
    FUZZ_CHECK(decodeText(encodeText(text)) == text);
    // Decoding goes line by line: a decoded text has a line where the bytes had one.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    FUZZ_CHECK(splitLines(text).size() <= std::size_t(bytes.count('\n') + bytes.count('\r') + 1));
    FUZZ_CHECK(!text.startsWith(QChar::ByteOrderMark));

    FieldReader r(text);
    qsizetype fields = 0;
    for (;;) {
        const bool atEnd = r.atEnd();
        const auto f = r.next();
        FUZZ_CHECK(atEnd == !f.has_value());
        if (!f)
            break;
        // Each field takes at least one character, so the reader always ends.
        FUZZ_CHECK(++fields <= text.size());
        if (!f->quoted) {
            FUZZ_CHECK(f->text == f->text.trimmed());
            FUZZ_CHECK(!f->text.contains(u',') && !f->text.contains(u'\r') &&
                       !f->text.contains(u'\n'));
        } else {
            FUZZ_CHECK(!f->text.contains(u'"'));
        }
        const auto n = parseInteger(f->text);
        const auto n16 = parseInt16(f->text);
        FUZZ_CHECK(n16.has_value() == (n && *n >= -32768 && *n <= 32767));
        if (n16) {
            FUZZ_CHECK(*n16 == *n);
            FUZZ_CHECK(parseInt16(QString::number(*n16)) == n16);
        }

        // A field written back by the writers' quoting reads back as one quoted field.
        FieldReader back(quoted(f->text) + QLatin1StringView(kCrLf) + f->text);
        const auto b = back.next();
        FUZZ_CHECK(b && b->quoted && b->text == storable(f->text));
    }
    FUZZ_CHECK(r.atEnd() && !r.next());
    return 0;
}
