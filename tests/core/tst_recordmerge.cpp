// SPDX-License-Identifier: MIT
// The record merge: the MS-DOS field split and line, the decision rule and the file handling.
#include "core/formats/recordfile.h"
#include "core/formats/recordmerge.h"
#include "core/gamefolder.h"
#include "support/coretest.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {
// Works through the record merge from small parts to whole files: splitting an MS-DOS line,
// reading its count, filling the list of incoming records, deciding stage by stage, and finally
// running mergeRecordFile in temporary folders. Qt Test calls a slot ending in _data first and
// then runs its namesake once per row. The file tests write a source, merge it into a table held
// in memory, and check that table as well as the record file on disk, because the two must not
// drift apart. Incoming lists count from 0 and tables from 1, so in[0] belongs to stage 1.
QString localFile(const GameFolder& folder) {
    return folder.recordFile();
}

// A local table with a record on every stage: count 50, named "local".
RecordTable fullTable() {
    // The count of 50 leaves room on both sides: an incoming 10 beats it and a 60 does not. The
    // stage number in the name makes an entry that slipped to a neighbouring stage show up in a
    // comparison.
    RecordTable t;
    for (int stage = 1; stage <= kStageCount; ++stage)
        t[stage] = {u"2020/01/01"_s, u"10:00"_s, 50, u"local %1"_s.arg(stage)};
    return t;
}
} // namespace

class TstRecordMerge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void msdosFieldSplit_data();
    void msdosFieldSplit();
    void msdosCounts_data();
    void msdosCounts();
    void msdosLines_data();
    void msdosLines();
    void msdosFileLines();
    void incomingRecFile();
    void decision_data();
    void decision();
    void sourcePath_data();
    void sourcePath();
    void identicalFileSameLines();
    void shortIncomingKeepsLocal_data();
    void shortIncomingKeepsLocal();
    void shiftJisIncoming_data();
    void shiftJisIncoming();
    void msdosNameCannotBreakTheFile();
    void ownFolderIsNoOp();
    void missingSource();
    void failedWriteChangesNothing();
};

// A line with n commas gives n + 1 fields, whatever stands between them. So "a," gives two fields,
// "," gives two empty ones, and the empty line still gives one.
void TstRecordMerge::msdosFieldSplit_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    // QString compares null and empty as equal, so this one value serves for every empty field
    // expected below.
    const QString e;
    QTest::newRow("adjacent commas") << u"a,,b"_s << QStringList{u"a"_s, e, u"b"_s};
    QTest::newRow("trailing comma") << u"a,"_s << QStringList{u"a"_s, e};
    QTest::newRow("every field") << u"a,b,c"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("nothing past the end") << u"a,b"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("empty line") << e << QStringList{e};
    // Quotes are plain characters in this format, so the comma between them still splits: the
    // result is three fields, with the blanks around "a" kept. In tarvu.rec a quoted comma stays
    // inside its field, which is why the two formats need separate parsers.
    QTest::newRow("no trimming, no quoting")
        << u" a ,\"b,c\""_s << QStringList{u" a "_s, u"\"b"_s, u"c\""_s};
    QTest::newRow("lone comma") << u","_s << QStringList{e, e};
    // A line of any length is split whole.
    QTest::newRow("long field") << QString(40000, u'x') + u",y"_s
                                << QStringList{QString(40000, u'x'), u"y"_s};
}

void TstRecordMerge::msdosFieldSplit() {
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(msdosFields(line), fields);
}

// Three outcomes have to be kept apart: a number read from the front of the field, a field without
// a number, which counts as 0, and a number outside 16 bits, which gives no count at all.
void TstRecordMerge::msdosCounts_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("count");
    QTest::newRow("leading blanks") << u" 12"_s << true << 12;
    QTest::newRow("letters after") << u"12abc"_s << true << 12;
    QTest::newRow("empty") << QString() << true << 0;
    QTest::newRow("no number") << u"abc"_s << true << 0;
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Rounding halves
    // away from zero would turn the first into 3 and the last into -3.
    QTest::newRow("2.5 to even") << u"2.5"_s << true << 2;
    QTest::newRow("3.5 to even") << u"3.5"_s << true << 4;
    QTest::newRow("above half") << u"2.51"_s << true << 3;
    QTest::newRow("below half") << u"2.49"_s << true << 2;
    QTest::newRow("-2.5") << u"-2.5"_s << true << -2;
    QTest::newRow("negative") << u"-4"_s << true << -4;
    // Blanks are dropped between digits too, so this reads as 12 and does not stop at 1.
    QTest::newRow("blanks inside") << u" 1 2 "_s << true << 12;
    // The same reading as the settings' numbers: an exponent with digits counts.
    QTest::newRow("exponent") << u"1e2"_s << true << 100;
    QTest::newRow("bare exponent letter") << u"7e"_s << true << 7;
    // Too large even for a double, so it is read like a field without a number and gives a valid
    // 0. The 30 digits further down do fit a double, but not 16 bits, and are therefore refused.
    QTest::newRow("overflow is no number") << u"1e999"_s << true << 0;
    QTest::newRow("largest") << u"32767"_s << true << 32767;
    QTest::newRow("smallest") << u"-32768"_s << true << -32768;
    // The tie goes to the even 32768, one more than 16 bits can hold, so no count comes back.
    QTest::newRow("rounds out of range") << u"32767.5"_s << false << 0;
    QTest::newRow("70000") << u"70000"_s << false << 0;
    QTest::newRow("very long") << u"123456789012345678901234567890"_s << false << 0;
}

void TstRecordMerge::msdosCounts() {
    QFETCH(QString, field);
    QFETCH(bool, valid);
    QFETCH(int, count);
    const auto c = msdosCount(field);
    QCOMPARE(c.has_value(), valid);
    // Without a count there is nothing to dereference; the count column of such a row is only a
    // filler.
    if (valid)
        QCOMPARE(int(*c), count);
}

// Counting fields from 0, the date is field 2, the time 3, the count 4 and the name 6. The others
// are ignored, but they must be present so that the name lands in its place.
void TstRecordMerge::msdosLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << u"1,x,96-01-02,10:20, 12,y,山田"_s << true << u"96/01/02"_s
                           << u"10:20"_s << 12 << u"山田"_s;
    // The third and sixth characters are overwritten with slashes whatever they were: in 960102xx
    // the 0 and the 2 are lost, which leaves 96/10/xx.
    QTest::newRow("any 3rd and 6th characters")
        << u"1,x,960102xx,10:20,5,y,n"_s << true << u"96/10/xx"_s << u"10:20"_s << 5 << u"n"_s;
    // Only field 6 is the name, so a name with a comma loses its tail. The time keeps its
    // surrounding blanks, while the count is read as a number.
    QTest::newRow("name cut at a comma, rest ignored")
        << u"1,x,96.01.02, 9:05 ,7,y,山田,太郎,zzz"_s << true << u"96/01/02"_s << u" 9:05 "_s << 7
        << u"山田"_s;
    // The last comma opens an empty seventh field, so the line is complete and its name is empty.
    QTest::newRow("count with letters after")
        << u",,96-01-02,,12abc,,"_s << true << u"96/01/02"_s << QString() << 12 << QString();
    QTest::newRow("empty count is 0")
        << u",,96-01-02,,,,n"_s << true << u"96/01/02"_s << QString() << 0 << u"n"_s;
    // A count that does not fit rejects the whole line; the good date and name do not save it.
    QTest::newRow("count beyond 16 bits")
        << u",,96-01-02,,70000,,n"_s << false << QString() << QString() << 0 << QString();
    // One comma short: field 5 is the last one and there is no name field, so the line is no
    // record.
    QTest::newRow("six fields") << u"1,x,96-01-02,10:20,12,y"_s << false << QString() << QString()
                                << 0 << QString();
    // "96-01" has five characters, so there is no sixth one to turn into a slash.
    QTest::newRow("date too short")
        << u"1,x,96-01,10:20,12,y,n"_s << false << QString() << QString() << 0 << QString();
    QTest::newRow("empty line") << QString() << false << QString() << QString() << 0 << QString();
}

void TstRecordMerge::msdosLines() {
    QFETCH(QString, line);
    QFETCH(bool, valid);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(int, count);
    QFETCH(QString, name);
    // The line alone, and as the second line of a file after a line with fields left over: the
    // earlier line must not leak into this one, nor this one borrow from it.
    const auto file =
        parseIncomingMsdos(u"a,b,97-03-04,t,99,f,earlier,left over\r\n"_s + line + u"\r\n"_s);
    // The first line has to be read properly for the leak check to mean anything. The -1 stands in
    // for a missing count and can never equal 99.
    QCOMPARE(file[0].moves.value_or(-1), std::int16_t(99));
    QCOMPARE(file[0].name, u"earlier"_s);
    for (const IncomingRecord& r : {splitMsdosLine(line), file[1]}) {
        QCOMPARE(r.moves.has_value(), valid);
        // A rejected line is recognised by its missing count alone; its texts are not checked.
        if (!valid)
            continue;
        QCOMPARE(int(*r.moves), count);
        QCOMPARE(r.date, date);
        QCOMPARE(r.time, time);
        QCOMPARE(r.name, name);
    }
}

void TstRecordMerge::msdosFileLines() {
    // The lines end in CRLF and the last one in a bare LF; both must be accepted. The empty line
    // uses up its slot, so the third line stays with stage 3 and does not move up to stage 2.
    const auto in = parseIncomingMsdos(u"1,x,96-01-02,t1,3,y,a\r\n\r\n1,x,96-01-04,t3,5,y,c\n"_s);
    // The list has 100 entries however few lines the file has, so in[99] may be read without a
    // bounds check.
    QCOMPARE(in.size(), std::size_t(100));
    QCOMPARE(in[0].moves.value_or(-1), std::int16_t(3));
    QVERIFY(!in[1].moves); // the empty line is no record, not a repeat of the line before
    QCOMPARE(in[2].moves.value_or(-1), std::int16_t(5));
    QCOMPARE(in[2].name, u"c"_s);
    QVERIFY(!in[3].moves);
    QVERIFY(!in[99].moves);
}

void TstRecordMerge::incomingRecFile() {
    // The comma inside the quoted name belongs to the name. A count of x leaves the record without
    // a count here, whereas the MS-DOS reader takes such a field as 0; neither can replace a local
    // record.
    const auto in = parseIncomingRec(u"\"d1\",\"t1\",3,\"a,b\"\r\n\"d2\",\"t2\",x,\"c\"\r\n"
                                     u"\"d3\",\"t3\",70000,\"e\"\r\n\"d4\",\"t4\""_s);
    QCOMPARE(in.size(), std::size_t(100));
    QCOMPARE(in[0].moves.value_or(-1), std::int16_t(3));
    QCOMPARE(in[0].name, u"a,b"_s);
    QVERIFY(!in[1].moves);
    QVERIFY(!in[2].moves);
    QVERIFY(!in[3].moves); // cut inside the record
    QVERIFY(!in[99].moves);
}

// An incoming count wins only if it is above 0 and the local count is either 0, meaning no record,
// or larger. Ties keep the local entry.
void TstRecordMerge::decision_data() {
    QTest::addColumn<int>("local");
    QTest::addColumn<bool>("hasIncoming");
    QTest::addColumn<int>("incoming");
    QTest::addColumn<bool>("taken");
    QTest::newRow("tie") << 10 << true << 10 << false;
    QTest::newRow("smaller") << 10 << true << 9 << true;
    QTest::newRow("smallest") << 10 << true << 1 << true;
    QTest::newRow("larger") << 10 << true << 11 << false;
    QTest::newRow("local empty") << 0 << true << 5 << true;
    QTest::newRow("incoming 0") << 10 << true << 0 << false;
    QTest::newRow("incoming 0, local empty") << 0 << true << 0 << false;
    QTest::newRow("incoming negative") << 10 << true << -3 << false;
    QTest::newRow("incoming negative, local empty") << 0 << true << -3 << false;
    // With hasIncoming false no count reaches the merge, so the 0 in the incoming column is never
    // used.
    QTest::newRow("incoming unusable") << 0 << false << 0 << false;
    // A negative local count is not treated as empty: 3 is not smaller than -5, so the local entry
    // stays.
    QTest::newRow("local negative") << -5 << true << 3 << false;
}

void TstRecordMerge::decision() {
    QFETCH(int, local);
    QFETCH(bool, hasIncoming);
    QFETCH(int, incoming);
    QFETCH(bool, taken);
    const std::optional<std::int16_t> m =
        hasIncoming ? std::optional<std::int16_t>(std::int16_t(incoming)) : std::nullopt;
    // The test for m comes first because an empty optional must not be dereferenced. The incoming
    // count is the first argument and the local one the second; swapping them would reverse the
    // rule.
    QCOMPARE(m && isBetterRecord(*m, std::int16_t(local)), taken);

    // The table takes the incoming record whole, or keeps the local entry exactly.
    RecordTable t;
    t[1] = {local ? u"ld"_s : QString(), local ? u"lt"_s : QString(), std::int16_t(local),
            local ? u"ln"_s : QString()};
    // Stage 2 has texts but a count of 0, and its incoming slot has no count. The merge must leave
    // these texts as they are instead of clearing an entry that looks empty.
    t[2] = {u"keep"_s, u"keep"_s, 0, u"keep"_s};
    std::vector<IncomingRecord> in(kStageCount);
    in[0] = {u"id"_s, u"it"_s, m, u"in"_s};
    const RecordTable merged = mergeTables(t, in);
    // A taken record replaces date, time, count and name together, so local and incoming texts
    // never mix in one entry.
    const RecordEntry expected =
        taken ? RecordEntry{u"id"_s, u"it"_s, std::int16_t(incoming), u"in"_s} : t[1];
    QCOMPARE(merged[1], expected);
    QCOMPARE(merged[2], t[2]);
}

// The source picks the file name, tarvu.rec or tarvu.std, and the answer picks the folder. A
// separator goes between them only if the answer does not already end in one.
void TstRecordMerge::sourcePath_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<MergeSource>("source");
    QTest::addColumn<QString>("path");
#ifdef Q_OS_WIN
    const QString sep = u"\\"_s;
#else
    const QString sep = u"/"_s;
#endif
#ifdef Q_OS_WIN
    QTest::newRow("backslash kept")
        << u"A:\\"_s << MergeSource::OtherInstallation << u"A:\\tarvu.rec"_s;
#else
    // Outside Windows a backslash is no path separator, so a trailing one is turned into a slash;
    // left alone, it would become part of the folder's name.
    QTest::newRow("backslash typed at the end names the folder")
        << u"/mnt/old\\"_s << MergeSource::OtherInstallation << u"/mnt/old/tarvu.rec"_s;
#endif
    QTest::newRow("slash kept") << u"/mnt/old/"_s << MergeSource::MsDos << u"/mnt/old/tarvu.std"_s;
    QTest::newRow("separator added")
        << u"/mnt/old"_s << MergeSource::OtherInstallation << u"/mnt/old"_s + sep + u"tarvu.rec"_s;
    // Nothing typed still gets a separator in front of the file name, so the path points at the
    // root folder and not at the current one.
    QTest::newRow("empty answer: root folder")
        << QString() << MergeSource::MsDos << sep + u"tarvu.std"_s;
}

void TstRecordMerge::sourcePath() {
    QFETCH(QString, answer);
    QFETCH(MergeSource, source);
    QFETCH(QString, path);
    QCOMPARE(mergeSourcePath(answer, source), path);
}

void TstRecordMerge::identicalFileSameLines() {
    QTemporaryDir local, other;
    QVERIFY(local.isValid() && other.isValid());
    const GameFolder folder(local.path());
    RecordTable t = fullTable();
    // A count of 0 on both sides means nothing is taken for stage 3, yet its texts must survive
    // saving and merging unchanged. The other stages are ties at 50.
    t[3] = {u"stale"_s, u"texts"_s, 0, u"kept"_s};
    QVERIFY(saveRecordFile(folder.recordFile(), t).ok());
    QVERIFY(saveRecordFile(GameFolder(other.path()).recordFile(), t).ok());
    const QByteArray before = coretest::readBytes(localFile(folder));
    const RecordTable tableBefore = t;
    const Result<void> r = mergeRecordFile(
        folder.recordFile(), t, mergeSourcePath(other.path(), MergeSource::OtherInstallation),
        MergeSource::OtherInstallation);
    QCOMPARE(r.status, Status::Ok);
    QVERIFY(t == tableBefore);
    QCOMPARE(coretest::readBytes(localFile(folder)), before);
}

void TstRecordMerge::shortIncomingKeepsLocal_data() {
    QTest::addColumn<MergeSource>("source");
    QTest::addColumn<QByteArray>("content");
    // Against the local 50, the 10 is taken for stage 1 and the 60 is refused for stage 2. The
    // third line breaks off after the date, and from stage 4 on the source has nothing, so those
    // stages keep their local entries.
    QTest::newRow("tarvu.rec") << MergeSource::OtherInstallation
                               << QByteArray("\"96/01/02\",\"10:20\",10,\"in\"\r\n"
                                             "\"96/01/03\",\"10:21\",60,\"in\"\r\n\"96/01/04\"");
    // The same three cases in the MS-DOS layout; the last line stops in its third field.
    QTest::newRow("tarvu.std") << MergeSource::MsDos
                               << QByteArray("a,b,96-01-02,10:20,10,c,in\r\n"
                                             "a,b,96-01-03,10:21,60,c,in\r\na,b,96");
}

void TstRecordMerge::shortIncomingKeepsLocal() {
    QFETCH(MergeSource, source);
    QFETCH(QByteArray, content);
    QTemporaryDir local, other;
    QVERIFY(local.isValid() && other.isValid());
    const GameFolder folder(local.path());
    RecordTable t = fullTable();
    QVERIFY(saveRecordFile(folder.recordFile(), t).ok());
    const QString src = mergeSourcePath(other.path(), source);
    QVERIFY(coretest::writeBytes(src, content));
    QCOMPARE(mergeRecordFile(folder.recordFile(), t, src, source).status, Status::Ok);
    RecordTable expected = fullTable();
    expected[1] = {u"96/01/02"_s, u"10:20"_s, 10, u"in"_s};
    // The single comparisons come first so that a failure names its stage; the comparison of the
    // whole table then covers the rest.
    QCOMPARE(t[1], expected[1]);
    QCOMPARE(t[2], expected[2]);
    QCOMPARE(t[3], expected[3]);
    QVERIFY(t == expected);
    const Result<RecordText> onDisk = readRecordFile(folder.recordFile());
    QCOMPARE(onDisk.status, Status::Ok);
    QVERIFY(onDisk.value.table == expected);
}

// In Shift_JIS the second byte of a character can fall in the ASCII range, as 0x52 and 0x7D do
// here, so the bytes must be decoded in pairs before the text is usable. Both sources must give
// the same names.
void TstRecordMerge::shiftJisIncoming_data() {
    QTest::addColumn<MergeSource>("source");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("tarvu.rec") << MergeSource::OtherInstallation
                               << QByteArray(
                                      "\"96/01/02\",\"10:20\",10,\"\x8E\x52\x93\x63\"\r\n"
                                      "\"96/01/03\",\"10:21\",11,\"\x83\x84\x83\x7D\x83\x5F\"\r\n");
    QTest::newRow("tarvu.std") << MergeSource::MsDos
                               << QByteArray(
                                      "a,b,96-01-02,10:20,10,c,\x8E\x52\x93\x63\r\n"
                                      "a,b,96-01-03,10:21,11,c,\x83\x84\x83\x7D\x83\x5F\r\n");
}

void TstRecordMerge::shiftJisIncoming() {
    QFETCH(MergeSource, source);
    QFETCH(QByteArray, content);
    QTemporaryDir local, other;
    QVERIFY(local.isValid() && other.isValid());
    const GameFolder folder(local.path());
    const QString src = mergeSourcePath(other.path(), source);
    QVERIFY(coretest::writeBytes(src, content));
    // An empty table and no local file: any positive count wins, and the merge has to create the
    // record file itself.
    RecordTable t;
    QCOMPARE(mergeRecordFile(folder.recordFile(), t, src, source).status, Status::Ok);
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    QCOMPARE(t[1], (RecordEntry{u"96/01/02"_s, u"10:20"_s, 10, u"山田"_s}));
    QCOMPARE(t[2].name, u"ヤマダ"_s);
    QVERIFY(!t[3].hasRecord());
    const Result<RecordText> onDisk = readRecordFile(folder.recordFile());
    QCOMPARE(onDisk.status, Status::Ok);
    QVERIFY(onDisk.value.table == t);
    QCOMPARE(coretest::readBytes(src), content); // the incoming file is only read
}

// An MS-DOS name may hold a bare quote, but tarvu.rec puts its texts in quotes, where the same
// character would end the name early and upset the records after it.
void TstRecordMerge::msdosNameCannotBreakTheFile() {
    QTemporaryDir local, other;
    QVERIFY(local.isValid() && other.isValid());
    const GameFolder folder(local.path());
    const QString src = mergeSourcePath(other.path(), MergeSource::MsDos);
    QVERIFY(coretest::writeBytes(src, "a,b,96-01-02,10:20,10,c,say \"hi\r\n"
                                      "a,b,96-01-03,10:21,11,c,next\r\n"));
    RecordTable t;
    QCOMPARE(mergeRecordFile(folder.recordFile(), t, src, MergeSource::MsDos).status, Status::Ok);
    const Result<RecordText> onDisk = readRecordFile(folder.recordFile());
    QCOMPARE(onDisk.status, Status::Ok);
    // The quote comes back as its full-width form, which looks alike but does not close the field.
    // The intact second record shows that the line structure held.
    QCOMPARE(onDisk.value.table[1].name, u"say ＂hi"_s);
    QCOMPARE(onDisk.value.table[2], (RecordEntry{u"96/01/03"_s, u"10:21"_s, 11, u"next"_s}));
}

void TstRecordMerge::ownFolderIsNoOp() {
    QTemporaryDir local;
    QVERIFY(local.isValid());
    const GameFolder folder(local.path());
    RecordTable t = fullTable();
    // An empty stage among the full ones: 0 against 0 must not count as an improvement either.
    t[9] = RecordEntry{};
    QVERIFY(saveRecordFile(folder.recordFile(), t).ok());
    const QByteArray before = coretest::readBytes(localFile(folder));
    const RecordTable tableBefore = t;
    const Result<void> r =
        mergeRecordFile(folder.recordFile(), t,
                        mergeSourcePath(folder.playerFolder(), MergeSource::OtherInstallation),
                        MergeSource::OtherInstallation);
    QCOMPARE(r.status, Status::Ok);
    QVERIFY(t == tableBefore);
    QCOMPARE(coretest::readBytes(localFile(folder)), before);
}

void TstRecordMerge::missingSource() {
    QTemporaryDir local;
    QVERIFY(local.isValid());
    const GameFolder folder(local.path());
    RecordTable t = fullTable();
    // Neither the source nor its folder exists. The merge has to stop with Missing before it
    // touches the table or creates a local file.
    const Result<void> r = mergeRecordFile(
        folder.recordFile(), t, local.filePath(u"nowhere/tarvu.std"_s), MergeSource::MsDos);
    QCOMPARE(r.status, Status::Missing);
    QVERIFY(t == fullTable());
    QVERIFY(coretest::entries(local.path()).isEmpty()); // no local file made
}

void TstRecordMerge::failedWriteChangesNothing() {
#ifdef Q_OS_UNIX
    QTemporaryDir local, other;
    QVERIFY(local.isValid() && other.isValid());
    const GameFolder folder(local.path());
    RecordTable t = fullTable();
    QVERIFY(saveRecordFile(folder.recordFile(), t).ok());
    const QByteArray before = coretest::readBytes(localFile(folder));
    const QString src = mergeSourcePath(other.path(), MergeSource::OtherInstallation);
    // A count of 1 beats the local 50, so the merge has something to write; with a losing record
    // the failing write might never be tried.
    QVERIFY(coretest::writeBytes(src, "\"96/01/02\",\"10:20\",1,\"in\"\r\n"));
    QVERIFY(coretest::withWritesFailing(local.path(), [&] {
        const Result<void> r =
            mergeRecordFile(folder.recordFile(), t, src, MergeSource::OtherInstallation);
        // Checked here, where the merge ran: as root that is a child process, whose table the
        // parent never sees.
        return r.status == Status::WriteFailed && !r.error.isEmpty() && t == fullTable();
    }));
    QCOMPARE(coretest::readBytes(localFile(folder)), before);
    // The record file must be the only entry, so a failed write may not leave a temporary file
    // behind.
    QCOMPARE(coretest::entries(local.path()), QStringList{QLatin1StringView(kRecordFileName)});
#else
    QSKIP("needs a Unix system to make writes fail");
#endif
}

QTEST_GUILESS_MAIN(TstRecordMerge)
#include "tst_recordmerge.moc"
