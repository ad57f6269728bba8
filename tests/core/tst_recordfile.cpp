// The record file "tarvu.rec": layout, damaged files, Shift-JIS input and the atomic rewrite.
#include "coretest.h"
#include "records/recordfile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {
const QString kEmptyLine = u"\"\",\"\",0,\"\""_s;

QStringList linesOf(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(u"\r\n"_s);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

class TstRecordFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip();
    void firstRecordOnStage7();
    void moreThan100Entries();
    void damaged_data();
    void damaged();
    void zeroCountKeepsTexts();
    void sanitisedNamesKeepTheLayout();
    void shiftJisFile();
    void loadMissingOrUnreadable();
    void failedSaveKeepsOldFile();
    void countText();
};

void TstRecordFile::roundTrip() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString appPath = dir.path() + u'/';
    KirokuTable t;
    t[1] = {u"2024/05/06"_s, u"09:07"_s, 23, u"山田, 太郎"_s};
    t[50] = {u"24/5/6"_s, u"23:59"_s, -12, u"Smith"_s};
    t[100] = {u"2024/12/31"_s, u"00:00"_s, 32767, QString()};
    QVERIFY(kirokuSave(appPath, t));
    KirokuTable back;
    back[3].tekazu = 9; // must not survive the load
    QCOMPARE(kirokuLoad(appPath, back), LoadResult::Loaded);
    QCOMPARE(back[1], t[1]);
    QCOMPARE(back[50], t[50]);
    QVERIFY(back == t);
}

void TstRecordFile::firstRecordOnStage7() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString appPath = dir.path() + u'/';
    KirokuTable t;
    QCOMPARE(kirokuLoad(appPath, t), LoadResult::Missing);
    QVERIFY(!QFile::exists(appPath + QLatin1StringView(kRecordFileName)));
    t[7] = {u"2024/05/06"_s, u"12:34"_s, 23, u"山田"_s};
    QVERIFY(kirokuSave(appPath, t));
    const QByteArray bytes = coretest::readBytes(appPath + QLatin1StringView(kRecordFileName));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), 100);
    QCOMPARE(bytes.count('\r'), 100);
    const QStringList lines = linesOf(bytes);
    QCOMPARE(lines.size(), 100);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(lines[i], i == 6 ? u"\"2024/05/06\",\"12:34\",23,\"山田\""_s : kEmptyLine);
}

void TstRecordFile::moreThan100Entries() {
    QString text;
    for (int n = 1; n <= 105; ++n)
        text += u"\"d%1\",\"t\",%1,\"n\"\r\n"_s.arg(n);
    int read = -1;
    const KirokuTable t = parseRecordFile(text, &read);
    QCOMPARE(read, 100);
    QCOMPARE(t[1].tekazu, std::int16_t(1));
    QCOMPARE(t[100].tekazu, std::int16_t(100));
    QCOMPARE(t[100].date, u"d100"_s);
    const QStringList lines = formatRecordFile(t).split(u"\r\n"_s);
    QCOMPARE(lines.size(), 101); // 100 lines and the empty text after the last CR LF
    QCOMPARE(lines[99], u"\"d100\",\"t\",100,\"n\""_s);
}

void TstRecordFile::damaged_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entriesRead");
    QTest::addColumn<int>("men");
    QTest::addColumn<KirokuEntry>("entry");
    const KirokuEntry none;
    QTest::newRow("empty file") << QString() << 0 << 1 << none;
    QTest::newRow("short: read part") << u"\"a\",\"b\",3,\"c\"\r\n\"d\",\"e\",4,\"f\"\r\n"_s << 2
                                      << 2 << KirokuEntry{u"d"_s, u"e"_s, 4, u"f"_s};
    QTest::newRow("short: rest empty") << u"\"a\",\"b\",3,\"c\"\r\n"_s << 1 << 2 << none;
    QTest::newRow("cut inside an entry") << u"\"a\",\"b\",3,\"c\"\r\n\"d\",\"e\""_s << 1 << 2
                                         << KirokuEntry{u"d"_s, u"e"_s, 0, QString()};
    QTest::newRow("cut after the count") << u"\"a\",\"b\",3,\"c\"\r\n\"d\",\"e\",12"_s << 1 << 2
                                         << KirokuEntry{u"d"_s, u"e"_s, 0, QString()};
    QTest::newRow("count not a number")
        << u"\"a\",\"b\",abc,\"c\"\r\n"_s << 1 << 1 << KirokuEntry{u"a"_s, u"b"_s, 0, u"c"_s};
    QTest::newRow("later entries still read")
        << u"\"a\",\"b\",abc,\"c\"\r\n\"d\",\"e\",4,\"f\"\r\n"_s << 2 << 2
        << KirokuEntry{u"d"_s, u"e"_s, 4, u"f"_s};
    QTest::newRow("count above 16 bits")
        << u"\"a\",\"b\",40000,\"c\""_s << 1 << 1 << KirokuEntry{u"a"_s, u"b"_s, 0, u"c"_s};
    QTest::newRow("count below 16 bits")
        << u"\"a\",\"b\",-40000,\"c\""_s << 1 << 1 << KirokuEntry{u"a"_s, u"b"_s, 0, u"c"_s};
    QTest::newRow("empty count") << u"\"a\",\"b\",,\"c\""_s << 1 << 1
                                 << KirokuEntry{u"a"_s, u"b"_s, 0, u"c"_s};
    QTest::newRow("lines broken anywhere")
        << u"\"a\"\r\n\"b\"\r\n 7 \r\n\"c\"\r\n\"d\",\"e\"\r\n8\r\n\"f\""_s << 2 << 2
        << KirokuEntry{u"d"_s, u"e"_s, 8, u"f"_s};
}

void TstRecordFile::damaged() {
    QFETCH(QString, text);
    QFETCH(int, entriesRead);
    QFETCH(int, men);
    QFETCH(KirokuEntry, entry);
    int read = -1;
    const KirokuTable t = parseRecordFile(text, &read);
    QCOMPARE(read, entriesRead);
    QCOMPARE(t[men], entry);
    QCOMPARE(t[100], KirokuEntry{});
}

void TstRecordFile::zeroCountKeepsTexts() {
    const QString line = u"\"2001/02/03\",\"04:05\",0,\"古い名前\""_s;
    const KirokuTable t = parseRecordFile(line + u"\r\n"_s);
    QVERIFY(!t[1].hasRecord());
    QCOMPARE(t[1].name, u"古い名前"_s);
    QCOMPARE(formatRecordFile(t).split(u"\r\n"_s).first(), line);
}

void TstRecordFile::sanitisedNamesKeepTheLayout() {
    KirokuTable t;
    t[1] = {u"d"_s, u"t"_s, 5, u"a\"b\r\nc"_s};
    t[2] = {u"d2"_s, u"t2"_s, 6, u"n2"_s};
    int read = 0;
    const KirokuTable back = parseRecordFile(formatRecordFile(t), &read);
    QCOMPARE(read, 100);
    QCOMPARE(back[1].name, u"a＂b c"_s);
    QCOMPARE(back[2], t[2]);
}

void TstRecordFile::shiftJisFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString appPath = dir.path() + u'/';
    QVERIFY(coretest::writeBytes(appPath + QLatin1StringView(kRecordFileName),
                                 "\"96/01/02\",\"10:20\",15,\"\x8E\x52\x93\x63\"\r\n"
                                 "\"96/01/03\",\"11:22\",16,\"\x83\x84\x83\x7D\x83\x5F\"\r\n"));
    KirokuTable t;
    QCOMPARE(kirokuLoad(appPath, t), LoadResult::Loaded);
    QCOMPARE(t[1], (KirokuEntry{u"96/01/02"_s, u"10:20"_s, 15, u"山田"_s}));
    QCOMPARE(t[2].name, u"ヤマダ"_s);
}

void TstRecordFile::loadMissingOrUnreadable() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString appPath = dir.path() + u'/';
    KirokuTable t;
    t[4] = {u"d"_s, u"t"_s, 3, u"n"_s};
    QCOMPARE(kirokuLoad(appPath, t), LoadResult::Missing);
    QVERIFY(t == KirokuTable{});
    QVERIFY(coretest::entries(dir.path()).isEmpty());

    t[4] = {u"d"_s, u"t"_s, 3, u"n"_s};
    QVERIFY(QDir(dir.path()).mkdir(QLatin1StringView(kRecordFileName)));
    QCOMPARE(kirokuLoad(appPath, t), LoadResult::Unreadable);
    QVERIFY(t == KirokuTable{});
}

void TstRecordFile::failedSaveKeepsOldFile() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString appPath = dir.path() + u'/';
    KirokuTable t;
    t[1] = {u"d"_s, u"t"_s, 30, u"n"_s};
    QVERIFY(kirokuSave(appPath, t));
    const QByteArray old = coretest::readBytes(appPath + QLatin1StringView(kRecordFileName));
    t[2] = {u"d"_s, u"t"_s, 12, u"n"_s};
    QVERIFY(coretest::withWritesFailing(dir.path(), [&] {
        QString error;
        return !kirokuSave(appPath, t, &error) && !error.isEmpty();
    }));
    QCOMPARE(coretest::readBytes(appPath + QLatin1StringView(kRecordFileName)), old);
    QCOMPARE(coretest::entries(dir.path()), QStringList{QLatin1StringView(kRecordFileName)});
#else
    QSKIP("needs a Unix system to make writes fail");
#endif
}

void TstRecordFile::countText() {
    QCOMPARE(recordCountText(5), u"5手"_s);
    QCOMPARE(recordCountText(1234), u"1234手"_s);
}

QTEST_GUILESS_MAIN(TstRecordFile)
#include "tst_recordfile.moc"
