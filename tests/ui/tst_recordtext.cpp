// SPDX-License-Identifier: MIT
// How the records read on screen: the verdict's message, the count, and the lines of the
// stage-selection list with their fixed columns.
#include "support/coretest.h"
#include "ui/recordtext.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvu;

// Sets the texts made by the record-text functions against literal strings, so a single shifted
// space fails. Verdicts and list lines run once per data row; the count and the header need no
// rows. Each list line is compared whole first and then cut into its columns, which ties the
// literals to the column rule.
class TstRecordText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void verdictMessages_data();
    void verdictMessages();
    void countText();
    void header();
    void lines_data();
    void lines();
};

void TstRecordText::verdictMessages_data() {
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("message");
    QTest::newRow("new record") << Verdict::NewRecord << u"新しい記録です。おめでとう！"_s;
    QTest::newRow("tie") << Verdict::Tie << u"惜しい！ タイ記録です。"_s;
    QTest::newRow("worse") << Verdict::Worse << u"よくがんばりました。"_s;
}

void TstRecordText::verdictMessages() {
    QFETCH(Verdict, verdict);
    QFETCH(QString, message);
    QCOMPARE(verdictMessage(verdict), message);
}

void TstRecordText::countText() {
    QCOMPARE(recordCountText(5), u"5手"_s);
    QCOMPARE(recordCountText(1234), u"1234手"_s);
}

void TstRecordText::header() {
    const QString h = stageListHeader();
    QCOMPARE(h, u"面番号         記  録"_s);
    // Positions count characters, not screen width: three characters and nine spaces put 記 at 12,
    // and two more spaces put 録 at 15.
    QCOMPARE(h.indexOf(u'記'), 12);
    QCOMPARE(h.indexOf(u'録'), 15);
}

void TstRecordText::lines_data() {
    QTest::addColumn<int>("stage");
    QTest::addColumn<RecordEntry>("entry");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("line");
    const RecordEntry rec{u"2024/05/06"_s, u"12:34"_s, 23, u"山田"_s};
    RecordEntry five = rec;
    five.moves = 12345;
    // Zero moves beside a filled date, time and name: the row using it still expects 記録なし.
    const RecordEntry staleTexts{u"2024/05/06"_s, u"12:34"_s, 0, u"山田"_s};
    QTest::newRow("no record") << 1 << RecordEntry{} << false << u"   1       記録なし"_s;
    QTest::newRow("no record, file, old texts")
        << 42 << staleTexts << true << u"  42       記録なし"_s;
    QTest::newRow("record") << 7 << rec << false << u"   7   23  2024/05/06  12:34  山田"_s;
    QTest::newRow("record with file")
        << 7 << rec << true << u"   7   23* 2024/05/06  12:34  山田"_s;
    // The widest case: " 100" fills columns 1-4 and 12345 fills 5-9, so the two numbers touch.
    QTest::newRow("five-digit count")
        << 100 << five << true << u" 10012345* 2024/05/06  12:34  山田"_s;
}

void TstRecordText::lines() {
    QFETCH(int, stage);
    QFETCH(RecordEntry, entry);
    QFETCH(bool, fileExists);
    QFETCH(QString, line);
    const QString got = stageListLine(stage, entry, fileExists);
    QCOMPARE(got, line);
    // The columns, from position 1: stage 1-4, count 5-9, mark 10, blank 11, text from 12.
    QCOMPARE(got.left(4).trimmed(), QString::number(stage));
    QCOMPARE(got.at(10), u' ');
    if (entry.hasRecord()) {
        QCOMPARE(got.mid(4, 5).trimmed(), QString::number(entry.moves));
        QCOMPARE(got.at(9), fileExists ? u'*' : u' ');
        QCOMPARE(got.mid(11, entry.date.size()), entry.date);
    } else {
        // Columns 5-11 stay blank without a record, so an existing file adds no star.
        QCOMPARE(got.mid(4, 7), QString(7, u' '));
        QCOMPARE(got.mid(11), u"記録なし"_s);
    }
}

QTEST_GUILESS_MAIN(TstRecordText)
#include "tst_recordtext.moc"
