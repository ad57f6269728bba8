// SPDX-License-Identifier: MIT
// The saved-position file "tarvu.bku": layout, round trip and damaged files.
#include "core/formats/positionfile.h"
#include "core/gamefolder.h"
#include "support/boards.h"
#include "support/coretest.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {
// The count of 12 and the four-letter log deliberately do not match, so the round trip also shows
// that neither is derived from the other. In the picture, "@" marks the cell that follows it: "┌"
// is cell 3, counted from 0 along the rows.
SavedPosition samplePosition() {
    SavedPosition p;
    p.stage = 5;
    p.moveCount = 12;
    const test::BoardPicture board = test::readBoard(u"└┘┐@┌/─│┤├/┴┬┼#/.─│.");
    p.types = board.types;
    p.characterCell = std::int16_t(board.characterCell);
    p.log = MoveLog(u"RRDL"_s);
    return p;
}

// Line 1 of the sample position with its fields as written.
QStringList sampleFields() {
    // Index 0 is the stage, 1 the move count, 2 to 17 the types of the 16 cells and 18 the
    // character's cell. The damaged rows pick their field by these indexes, so a change of order
    // here shifts them all.
    return {u"5"_s, u"12"_s, u"1"_s,  u"2"_s,  u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s,
            u"9"_s, u"10"_s, u"11"_s, u"12"_s, u"0"_s, u"5"_s, u"6"_s, u"0"_s, u"3"_s};
}

// The value goes in as raw text, so an empty one leaves two commas side by side and one with a
// comma in it adds a field.
QString fileWith(int index, const QString& value) {
    QStringList f = sampleFields();
    f[index] = value;
    return f.join(u',') + u"\r\n\"RRDL\"\r\n"_s;
}
} // namespace

// Qt Test runs each private slot as a test and calls a slot ending in "_data" first, to fill the
// rows that its namesake fetches by column name.
class TstPositionFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void roundTrip_data();
    void roundTrip();
    void fieldsAsASequence();
    void damaged_data();
    void damaged();
    void missing();
    void failedWriteKeepsOldFile();
};

void TstPositionFile::layout() {
    QCOMPARE(formatPosition(samplePosition()), sampleFields().join(u',') + u"\r\n\"RRDL\"\r\n"_s);
}

void TstPositionFile::roundTrip_data() {
    QTest::addColumn<SavedPosition>("position");
    QTest::newRow("on the board") << samplePosition();
    SavedPosition cleared = samplePosition();
    cleared.stage = 100;
    // Cells run from 0 to 15. 16 is one past the board and still valid, while 17 is refused among
    // the damaged rows.
    cleared.characterCell = 16;
    cleared.moveCount = 32767;
    cleared.log = MoveLog(QString(32767, u'R'));
    QTest::newRow("cleared, longest counter") << cleared;
    // A log longer than the counter can count: the game writes it, so it must read it back.
    SavedPosition longLog = samplePosition();
    // Each repeat adds two letters, hence the halving. The move count stays at 12, so a reader
    // that compared it with the log's length would fail here.
    longLog.log = MoveLog(u"RL"_s.repeated(MoveLog::kMaxLetters / 2));
    QTest::newRow("longest log the game keeps") << longLog;
    SavedPosition fresh = samplePosition();
    fresh.stage = 1;
    fresh.moveCount = 0;
    // An empty log is valid as long as its field is there; a file that stops before that field
    // counts as cut.
    fresh.log.clear();
    QTest::newRow("fresh, empty log") << fresh;
}

void TstPositionFile::roundTrip() {
    QFETCH(SavedPosition, position);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QLatin1StringView(kPositionFileName));
    // Starting from other content shows that the write replaces the file instead of needing a free
    // name or adding to the end.
    QVERIFY(coretest::writeBytes(path, "an older and much longer file that is to be replaced"));
    QVERIFY(writePositionFile(path, position).ok());
    for (int i = 0; i < 2; ++i) { // restoring does not consume the file
        const Result<SavedPosition> r = readPositionFile(path);
        QCOMPARE(r.status, Status::Ok);
        QVERIFY(r.error.isEmpty());
        QVERIFY(r.value == position);
    }
}

void TstPositionFile::fieldsAsASequence() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QLatin1StringView(kPositionFileName));
    // Every field stands on its own line, with a blank before the first and around the last comma,
    // and no line end closes the file. The reader must therefore take a line end as a separator
    // just like a comma, and ignore blanks around fields.
    QVERIFY(coretest::writeBytes(
        path, (u" "_s + sampleFields().join(u"\r\n"_s) + u" , \"RRDL\""_s).toUtf8()));
    const Result<SavedPosition> r = readPositionFile(path);
    QCOMPARE(r.status, Status::Ok);
    QVERIFY(r.value == samplePosition());
}

void TstPositionFile::damaged_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("cut"); // the file ends before the last field
    QTest::newRow("empty file") << QByteArray() << true;
    // Blank lines yield no fields, so this is a cut file, whereas the empty stage between commas
    // below is a field with a bad value.
    QTest::newRow("only blank lines") << QByteArray("\r\n\r\n") << true;
    QTest::newRow("cut in line 1") << QByteArray("5,12,1,2,3") << true;
    QTest::newRow("no log") << (sampleFields().join(u',') + u"\r\n"_s).toUtf8() << true;
    QTest::newRow("stage 0") << fileWith(0, u"0"_s).toUtf8() << false;
    QTest::newRow("stage 101") << fileWith(0, u"101"_s).toUtf8() << false;
    QTest::newRow("stage not a number") << fileWith(0, u"abc"_s).toUtf8() << false;
    // Too long even for 64 bits, so the conversion itself has to fail; a wrapped value could land
    // in the valid range.
    QTest::newRow("stage huge") << fileWith(0, u"99999999999999999999999"_s).toUtf8() << false;
    QTest::newRow("stage empty") << fileWith(0, QString()).toUtf8() << false;
    QTest::newRow("count -1") << fileWith(1, u"-1"_s).toUtf8() << false;
    QTest::newRow("count 32768") << fileWith(1, u"32768"_s).toUtf8() << false;
    QTest::newRow("count with a fraction") << fileWith(1, u"1.5"_s).toUtf8() << false;
    QTest::newRow("type 13") << fileWith(2, u"13"_s).toUtf8() << false;
    // Index 17 is the last cell's type and index 2 above the first, so both ends of the board are
    // checked.
    QTest::newRow("type -1") << fileWith(17, u"-1"_s).toUtf8() << false;
    QTest::newRow("cell 17") << fileWith(18, u"17"_s).toUtf8() << false;
    QTest::newRow("cell -1") << fileWith(18, u"-1"_s).toUtf8() << false;
    // Cell 12 is within range, but its type in the sample is 0, so the position is refused for
    // what the two fields say together.
    QTest::newRow("character on an empty cell") << fileWith(18, u"12"_s).toUtf8() << false;
    QTest::newRow("log with another letter")
        << (sampleFields().join(u',') + u"\r\n\"RRXL\"\r\n"_s).toUtf8() << false;
    QTest::newRow("log in lower case")
        << (sampleFields().join(u',') + u"\r\n\"rrdl\"\r\n"_s).toUtf8() << false;
    QTest::newRow("log unclosed") << (sampleFields().join(u',') + u"\r\n\"RRDL\r\n"_s).toUtf8()
                                  << false;
    // The log's letters alone reach the limit, and the other fields and quotes push the file past
    // it.
    QTest::newRow("over the size limit")
        << (sampleFields().join(u',') + u"\r\n\""_s + QString(kMoveFileLimit, u'U') + u"\"\r\n"_s)
               .toUtf8()
        << false;
    // The cell reads as 3 and the 4 lands where the log belongs, without quotes.
    QTest::newRow("log a number") << fileWith(18, u"3,4"_s).toUtf8() << false;
    // The length is given because the first byte is zero, where a plain C string would end.
    QTest::newRow("binary") << QByteArray("\x00\xFF\x8E,\x01\x02\"\xFE", 8) << false;
}

void TstPositionFile::damaged() {
    QFETCH(QByteArray, content);
    QFETCH(bool, cut);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QLatin1StringView(kPositionFileName));
    QVERIFY(coretest::writeBytes(path, content));
    const Result<SavedPosition> r = readPositionFile(path);
    QCOMPARE(r.status, Status::Unreadable);
    QVERIFY(r.value == SavedPosition{}); // nothing of a damaged file is handed on
    QVERIFY(r.error.contains(QLatin1StringView(kPositionFileName)));
    // Compared both ways: the message about an early end must appear for cut files and must not
    // appear for other damage.
    QCOMPARE(r.error.contains(u"途中で終わっています"_s), cut);
}

void TstPositionFile::missing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = GameFolder(dir.path()).positionFile();
    const Result<SavedPosition> r = readPositionFile(path);
    QCOMPARE(r.status, Status::Missing);
    QVERIFY(r.value == SavedPosition{});
    // A folder under the file's name exists but cannot be read, which must not pass for a missing
    // file. The name comes from the constant and the path from GameFolder, so the check below also
    // fails if the two disagree.
    QVERIFY(QDir(dir.path()).mkdir(QLatin1StringView(kPositionFileName)));
    const Result<SavedPosition> d = readPositionFile(path);
    QCOMPARE(d.status, Status::Unreadable);
    QVERIFY(!d.error.isEmpty());
}

void TstPositionFile::failedWriteKeepsOldFile() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QLatin1StringView(kPositionFileName));
    QVERIFY(writePositionFile(path, samplePosition()).ok());
    const QByteArray old = coretest::readBytes(path);
    SavedPosition other = samplePosition();
    // A different stage makes the new content differ from the old, so a write that got through
    // would show in the byte comparison.
    other.stage = 9;
    QVERIFY(coretest::withWritesFailing(dir.path(), [&] {
        const Result<void> w = writePositionFile(path, other);
        return !w.ok() && !w.error.isEmpty();
    }));
    QCOMPARE(coretest::readBytes(path), old);
    // The old file must also be the only entry, so a failed write may not leave a temporary file
    // behind.
    QCOMPARE(coretest::entries(dir.path()), QStringList{QLatin1StringView(kPositionFileName)});
#else
    QSKIP("needs a Unix system to make writes fail");
#endif
}

QTEST_GUILESS_MAIN(TstPositionFile)
#include "tst_positionfile.moc"
