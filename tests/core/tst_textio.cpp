// SPDX-License-Identifier: MIT
// The shared text conventions: field reading, quoting, decoding and the atomic write.
#include "core/formats/stagefile.h"
#include "core/formats/textio.h"
#include "support/coretest.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {

#ifdef Q_OS_LINUX
// Makes a folder append-only for as long as it lives: files can be made and written in it, but
// no name in it can be removed or replaced, so the rename that ends an atomic write fails.
// Needs root and a file system with the attribute (ext4 has it, tmpfs has not).
class AppendOnlyFolder {
public:
    explicit AppendOnlyFolder(const QString& dir) : m_dir(dir) { m_active = set(true); }
    ~AppendOnlyFolder() {
        if (m_active)
            (void)set(false);
    }
    AppendOnlyFolder(const AppendOnlyFolder&) = delete;
    AppendOnlyFolder& operator=(const AppendOnlyFolder&) = delete;
    [[nodiscard]] bool active() const { return m_active; }

private:
    [[nodiscard]] bool set(bool on) const {
        const int fd = ::open(QFile::encodeName(m_dir).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QString m_dir;
    bool m_active = false;
};
#endif

} // namespace

class TstTextio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldReader_data();
    void fieldReader();
    void parseInt16Values_data();
    void parseInt16Values();
    void quotedSanitises_data();
    void quotedSanitises();
    void decodesShiftJis_data();
    void decodesShiftJis();
    void writesUtf8OnEverySystem_data();
    void writesUtf8OnEverySystem();
    void readTextFileStatus();
    void fileOfTheLimitIsRead_data();
    void fileOfTheLimitIsRead();
    void fileLargerThanItsReportedSizeIsStopped();
    void atomicWriteReplaces();
    void failedWriteKeepsOldFile();
    void failedRenameKeepsOldFile();
};

void TstTextio::fieldReader_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QList<bool>>("quotedFlags");
    QTest::newRow("across line breaks")
        << u"\"a\",1\r\n\"b\",2\r\n"_s << QStringList{u"a"_s, u"1"_s, u"b"_s, u"2"_s}
        << QList<bool>{true, false, true, false};
    QTest::newRow("breaks in odd places")
        << u"\"a\"\r\n\"b\"\n3\r4"_s << QStringList{u"a"_s, u"b"_s, u"3"_s, u"4"_s}
        << QList<bool>{true, true, false, false};
    QTest::newRow("comma inside quotes")
        << u"\"x,y\",5"_s << QStringList{u"x,y"_s, u"5"_s} << QList<bool>{true, false};
    QTest::newRow("blanks around numbers")
        << u"  12 , -3 ,\t7\r\n"_s << QStringList{u"12"_s, u"-3"_s, u"7"_s}
        << QList<bool>{false, false, false};
    QTest::newRow("empty fields") << u"\"\",,\"\""_s << QStringList{QString(), QString(), QString()}
                                  << QList<bool>{true, false, true};
    QTest::newRow("blanks inside quotes kept")
        << u"\" a \",\"b\""_s << QStringList{u" a "_s, u"b"_s} << QList<bool>{true, true};
    QTest::newRow("unclosed quote runs to the end")
        << u"1,\"ab"_s << QStringList{u"1"_s, u"ab"_s} << QList<bool>{false, true};
    QTest::newRow("nothing") << u"\r\n  \r\n"_s << QStringList{} << QList<bool>{};
}

void TstTextio::fieldReader() {
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QFETCH(QList<bool>, quotedFlags);
    FieldReader r(text);
    QStringList got;
    QList<bool> gotQuoted;
    while (!r.atEnd()) {
        const auto f = r.next();
        QVERIFY(f);
        got << f->text;
        gotQuoted << f->quoted;
    }
    QVERIFY(!r.next());
    QCOMPARE(got, fields);
    QCOMPARE(gotQuoted, quotedFlags);
}

void TstTextio::parseInt16Values_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << u"12"_s << true << 12;
    QTest::newRow("blanks and minus") << u" -3 "_s << true << -3;
    QTest::newRow("largest") << u"32767"_s << true << 32767;
    QTest::newRow("smallest") << u"-32768"_s << true << -32768;
    QTest::newRow("one above") << u"32768"_s << false << 0;
    QTest::newRow("one below") << u"-32769"_s << false << 0;
    QTest::newRow("huge") << u"99999999999999999999"_s << false << 0;
    QTest::newRow("letters") << u"abc"_s << false << 0;
    QTest::newRow("trailing letters") << u"12abc"_s << false << 0;
    QTest::newRow("fraction") << u"1.5"_s << false << 0;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("sign only") << u"-"_s << false << 0;
    QTest::newRow("blank inside") << u"1 2"_s << false << 0;
    QTest::newRow("group separator") << u"1,000"_s << false << 0;
    QTest::newRow("full-width digits") << u"１２"_s << false << 0;
    QTest::newRow("no-break spaces around") << u"\u00a07\u00a0"_s << true << 7;
    QTest::newRow("plus sign") << u"+7"_s << true << 7;
}

void TstTextio::parseInt16Values() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const auto v = parseInt16(text);
    QCOMPARE(v.has_value(), valid);
    if (valid)
        QCOMPARE(int(*v), value);
}

void TstTextio::quotedSanitises_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"山田 太郎"_s << u"\"山田 太郎\""_s;
    QTest::newRow("empty") << QString() << u"\"\""_s;
    QTest::newRow("double quote") << u"a\"b"_s << u"\"a＂b\""_s;
    QTest::newRow("CR LF") << u"a\r\nb"_s << u"\"a b\""_s;
    QTest::newRow("LF") << u"a\nb"_s << u"\"a b\""_s;
    QTest::newRow("CR") << u"a\rb"_s << u"\"a b\""_s;
    QTest::newRow("comma kept") << u"a,b"_s << u"\"a,b\""_s;
}

void TstTextio::quotedSanitises() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(quoted(text), expected);
    // Whatever the text, it reads back as exactly one field.
    FieldReader r(quoted(text) + u",1"_s);
    QCOMPARE(r.next()->text, expected.mid(1, expected.size() - 2));
    QCOMPARE(r.next()->text, u"1"_s);
}

void TstTextio::decodesShiftJis_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("kanji") << QByteArray("\x8E\x52\x93\x63") << u"山田"_s;
    QTest::newRow("kana") << QByteArray("\x83\x84\x83\x7D\x83\x5F") << u"ヤマダ"_s;
    QTest::newRow("half-width kana") << QByteArray("\xC0\xDB\xB3") << u"ﾀﾛｳ"_s;
    QTest::newRow("in a record line")
        << QByteArray("\"1996/01/02\",\"10:20\",15,\"\x8E\x52\x93\x63\"\r\n")
        << u"\"1996/01/02\",\"10:20\",15,\"山田\"\r\n"_s;
    QTest::newRow("system encoding first") << QByteArray("山田") << u"山田"_s;
    // Line by line: one line's encoding does not decide another's.
    QTest::newRow("UTF-8 and Shift-JIS lines")
        << QByteArray("山田\r\n\x83\x84\x83\x7D\r\n") << u"山田\r\nヤマ\r\n"_s;
    QTest::newRow("byte-order marks are no text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                                "a")
                                                  << u"a"_s;
    // Found by fuzzing: half a surrogate pair in UTF-16 cannot be written back in UTF-8.
    QTest::newRow("UTF-16 with half a surrogate pair")
        << QByteArray("\xFE\xFF\x00\x61\xDF\x00\x00\x62", 8) << u"a\uFFFDb"_s;
}

void TstTextio::decodesShiftJis() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeText(bytes), text);
    QCOMPARE(decodeText(encodeText(text)), text); // what the writers store of it reads the same
}

// The files read the same wherever they were written, and no code page loses a name: the writers
// store UTF-8 on Windows too, whatever its ANSI code page.
void TstTextio::writesUtf8OnEverySystem_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("kanji") << u"山田"_s << QByteArray("\xE5\xB1\xB1\xE7\x94\xB0");
    QTest::newRow("half-width kana")
        << u"ﾀﾛｳ"_s << QByteArray("\xEF\xBE\x80\xEF\xBE\x9B\xEF\xBD\xB3");
    QTest::newRow("accented Latin") << u"José"_s << QByteArray("Jos\xC3\xA9");
    QTest::newRow("plain ASCII") << u"Taro, 12"_s << QByteArray("Taro, 12");
}

void TstTextio::writesUtf8OnEverySystem() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeText(text), bytes);
    QCOMPARE(decodeText(bytes), text);
}

void TstTextio::readTextFileStatus() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(readTextFile(dir.filePath(u"none"_s), kStageFileLimit).status, Status::Missing);
    QVERIFY(coretest::writeBytes(dir.filePath(u"sjis"_s), "\x8E\x52\x93\x63"));
    const Result<TextFile> f = readTextFile(dir.filePath(u"sjis"_s), kStageFileLimit);
    QCOMPARE(f.status, Status::Ok);
    QCOMPARE(f.value.text, u"山田"_s);
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    QCOMPARE(readTextFile(dir.filePath(u"folder"_s), kStageFileLimit).status, Status::Unreadable);
}

void TstTextio::fileOfTheLimitIsRead_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("one byte under the limit") << kStageFileLimit - 1 << true;
    QTest::newRow("exactly the limit") << kStageFileLimit << true;
    QTest::newRow("one byte over the limit") << kStageFileLimit + 1 << false;
}

// A stage file padded with blanks to a size around its reader's limit: the reader takes every
// file up to the limit itself, and refuses the first byte beyond it.
void TstTextio::fileOfTheLimitIsRead() {
    QFETCH(qint64, size);
    QFETCH(bool, read);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"tarvu.dat"_s);
    QByteArray bytes = "5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,0\r\n";
    bytes += QByteArray(size - bytes.size() - 2, ' ') + "\r\n";
    QCOMPARE(qint64(bytes.size()), size);
    QVERIFY(coretest::writeBytes(path, bytes));
    const Result<TextFile> f = readTextFile(path, kStageFileLimit);
    QCOMPARE(f.status, read ? Status::Ok : Status::Unreadable);
    if (read)
        QCOMPARE(qint64(f.value.bytes.size()), size);
    else
        QVERIFY2(f.error.contains(u"大きすぎます"_s), qPrintable(f.error));
    const Result<Stage> stage = readStage(path, 1);
    QCOMPARE(stage.ok(), read);
}

// Files under /proc report a size of 0 and hold more: only the count of bytes actually read can
// stop such a file at the limit. The file is only read, never written.
void TstTextio::fileLargerThanItsReportedSizeIsStopped() {
    const QString path = u"/proc/self/status"_s;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != 0)
        QSKIP("needs a /proc file that reports a size of 0");
    const qint64 limit = 16;
    QCOMPARE(checkReadable(path, limit).status, Status::Ok); // the reported size passes the check
    const Result<TextFile> small = readTextFile(path, limit);
    QCOMPARE(small.status, Status::Unreadable);
    QVERIFY2(small.error.contains(u"大きすぎます"_s), qPrintable(small.error));
    QVERIFY(small.value.bytes.isEmpty());
    // With room enough the same file reads whole.
    const Result<TextFile> whole = readTextFile(path, kSettingsFileLimit);
    QCOMPARE(whole.status, Status::Ok);
    QVERIFY(whole.value.text.startsWith(u"Name:"_s));
    QVERIFY(whole.value.bytes.size() > limit);
}

void TstTextio::atomicWriteReplaces() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"f.txt"_s);
    QVERIFY(coretest::writeBytes(path, "an older and longer content\r\n"));
    QVERIFY(writeTextFileAtomic(path, u"\"山田\"\r\n"_s, kStageFileLimit).ok());
    QCOMPARE(coretest::readBytes(path), QByteArray("\"山田\"\r\n"));
    QCOMPARE(coretest::entries(dir.path()), QStringList{u"f.txt"_s});
}

void TstTextio::failedWriteKeepsOldFile() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"f.txt"_s);
    const QByteArray old = "old content\r\n";
    QVERIFY(coretest::writeBytes(path, old));
    const bool failedCleanly = coretest::withWritesFailing(dir.path(), [&] {
        const Result<void> w = writeTextFileAtomic(path, QString(2000, u'x'), kStageFileLimit);
        return !w.ok() && !w.error.isEmpty();
    });
    QVERIFY(failedCleanly);
    QCOMPARE(coretest::readBytes(path), old);
    QCOMPARE(coretest::entries(dir.path()), QStringList{u"f.txt"_s});
#else
    QSKIP("needs a Unix system to make writes fail");
#endif
}

// The new file is written but cannot be renamed over the old one: the writer says it failed, and
// the old file is still there, whole.
void TstTextio::failedRenameKeepsOldFile() {
#ifdef Q_OS_LINUX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"folder"_s);
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + u"/f.txt"_s;
    const QByteArray old = "old content\r\n";
    QVERIFY(coretest::writeBytes(path, old));
    // Declared after the temporary folder, so that it is cleared before the folder is removed.
    const AppendOnlyFolder lock(folder);
    if (!lock.active())
        QSKIP("cannot make a folder append-only here: needs root and a file system that has the "
              "attribute (tmpfs has not)");
    // The folder still takes new files: only the rename is stopped.
    QVERIFY(coretest::writeBytes(folder + u"/probe"_s, "x"));
    const Result<void> w = writeTextFileAtomic(path, u"new content\r\n"_s, kStageFileLimit);
    QVERIFY(!w.ok());
    QVERIFY(!w.error.isEmpty());
    QCOMPARE(coretest::readBytes(path), old);
#else
    QSKIP("needs the Linux append-only folder attribute");
#endif
}

QTEST_GUILESS_MAIN(TstTextio)
#include "tst_textio.moc"
