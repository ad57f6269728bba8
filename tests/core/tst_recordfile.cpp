// SPDX-License-Identifier: MIT
// The record file "tarvu.rec": layout, damaged files, Shift-JIS input and the atomic rewrite.
#include "core/formats/recordfile.h"
#include "core/formats/textio.h"
#include "core/gamefolder.h"
#include "core/session.h"
#include "support/coretest.h"

#include <QFileInfo>
#include <QRegularExpression>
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
    void oneDamagedLine_data();
    void oneDamagedLine();
    void entriesSpreadOverLines_data();
    void entriesSpreadOverLines();
    void countBelowOneIsNoRecord();
    void encodings_data();
    void encodings();
    void zeroCountKeepsTexts();
    void sanitisedNamesKeepTheLayout();
    void shiftJisFile();
    void loadMissingOrUnreadable();
    void failedSaveKeepsOldFile();
    void saveNeverMakesAStageWorse();
    void saveNeverReplacesAnUnreadableFile_data();
    void saveNeverReplacesAnUnreadableFile();
    void damagedFileIsKeptBeforeTheRewrite();
    void noRewriteWithoutTheCopy();
};

void TstRecordFile::roundTrip() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    // A game holding a record on stage 3 that the file saved below does not have.
    RecordTable held;
    held[3] = {u"d"_s, u"t"_s, 9, u"n"_s};
    QVERIFY(coretest::writeBytes(folder.recordFile(), encodeText(formatRecordFile(held))));
    coretest::MemorySettingsStore store;
    Session session(folder, store);
    QVERIFY(session.loadRecords().messages.empty());
    QCOMPARE(session.records()[3].moves, std::int16_t(9));
    QVERIFY(QFile::remove(folder.recordFile()));

    RecordTable t;
    t[1] = {u"2024/05/06"_s, u"09:07"_s, 23, u"山田, 太郎"_s};
    t[50] = {u"24/5/6"_s, u"23:59"_s, 12, u"Smith"_s};
    t[100] = {u"2024/12/31"_s, u"00:00"_s, 32767, QString()};
    QVERIFY(saveRecordFile(folder.recordFile(), t).ok());
    const Result<RecordText> r = readRecordFile(folder.recordFile());
    QCOMPARE(r.status, Status::Ok);
    QCOMPARE(r.value.table[1], t[1]);
    QCOMPARE(r.value.table[50], t[50]);
    QVERIFY(r.value.table == t);
    QVERIFY(session.loadRecords().messages.empty());
    QVERIFY(session.records() == t); // stage 3's record does not survive the load
}

void TstRecordFile::firstRecordOnStage7() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    const Result<RecordText> load = readRecordFile(folder.recordFile());
    QCOMPARE(load.status, Status::Missing);
    QVERIFY(!QFile::exists(folder.recordFile()));
    RecordTable t = load.value.table;
    t[7] = {u"2024/05/06"_s, u"12:34"_s, 23, u"山田"_s};
    QVERIFY(saveRecordFile(folder.recordFile(), t).ok());
    const QByteArray bytes = coretest::readBytes(folder.recordFile());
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
    const RecordText r = readRecordText(text);
    const RecordTable& t = r.table;
    QCOMPARE(r.entries, 100);
    QCOMPARE(t[1].moves, std::int16_t(1));
    QCOMPARE(t[100].moves, std::int16_t(100));
    QCOMPARE(t[100].date, u"d100"_s);
    const QStringList lines = formatRecordFile(t).split(u"\r\n"_s);
    QCOMPARE(lines.size(), 101); // 100 lines and the empty text after the last CR LF
    QCOMPARE(lines[99], u"\"d100\",\"t\",100,\"n\""_s);
}

void TstRecordFile::damaged_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entriesRead");
    QTest::addColumn<int>("stage");
    QTest::addColumn<RecordEntry>("entry");
    QTest::addColumn<QString>("unread"); // the stages that could not be read
    const RecordEntry none;
    QTest::newRow("empty file") << QString() << 0 << 1 << none << u"1～100"_s;
    QTest::newRow("short: read part") << u"\"a\",\"b\",3,\"c\"\r\n\"d\",\"e\",4,\"f\"\r\n"_s << 2
                                      << 2 << RecordEntry{u"d"_s, u"e"_s, 4, u"f"_s} << u"3～100"_s;
    QTest::newRow("short: rest empty")
        << u"\"a\",\"b\",3,\"c\"\r\n"_s << 1 << 2 << none << u"2～100"_s;
    QTest::newRow("cut inside an entry")
        << u"\"a\",\"b\",3,\"c\"\r\n\"d\",\"e\""_s << 1 << 2
        << RecordEntry{u"d"_s, u"e"_s, 0, QString()} << u"2～100"_s;
    QTest::newRow("cut after the count")
        << u"\"a\",\"b\",3,\"c\"\r\n\"d\",\"e\",12"_s << 1 << 2
        << RecordEntry{u"d"_s, u"e"_s, 0, QString()} << u"2～100"_s;
    QTest::newRow("count not a number") << u"\"a\",\"b\",abc,\"c\"\r\n"_s << 0 << 1
                                        << RecordEntry{u"a"_s, u"b"_s, 0, u"c"_s} << u"1～100"_s;
    QTest::newRow("later entries still read")
        << u"\"a\",\"b\",abc,\"c\"\r\n\"d\",\"e\",4,\"f\"\r\n"_s << 1 << 2
        << RecordEntry{u"d"_s, u"e"_s, 4, u"f"_s} << u"1, 3～100"_s;
    QTest::newRow("count above 16 bits") << u"\"a\",\"b\",40000,\"c\""_s << 0 << 1
                                         << RecordEntry{u"a"_s, u"b"_s, 0, u"c"_s} << u"1～100"_s;
    QTest::newRow("count below 16 bits") << u"\"a\",\"b\",-40000,\"c\""_s << 0 << 1
                                         << RecordEntry{u"a"_s, u"b"_s, 0, u"c"_s} << u"1～100"_s;
    QTest::newRow("empty count") << u"\"a\",\"b\",,\"c\""_s << 0 << 1
                                 << RecordEntry{u"a"_s, u"b"_s, 0, u"c"_s} << u"1～100"_s;
    QTest::newRow("lines broken anywhere")
        << u"\"a\"\r\n\"b\"\r\n 7 \r\n\"c\"\r\n\"d\",\"e\"\r\n8\r\n\"f\""_s << 2 << 2
        << RecordEntry{u"d"_s, u"e"_s, 8, u"f"_s} << u"3～100"_s;
}

void TstRecordFile::damaged() {
    QFETCH(QString, text);
    QFETCH(int, entriesRead);
    QFETCH(int, stage);
    QFETCH(RecordEntry, entry);
    QFETCH(QString, unread);
    const RecordText r = readRecordText(text);
    QCOMPARE(r.entries, entriesRead);
    QCOMPARE(r.table[stage], entry);
    QCOMPARE(r.table[100], RecordEntry{});
    QCOMPARE(stageRanges(r.unreadStages), unread);
}

// A whole file of 100 entries with one line damaged in each way a real folder can end up with:
// the damage costs that stage alone, every later stage reads as written.
void TstRecordFile::oneDamagedLine_data() {
    QTest::addColumn<QByteArray>("line"); // stage 40's line, in place of its good one
    QTest::addColumn<bool>("textsKept");  // the damaged entry keeps its texts
    QTest::newRow("extra field") << QByteArray("\"d40\",\"t40\",40,\"n40\",\"x\"") << true;
    QTest::newRow("missing field") << QByteArray("\"d40\",\"t40\",40") << false;
    QTest::newRow("unclosed quote") << QByteArray("\"d40\",\"t40,40,\"n40\"") << false;
    QTest::newRow("text after a quote") << QByteArray("\"d40\"x,\"t40\",40,\"n40\"") << true;
    QTest::newRow("count not a number") << QByteArray("\"d40\",\"t40\",4O,\"n40\"") << true;
    QTest::newRow("empty line") << QByteArray() << false;
    QTest::newRow("binary") << QByteArray("\x01\x02\"\xFF,,,,\"\"\"", 12) << false;
}

void TstRecordFile::oneDamagedLine() {
    QFETCH(QByteArray, line);
    QFETCH(bool, textsKept);
    QByteArray file;
    for (int stage = 1; stage <= 100; ++stage)
        file += (stage == 40 ? line
                             : "\"d" + QByteArray::number(stage) + "\",\"t" +
                                   QByteArray::number(stage) + "\"," + QByteArray::number(stage) +
                                   ",\"n" + QByteArray::number(stage) + "\"") +
                "\r\n";
    const RecordText r = readRecordText(decodeText(file));
    QCOMPARE(r.unreadStages, std::vector<int>{40});
    QCOMPARE(r.entries, 99);
    for (int stage : {1, 39, 41, 100})
        QCOMPARE(r.table[stage], (RecordEntry{u"d%1"_s.arg(stage), u"t%1"_s.arg(stage),
                                              std::int16_t(stage), u"n%1"_s.arg(stage)}));
    QCOMPARE(r.table[40].moves, std::int16_t(0));
    if (textsKept)
        QCOMPARE(r.table[40].date, u"d40"_s);
}

// Another installation may spread its entries over the lines differently: read as before.
void TstRecordFile::entriesSpreadOverLines_data() {
    QTest::addColumn<QString>("separator"); // between two entries
    QTest::addColumn<QString>("inside");    // between the fields of one entry
    QTest::newRow("all on one line") << u","_s << u","_s;
    QTest::newRow("a field a line") << u"\r\n"_s << u"\r\n"_s;
    QTest::newRow("LF only") << u"\n"_s << u","_s;
    QTest::newRow("blank lines between") << u"\r\n\r\n"_s << u","_s;
}

void TstRecordFile::entriesSpreadOverLines() {
    QFETCH(QString, separator);
    QFETCH(QString, inside);
    QStringList entries;
    for (int stage = 1; stage <= 100; ++stage)
        entries << QStringList{u"\"d%1\""_s.arg(stage), u"\"t\""_s, QString::number(stage),
                               u"\"n\""_s}
                       .join(inside);
    const RecordText r = readRecordText(entries.join(separator));
    QVERIFY(r.unreadStages.empty());
    QCOMPARE(r.entries, 100);
    QCOMPARE(r.table[77], (RecordEntry{u"d77"_s, u"t"_s, 77, u"n"_s}));
}

// A count below 1 is no record, whatever the file says: it could never be beaten. Its texts stay.
void TstRecordFile::countBelowOneIsNoRecord() {
    const RecordText r = readRecordText(u"\"d\",\"t\",-5,\"n\"\r\n"_s.repeated(100));
    QVERIFY(r.unreadStages.empty());
    QCOMPARE(r.table[1], (RecordEntry{u"d"_s, u"t"_s, 0, u"n"_s}));
    QVERIFY(!r.table[100].hasRecord());
}

// Each line is decoded on its own: one byte that is not UTF-8 cannot garble the other names, and
// a byte-order mark decides the encoding of the whole file.
void TstRecordFile::encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names"); // of stages 1 and 2
    const QByteArray yamada = QStringLiteral("山田").toUtf8();
    QTest::newRow("UTF-8 with one Shift-JIS line")
        << "\"d\",\"t\",1,\"" + yamada + "\"\r\n\"d\",\"t\",2,\"\x83\x84\x83\x7D\"\r\n"
        << QStringList{u"山田"_s, u"ヤマ"_s};
    QTest::newRow("UTF-8 with one stray byte")
        << "\"d\",\"t\",1,\"" + yamada + "\"\r\n\"d\",\"t\",2,\"a\xFF\"\r\n"
        << QStringList{u"山田"_s, u"a\uFFFD"_s};
    QString utf16 = u"\"d\",\"t\",1,\"山田\"\r\n\"d\",\"t\",2,\"ヤマダ\"\r\n"_s;
    QByteArray le("\xFF\xFE");
    QByteArray be("\xFE\xFF");
    for (const QChar c : utf16) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    QTest::newRow("UTF-16 little-endian") << le << QStringList{u"山田"_s, u"ヤマダ"_s};
    QTest::newRow("UTF-16 big-endian") << be << QStringList{u"山田"_s, u"ヤマダ"_s};
    QTest::newRow("UTF-8 with a byte-order mark")
        << "\xEF\xBB\xBF\"d\",\"t\",1,\"" + yamada + "\"\r\n\"d\",\"t\",2,\"x\"\r\n"
        << QStringList{u"山田"_s, u"x"_s};
}

void TstRecordFile::encodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    const RecordTable t = readRecordText(decodeText(bytes)).table;
    QCOMPARE(t[1].name, names[0]);
    QCOMPARE(t[2].name, names[1]);
    QCOMPARE(t[1].date, u"d"_s); // no byte-order mark left in the first field
    QCOMPARE(t[2].moves, std::int16_t(2));
}

void TstRecordFile::zeroCountKeepsTexts() {
    const QString line = u"\"2001/02/03\",\"04:05\",0,\"古い名前\""_s;
    const RecordTable t = readRecordText(line + u"\r\n"_s).table;
    QVERIFY(!t[1].hasRecord());
    QCOMPARE(t[1].name, u"古い名前"_s);
    QCOMPARE(formatRecordFile(t).split(u"\r\n"_s).first(), line);
}

void TstRecordFile::sanitisedNamesKeepTheLayout() {
    RecordTable t;
    t[1] = {u"d"_s, u"t"_s, 5, u"a\"b\r\nc"_s};
    t[2] = {u"d2"_s, u"t2"_s, 6, u"n2"_s};
    const RecordText r = readRecordText(formatRecordFile(t));
    const RecordTable& back = r.table;
    QCOMPARE(r.entries, 100);
    QCOMPARE(back[1].name, u"a＂b c"_s);
    QCOMPARE(back[2], t[2]);
}

void TstRecordFile::shiftJisFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    QVERIFY(coretest::writeBytes(folder.recordFile(),
                                 "\"96/01/02\",\"10:20\",15,\"\x8E\x52\x93\x63\"\r\n"
                                 "\"96/01/03\",\"11:22\",16,\"\x83\x84\x83\x7D\x83\x5F\"\r\n"));
    const Result<RecordText> load = readRecordFile(folder.recordFile());
    QCOMPARE(load.status, Status::Ok);
    const RecordTable& t = load.value.table;
    QCOMPARE(t[1], (RecordEntry{u"96/01/02"_s, u"10:20"_s, 15, u"山田"_s}));
    QCOMPARE(t[2].name, u"ヤマダ"_s);
}

// A missing or unreadable file reads as an empty table, and the game's load drops what it held.
void TstRecordFile::loadMissingOrUnreadable() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    coretest::MemorySettingsStore store;
    Session session(folder, store);
    RecordTable t;
    t[4] = {u"d"_s, u"t"_s, 3, u"n"_s};
    const auto holdStage4 = [&] {
        QVERIFY(coretest::writeBytes(folder.recordFile(), encodeText(formatRecordFile(t))));
        QVERIFY(session.loadRecords().messages.empty());
        QCOMPARE(session.records()[4], t[4]);
        QVERIFY(QFile::remove(folder.recordFile()));
    };

    holdStage4();
    Result<RecordText> load = readRecordFile(folder.recordFile());
    QCOMPARE(load.status, Status::Missing);
    QVERIFY(load.value.table == RecordTable{});
    QVERIFY(session.loadRecords().messages.empty());
    QVERIFY(session.records() == RecordTable{});
    QVERIFY(coretest::entries(dir.path()).isEmpty());

    holdStage4();
    QVERIFY(QDir(dir.path()).mkdir(QLatin1StringView(kRecordFileName)));
    load = readRecordFile(folder.recordFile());
    QCOMPARE(load.status, Status::Unreadable);
    QVERIFY(load.value.table == RecordTable{});
    QVERIFY(!session.loadRecords().done);
    QVERIFY(session.records() == RecordTable{});
}

void TstRecordFile::failedSaveKeepsOldFile() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    RecordTable t;
    t[1] = {u"d"_s, u"t"_s, 30, u"n"_s};
    QVERIFY(saveRecordFile(folder.recordFile(), t).ok());
    const QByteArray old = coretest::readBytes(folder.recordFile());
    t[2] = {u"d"_s, u"t"_s, 12, u"n"_s};
    QVERIFY(coretest::withWritesFailing(dir.path(), [&] {
        const Result<SavedRecords> save = saveRecordFile(folder.recordFile(), t);
        return !save.ok() && !save.error.isEmpty();
    }));
    QCOMPARE(coretest::readBytes(folder.recordFile()), old);
    QCOMPARE(coretest::entries(dir.path()), QStringList{QLatin1StringView(kRecordFileName)});
#else
    QSKIP("needs a Unix system to make writes fail");
#endif
}

// A record write reads the file again first: a better entry there (from a second copy of the game,
// say) is kept, in the file and in the table handed back; a worse one or a tie gives way.
void TstRecordFile::saveNeverMakesAStageWorse() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    RecordTable onDisk;
    onDisk[1] = {u"2026/01/01"_s, u"01:00"_s, 10, u"other copy"_s};
    onDisk[2] = {u"2026/01/01"_s, u"02:00"_s, 50, u"other copy"_s};
    onDisk[3] = {u"2026/01/01"_s, u"03:00"_s, 30, u"other copy"_s};
    onDisk[4] = {u"2026/01/01"_s, u"04:00"_s, 44, u"other copy"_s};
    QVERIFY(saveRecordFile(folder.recordFile(), onDisk).ok());
    RecordTable mine;
    mine[1] = {u"2026/02/02"_s, u"01:00"_s, 20, u"me"_s}; // worse than the file: the file's stays
    mine[2] = {u"2026/02/02"_s, u"02:00"_s, 40, u"me"_s}; // better: mine
    mine[3] = {u"2026/02/02"_s, u"03:00"_s, 30, u"me"_s}; // a tie: mine, the one just made
    mine[5] = {u"2026/02/02"_s, u"05:00"_s, 5, u"me"_s};  // stage 4: only the file's
    const Result<SavedRecords> save = saveRecordFile(folder.recordFile(), mine);
    QVERIFY2(save.ok(), qPrintable(save.error));
    QVERIFY(save.value.backup.isEmpty());
    RecordTable expected = mine;
    expected[1] = onDisk[1];
    expected[4] = onDisk[4];
    QCOMPARE(save.value.table, expected);
    const Result<RecordText> back = readRecordFile(folder.recordFile());
    QCOMPARE(back.status, Status::Ok);
    QCOMPARE(back.value.table, expected);
}

// A file that exists but cannot be read is never replaced; the message says why.
void TstRecordFile::saveNeverReplacesAnUnreadableFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << u"folder"_s;
    QTest::newRow("too large") << u"too large"_s;
#ifndef Q_OS_WIN
    // QFile::link makes a shortcut on Windows, an ordinary file there; symbolic links need a
    // privilege the player does not have.
    QTest::newRow("link to nothing") << u"link to nothing"_s;
#endif
}

void TstRecordFile::saveNeverReplacesAnUnreadableFile() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = GameFolder(dir.path()).recordFile();
    QByteArray before;
    if (kind == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(QLatin1StringView(kRecordFileName)));
    } else if (kind == u"too large") {
        before = QByteArray(kRecordFileLimit + 1, ' ');
        QVERIFY(coretest::writeBytes(path, before));
    } else {
        QVERIFY(QFile::link(dir.filePath(u"gone"_s), path));
    }
    RecordTable t;
    t[1] = {u"d"_s, u"t"_s, 5, u"n"_s};
    const Result<SavedRecords> save = saveRecordFile(path, t);
    QVERIFY(!save.ok());
    QVERIFY2(save.error.contains(u"tarvu.rec"_s) && save.error.contains(u"保存できません"_s),
             qPrintable(save.error));
    QCOMPARE(coretest::readBytes(path), before);
    QVERIFY(!QFileInfo::exists(dir.filePath(u"gone"_s)));
    QCOMPARE(coretest::entries(dir.path()), QStringList{QLatin1StringView(kRecordFileName)});
}

// Before a damaged file is replaced, its bytes are kept beside it: under the plain name first,
// under a dated name when that holds something else, and not again when it holds the same.
void TstRecordFile::damagedFileIsKeptBeforeTheRewrite() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = GameFolder(dir.path()).recordFile();
    const QByteArray damaged = "\"d\",\"t\",7,\"n\"\r\n\"broken\r\n\"d3\",\"t3\",3,\"n3\"\r\n";
    QVERIFY(coretest::writeBytes(path, damaged));
    const Result<RecordText> load = readRecordFile(path);
    QCOMPARE(load.status, Status::Ok);
    QCOMPARE(stageRanges(load.value.unreadStages), u"2, 4～100"_s);
    QCOMPARE(load.value.table[3].moves, std::int16_t(3));

    RecordTable t = load.value.table;
    t[2] = {u"d2"_s, u"t2"_s, 2, u"n2"_s};
    Result<SavedRecords> save = saveRecordFile(path, t);
    QVERIFY2(save.ok(), qPrintable(save.error));
    QCOMPARE(save.value.backup, u"tarvu.rec.bak"_s);
    QCOMPARE(coretest::readBytes(path + u".bak"_s), damaged);
    QCOMPARE(save.value.table, t);
    QVERIFY(readRecordFile(path).value.unreadStages.empty());

    // A clean file needs no copy.
    save = saveRecordFile(path, t);
    QVERIFY(save.ok() && save.value.backup.isEmpty());

    // Damaged again, differently: the first copy stays, the new one gets a dated name.
    const QByteArray damaged2 = damaged + "junk";
    QVERIFY(coretest::writeBytes(path, damaged2));
    save = saveRecordFile(path, t);
    QVERIFY2(save.ok(), qPrintable(save.error));
    QVERIFY2(QRegularExpression(u"^tarvu\\.rec\\.\\d{8}-\\d{6}\\.bak$"_s)
                 .match(save.value.backup)
                 .hasMatch(),
             qPrintable(save.value.backup));
    QCOMPARE(coretest::readBytes(path + u".bak"_s), damaged);
    QCOMPARE(coretest::readBytes(dir.filePath(save.value.backup)), damaged2);

    // The same damage once more: that content is kept already.
    QVERIFY(coretest::writeBytes(path, damaged));
    save = saveRecordFile(path, t);
    QVERIFY(save.ok());
    QCOMPARE(save.value.backup, u"tarvu.rec.bak"_s);
    QCOMPARE(coretest::entries(dir.path()).size(), 3);
}

// When the copy of a damaged file cannot be made, the damaged file is not replaced either.
void TstRecordFile::noRewriteWithoutTheCopy() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = GameFolder(dir.path()).recordFile();
    const QByteArray damaged = "\"d\",\"t\",7\r\n";
    QVERIFY(coretest::writeBytes(path, damaged));
    // A link to a folder of the test's own, which no writer writes through (and which no reader
    // could hang on, as on a pipe).
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    QVERIFY(QFile::link(dir.filePath(u"folder"_s), path + u".bak"_s));
    RecordTable t;
    t[1] = {u"d"_s, u"t"_s, 5, u"n"_s};
    // The plain name is taken by the link, the dated one is free: the copy goes there.
    Result<SavedRecords> save = saveRecordFile(path, t);
    QVERIFY2(save.ok(), qPrintable(save.error));
    QVERIFY(save.value.backup.endsWith(u".bak"_s) && save.value.backup != u"tarvu.rec.bak"_s);
    QCOMPARE(coretest::readBytes(dir.filePath(save.value.backup)), damaged);

    // Now a folder where no copy can be written at all.
    QVERIFY(coretest::writeBytes(path, damaged));
#ifdef Q_OS_UNIX
    QVERIFY(coretest::withWritesFailing(dir.path(), [&] {
        const Result<SavedRecords> failed = saveRecordFile(path, t);
        return !failed.ok() && failed.error.contains(u"残せませんでした"_s);
    }));
    QCOMPARE(coretest::readBytes(path), damaged);
#endif
}

QTEST_GUILESS_MAIN(TstRecordFile)
#include "tst_recordfile.moc"
