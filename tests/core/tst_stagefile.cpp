// SPDX-License-Identifier: MIT
// Reading the stage file: line addressing and every way a line can be malformed.
#include "core/formats/stagefile.h"
#include "core/session.h"
#include "support/coretest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvu;

// Checks the stage reader at two levels: parseStageLine on single lines of text, and readStage on
// files written to a temporary folder, where the line number and the file name come into play. A
// good line holds sixteen tile types and a start position, and the tables list spellings that must
// give the same stage and lines that must be refused with a fitting reason. The last test goes one
// level up, to the message a Session makes of a missing file.
class TestStageFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineAddressing();
    void malformed_data();
    void malformed();
    void blanks_data();
    void blanks();
    void missingFileAndLine();
};

namespace {
// Opening with WriteOnly empties an existing file, so a test can call this again on the same path
// to replace the content. The file is closed when f goes out of scope, so the bytes are written
// out before the reader opens it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// Builds a valid line of 17 numbers: firstType, fifteen fives and the start. line(5, 0) is sixteen
// fives and then 0. The caller adds the line end.
QByteArray line(int firstType, int start) {
    QByteArray l = QByteArray::number(firstType);
    for (int i = 1; i < 16; ++i)
        l += ",5";
    return l + ',' + QByteArray::number(start);
}
} // namespace

void TestStageFile::lineAddressing() {
    QTemporaryDir dir;
    QByteArray text;
    for (int n = 1; n <= 100; ++n)
        text += line(n % 12 + 1, n % 16) + "\r\n";
    const QString path = dir.filePath(QStringLiteral("tarvu.dat"));
    writeFile(path, text);
    // Lines count from 1. These are both ends of the file and two lines between them.
    for (int n : {1, 2, 57, 100}) {
        const Result<Stage> r = readStage(path, n);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(int(r.value.types[0]), n % 12 + 1);
        QCOMPARE(int(r.value.start), n % 16);
    }
    // Blanks between numbers are ignored; LF-only lines read the same.
    writeFile(path, "12, 12 ,12,12,12,12,12,12,12,12,12,12, 5,5,5,5 , 12\n" + line(1, 0) + "\n");
    const Result<Stage> r = readStage(path, 1);
    QVERIFY2(r.ok(), qPrintable(r.error));
    // Index 12 is the first of the four fives after twelve 12s; a blank taken for a number of its
    // own would shift it.
    QCOMPARE(int(r.value.types[12]), 5);
    QCOMPARE(int(r.value.start), 12);
    QVERIFY(readStage(path, 2).ok());
}

void TestStageFile::malformed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reasonPart");
    // The reason names the count that was found, here one short because the start is missing.
    QTest::newRow("16 numbers") << "5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5"
                                << "16 個";
    QTest::newRow("18 numbers") << "5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,0,0"
                                << "17 個より多く";
    QTest::newRow("empty line") << ""
                                << "0 個";
    QTest::newRow("type 13") << "13,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,1"
                             << "13";
    QTest::newRow("negative type") << "-1,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,1"
                                   << "-1";
    // The sixteen positions are numbered from 0, so 15 is the last and 16 the first one out of
    // range.
    QTest::newRow("start 16") << "5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,16"
                              << "開始位置 16";
    // Type 0 is in range but means no tile, and the start 0 points at that very cell. Both numbers
    // are fine alone; only together are they refused.
    QTest::newRow("start on empty") << "0,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,0"
                                    << "タイルがありません";
    QTest::newRow("not a number") << "5,5,x,5,5,5,5,5,5,5,5,5,5,5,5,5,0"
                                  << "数値ではありません";
    // The reason counts fields from 1, so the gap after the first comma is number 2.
    QTest::newRow("empty field") << "5,,5,5,5,5,5,5,5,5,5,5,5,5,5,5,0"
                                 << "2 番目";
    // All 17 numbers are there and good; the comma after the last one is enough to refuse the
    // line.
    QTest::newRow("trailing comma") << "5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,0,"
                                    << "余分なカンマ";
    QTest::newRow("huge number") << "5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,99999999999999999999"
                                 << "数値ではありません";
    // Ten digits are refused before they are read: 4294967301 would wrap to tile type 5 in 32 bits.
    QTest::newRow("ten-digit type") << "4294967301,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,1"
                                    << "「4294967301」は数値ではありません";
    // Nine digits are a number, and out of range as a tile type.
    QTest::newRow("nine-digit type") << "123456789,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,1"
                                     << "種類 123456789 は";
    QTest::newRow("letters after the digits") << "5,5,12ab,5,5,5,5,5,5,5,5,5,5,5,5,5,0"
                                              << "「12ab」は数値ではありません";
    // A blank ends a number as a comma does, so blanks can make a line too long.
    QTest::newRow("blank splits a field") << "5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,1 0"
                                          << "17 個より多く";
    QTest::newRow("a sign alone") << "5,5,+,5,5,5,5,5,5,5,5,5,5,5,5,5,0"
                                  << "「+」は数値ではありません";
    QTest::newRow("two signs") << "5,5,+-5,5,5,5,5,5,5,5,5,5,5,5,5,5,0"
                               << "「+-5」は数値ではありません";
    QTest::newRow("full-width digit") << "5,5,\uFF15,5,5,5,5,5,5,5,5,5,5,5,5,5,0"
                                      << "数値ではありません";
    // A sign is no digit: nine digits after it are still a number.
    QTest::newRow("signed nine digits") << "-123456789,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,1"
                                        << "種類 -123456789 は";
    // The blank before the first of the two commas does not end the field a second time: that
    // comma still belongs to the second number, and the third is the one missing.
    QTest::newRow("blanks then two commas") << "5,5 , ,5,5,5,5,5,5,5,5,5,5,5,5,5,5,0"
                                            << "3 番目の数値がありません";
}

void TestStageFile::blanks_data() {
    QTest::addColumn<QString>("text");
    // Twelve 12s, four 5s and the start 12, which is the first of the 5s. The rows below spell
    // this same line in other ways, so one set of expected values serves them all.
    const QString commas = QStringLiteral("12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12");
    QTest::newRow("commas only") << commas;
    // replace() changes the string it is called on, so it works on a copy of the constant.
    QTest::newRow("blanks only") << QString(commas).replace(u',', u' ');
    QTest::newRow("runs of blanks and tabs")
        << QString(commas).replace(u',', QStringLiteral(" \t "));
    QTest::newRow("blanks around some commas")
        << QStringLiteral(" 12 ,12, 12 ,12,12,12,12,12,12,12,12,12 , 5,5,5,5,12 ");
    QTest::newRow("signs") << QStringLiteral("+12,12,12,12,12,12,12,12,12,12,12,12,+5,5,5,5,+12");
    // Six pairs of 12 and two of 5: a single blank and a comma with blanks around it separate
    // numbers equally well.
    QTest::newRow("blanks and commas mixed")
        << QStringLiteral("12 12,12 12,12 12,12 12,12 12,12 12 ,5 5, 5 5 12");
}

void TestStageFile::blanks() {
    QFETCH(QString, text);
    const Result<Stage> r = parseStageLine(text);
    QVERIFY2(r.ok(), qPrintable(r.error));
    for (int k = 0; k < 16; ++k)
        QCOMPARE(int(r.value.types[std::size_t(k)]), k < 12 ? 12 : 5);
    QCOMPARE(int(r.value.start), 12);
}

void TestStageFile::malformed() {
    QFETCH(QString, text);
    QFETCH(QString, reasonPart);
    const Result<Stage> r = parseStageLine(text);
    // The status alone would not show which rule refused the line, so a part of the reason is
    // compared as well.
    QCOMPARE(r.status, Status::Unreadable);
    QVERIFY2(r.error.contains(reasonPart), qPrintable(r.error));
}

void TestStageFile::missingFileAndLine() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvu.dat"));
    // The reader only says the file is missing; the session names it for the player.
    Result<Stage> r = readStage(path, 1);
    // This has to run before the first writeFile below, while the folder is still empty.
    QCOMPARE(r.status, Status::Missing);
    QVERIFY(r.error.isEmpty());
    coretest::MemorySettingsStore store;
    Session session(GameFolder(dir.path()), store);
    const Outcome missing = session.loadStage(1);
    // The session turns the empty error into exactly one message of kind Error, with the path in
    // the system's own separators.
    QVERIFY(!missing.done);
    QCOMPARE(missing.messages.size(), std::size_t(1));
    QCOMPARE(missing.messages.front().kind, Message::Kind::Error);
    QCOMPARE(missing.messages.front().text,
             u"面データファイル「"_s + QDir::toNativeSeparators(session.folder().stageFile()) +
                 u"」が見つかりません。"_s);
    // Two good lines, so asking for the third fails only because the file ends before it.
    writeFile(path, line(5, 0) + "\r\n" + line(5, 0) + "\r\n");
    r = readStage(path, 3);
    QVERIFY(!r.ok());
    QVERIFY2(r.error.contains(QStringLiteral("第 3 行")), qPrintable(r.error));
    writeFile(path, line(5, 0) + "\r\n5,5\r\n");
    r = readStage(path, 2);
    QVERIFY(!r.ok());
    // parseStageLine knows neither file nor line, so readStage has to add both to the reason.
    QVERIFY2(r.error.contains(QStringLiteral("tarvu.dat")) &&
                 r.error.contains(QStringLiteral("第 2 行")),
             qPrintable(r.error));
}

QTEST_GUILESS_MAIN(TestStageFile)
#include "tst_stagefile.moc"
