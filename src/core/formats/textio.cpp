// SPDX-License-Identifier: MIT
#include "core/formats/textio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <atomic>
#include <cmath>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tarvu {

namespace {

#ifdef Q_OS_WIN

// Shift-JIS as Windows knows it, code page 932: there on every Windows whatever its ANSI code
// page, and Qt built without ICU has no Shift-JIS of its own. Empty when the bytes are no valid
// Shift-JIS.
std::optional<QString> decodeShiftJis(QByteArrayView line) {
    if (line.isEmpty())
        return QString();
    const int size = int(line.size());
    const int units =
        ::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, line.data(), size, nullptr, 0);
    if (units <= 0)
        return std::nullopt;
    QString text(units, Qt::Uninitialized);
    if (::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, line.data(), size,
                              reinterpret_cast<wchar_t*>(text.data()), units) != units)
        return std::nullopt;
    return text;
}

// One line's bytes, decoded by the first encoding in which they are valid: UTF-8, which both
// systems write, then Shift-JIS, which the Windows and MS-DOS editions wrote. The ANSI code page
// is never asked: 1252's decoder takes almost any byte, so a stray byte would read otherwise than
// on Linux. The order is the Linux edition's, so a file reads the same on both systems.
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

#else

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

#endif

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
    // UTF-8 on every system: it holds every name, where an ANSI code page such as 1252 would turn
    // a Japanese name into question marks, and a file reads the same wherever it was written.
    QStringEncoder utf8(QStringEncoder::Utf8);
    return utf8.encode(text);
}

namespace {

QString notRegularReason() {
    return QCoreApplication::translate("tarvu::TextIo", "通常のファイルではありません");
}

QString tooLargeReason(qint64 size, qint64 limit) {
    return QCoreApplication::translate("tarvu::TextIo",
                                       "ファイルが大きすぎます（%1 バイト。上限は %2 バイトです）")
        .arg(QString::number(size), QString::number(limit));
}

} // namespace

Result<void> checkReadable(const QString& path, qint64 limit) {
    const QFileInfo info(path); // follows links
    if (!info.exists()) {
        if (info.isSymLink())
            return Result<void>::unreadable(
                QCoreApplication::translate("tarvu::TextIo", "リンク先のファイルがありません"));
        return Result<void>::missing();
    }
    if (!info.isFile())
        return Result<void>::unreadable(notRegularReason());
    if (info.size() > limit)
        return Result<void>::unreadable(tooLargeReason(info.size(), limit));
    return Result<void>::done();
}

Result<TextFile> readTextFile(const QString& path, qint64 limit) {
    Result<TextFile> r;
    const Result<void> readable = checkReadable(path, limit);
    r.status = readable.status;
    r.error = readable.error;
    if (!readable.ok())
        return r;
    QFile f(path);
    auto unreadable = [&r](const QString& reason) {
        r.status = Status::Unreadable;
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

Result<void> writeRefusal(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        return Result<void>::writeFailed(
            QCoreApplication::translate("tarvu::TextIo", "リンクになっています"));
    if (info.exists() && !info.isFile())
        return Result<void>::writeFailed(notRegularReason());
    return Result<void>::done();
}

namespace {

#ifdef Q_OS_UNIX
QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}
#endif

QString tooLargeToReadReason(qint64 size, qint64 limit) {
    return QCoreApplication::translate(
               "tarvu::TextIo",
               "書き込むと大きすぎて読み込めなくなるため、書き込みません（%1 バイト。"
               "上限は %2 バイトです）")
        .arg(QString::number(size), QString::number(limit));
}

} // namespace

#ifdef Q_OS_UNIX

Result<void> folderRefusal(const QString& folder) {
    // Without a trailing separator: with one, lstat would look at what a link names instead of
    // at the link itself.
    const QByteArray name = QFile::encodeName(QDir::cleanPath(folder));
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Result<void>::done(); // nothing to write into: every write says so on its own
    if (::access(name.constData(), W_OK) != 0)
        return Result<void>::done();
    const uid_t me = ::geteuid();
    struct stat link {};
    const bool foreignLink = ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode) &&
                             link.st_uid != me && link.st_uid != 0;
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (st.st_uid != me || foreignLink)
        return Result<void>::writeFailed(
            QCoreApplication::translate("tarvu::TextIo", "フォルダ「%1」がほかのユーザーのものです")
                .arg(shown));
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return Result<void>::writeFailed(
            QCoreApplication::translate("tarvu::TextIo",
                                        "フォルダ「%1」にほかのユーザーも書き込めます")
                .arg(shown));
    return Result<void>::done();
}

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

mode_t modeOf(QFileDevice::Permissions p) {
    mode_t m = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH},
    };
    for (const auto& [perm, bit] : bits)
        if (p.testFlag(perm))
            m |= bit;
    return m;
}

// Six letters or digits for a temporary file's name, as other writers use; drawn from the system,
// so that a forked copy does not draw the same.
QByteArray randomSuffix() {
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray s(6, '\0');
    for (char& c : s)
        c = kChars[QRandomGenerator::system()->bounded(int(sizeof kChars - 1))];
    return s;
}

int systemSync(int fd) {
    return ::fsync(fd);
}

std::atomic<SyncCall> activeSync{&systemSync};

int syncToDisk(int fd) {
    return activeSync.load()(fd);
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

Result<void> writeFileAtomic(const QString& path, const QByteArray& bytes, qint64 readLimit,
                             QFileDevice::Permissions noLooserThan) {
    if (bytes.size() > readLimit)
        return Result<void>::writeFailed(tooLargeToReadReason(bytes.size(), readLimit));
    if (Result<void> refusal = folderRefusal(folderOf(path)); !refusal.ok())
        return refusal;
    if (Result<void> refusal = writeRefusal(path); !refusal.ok())
        return refusal;
    const QByteArray target = QFile::encodeName(path);
    // The replacement keeps the mode of the file it replaces where that is tighter; the umask
    // applies on top, as for any new file.
    mode_t mode = modeOf(noLooserThan);
    struct stat old {};
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        mode &= old.st_mode & 0666;
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = target + '.' + randomSuffix();
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return Result<void>::writeFailed(systemReason(errno));
    }
    if (fd < 0)
        return Result<void>::writeFailed(systemReason(EEXIST));
    auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.constData());
        return Result<void>::writeFailed(systemReason(error));
    };
    // Every failure of the data on its way to the disk (a full disk, a quota) shows here, before
    // the old file is touched.
    if (!writeAll(fd, bytes) || syncToDisk(fd) != 0)
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    // A link put in its place meanwhile is refused too; rename would replace the link, not what
    // it names, but the player would find their file gone.
    if (Result<void> refusal = writeRefusal(path); !refusal.ok()) {
        ::unlink(temp.constData());
        return refusal;
    }
    if (::rename(temp.constData(), target.constData()) != 0)
        return fail(errno);
    // The new name reaches the disk with the folder; where that fails, the data is there anyway.
    if (const int dir = ::open(QFile::encodeName(folderOf(path)).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        (void)syncToDisk(dir);
        ::close(dir);
    }
    return Result<void>::done();
}

SyncCall replaceSyncCall(SyncCall call) {
    return activeSync.exchange(call ? call : &systemSync);
}

#else

SyncCall replaceSyncCall(SyncCall call) {
    return call;
}

Result<void> folderRefusal(const QString&) {
    return Result<void>::done();
}

Result<void> writeFileAtomic(const QString& path, const QByteArray& bytes, qint64 readLimit,
                             QFileDevice::Permissions) {
    if (bytes.size() > readLimit)
        return Result<void>::writeFailed(tooLargeToReadReason(bytes.size(), readLimit));
    if (Result<void> refusal = writeRefusal(path); !refusal.ok())
        return refusal;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Result<void>::writeFailed(f.errorString());
    // The data sits in the device's buffer until flushed; commit() does not notice a failed
    // flush (disk full) and would rename an empty file over the old one, so flush first.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const QString reason = f.errorString();
        f.cancelWriting();
        return Result<void>::writeFailed(reason);
    }
    if (!f.commit())
        return Result<void>::writeFailed(f.errorString());
    return Result<void>::done();
}

#endif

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
