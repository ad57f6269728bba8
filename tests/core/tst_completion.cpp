// The completion decision, the stored record and the per-stage solution files.
#include "coretest.h"
#include "records/completion.h"
#include "records/solutionfile.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvu;

// Checks what happens to a finished run: how its move count is judged against the stored record,
// how the new record's date and time are written, and how the move sequence is saved to and read
// back from a file per stage. The judging and formatting tests work on plain values, while the
// file tests each use a temporary directory of their own. Tables in the _data slots feed the test
// of the same name, one call per row.
class TstCompletion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void judgeRun_data();
    void judgeRun();
    void recordOfARun();
    void recordDateUnderOtherLocales_data();
    void recordDateUnderOtherLocales();
    void solutionFileNames_data();
    void solutionFileNames();
    void solutionFileContent();
    void invalidSolutionFiles_data();
    void invalidSolutionFiles();
    void failedSolutionWriteKeepsOldFile();
};

void TstCompletion::judgeRun_data() {
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("run");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("message");
    const QString fresh = u"新しい記録です。おめでとう！"_s;
    const QString tie = u"惜しい！ タイ記録です。"_s;
    const QString worse = u"よくがんばりました。"_s;
    // A previous count of 0 means that no record exists, so 40 wins here although it is the larger
    // number. Otherwise fewer moves are better.
    QTest::newRow("first clearance") << 0 << 40 << Verdict::NewRecord << fresh;
    QTest::newRow("tie") << 30 << 30 << Verdict::Tie << tie;
    QTest::newRow("worse") << 30 << 31 << Verdict::Worse << worse;
    QTest::newRow("better") << 30 << 29 << Verdict::NewRecord << fresh;
    QTest::newRow("better by far") << 32767 << 1 << Verdict::NewRecord << fresh;
    QTest::newRow("tie at the top") << 32767 << 32767 << Verdict::Tie << tie;
    // Signed 16-bit comparison: a negative count read from a file beats every run.
    QTest::newRow("negative record") << -5 << 3 << Verdict::Worse << worse;
    // Shows that only 0 is special: -6 is below -5 and so still counts as better.
    QTest::newRow("run below a negative record") << -5 << -6 << Verdict::NewRecord << fresh;
}

void TstCompletion::judgeRun() {
    QFETCH(int, previous);
    QFETCH(int, run);
    QFETCH(Verdict, verdict);
    QFETCH(QString, message);
    // Only the count takes part in the verdict; the date, time and name are filler.
    KirokuEntry e{u"d"_s, u"t"_s, std::int16_t(previous), u"n"_s};
    QCOMPARE(judge(e, std::int16_t(run)), verdict);
    QCOMPARE(verdictMessage(judge(e, std::int16_t(run))), message);
}

void TstCompletion::recordOfARun() {
    // Single-digit month, day, minute and second show whether the texts are padded with zeros.
    const QDateTime now(QDate(2024, 5, 6), QTime(21, 7, 5));
    const KirokuEntry e = makeRecord(now, 23, u"山田, 太郎"_s);
    QCOMPARE(e.time, u"21:07"_s); // 24-hour hours and minutes, no seconds
    // Seconds are cut off, not rounded: 9:00:59 stays "09:00".
    QCOMPARE(recordTimeText(QDateTime(QDate(2024, 5, 6), QTime(9, 0, 59))), u"09:00"_s);
    QCOMPARE(e.date, u"2024/05/06"_s);
    QCOMPARE(e.tekazu, std::int16_t(23));
    // The comma in the name is kept as it is; the record holds the plain text.
    QCOMPARE(e.name, u"山田, 太郎"_s);
}

void TstCompletion::recordDateUnderOtherLocales_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << u"C"_s;
    QTest::newRow("English") << u"en_GB"_s;
    QTest::newRow("American") << u"en_US"_s;
    QTest::newRow("German") << u"de_DE"_s;
    QTest::newRow("Japanese") << u"ja_JP"_s;
}

// The date and time must come out the same whatever the user's locale, since American or German
// habits would put the parts in another order or use other separators.
void TstCompletion::recordDateUnderOtherLocales() {
    QFETCH(QString, locale);
    // A default-constructed QLocale is a copy of the current default, kept here to be put back.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const QString date = recordDateText(QDateTime(QDate(2026, 1, 2), QTime(23, 59, 30)));
    const QString time = recordTimeText(QDateTime(QDate(2026, 1, 2), QTime(23, 59, 30)));
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the changed locale to later tests.
    QLocale::setDefault(before);
    QCOMPARE(date, u"2026/01/02"_s);
    QCOMPARE(time, u"23:59"_s);
}

// The stage number is the file extension, without padding.
void TstCompletion::solutionFileNames_data() {
    QTest::addColumn<int>("men");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << 1 << u"tarvu.1"_s;
    QTest::newRow("5") << 5 << u"tarvu.5"_s;
    QTest::newRow("100") << 100 << u"tarvu.100"_s;
}

void TstCompletion::solutionFileNames() {
    QFETCH(int, men);
    QFETCH(QString, name);
    QCOMPARE(solutionFileName(men), name);
}

void TstCompletion::solutionFileContent() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file functions join appPath and the file name directly, so the path must end in a slash.
    const QString appPath = dir.path() + u'/';
    QVERIFY(!solutionFileExists(appPath, 5));
    QVERIFY(writeSolutionFile(appPath, 5, u"RRDDLURR"_s));
    QVERIFY(solutionFileExists(appPath, 5));
    // Stage 50 must not be taken as present because the file for stage 5 is.
    QVERIFY(!solutionFileExists(appPath, 50));
    QCOMPARE(coretest::readBytes(appPath + u"tarvu.5"_s), QByteArray("\"RRDDLURR\"\r\n"));
    QCOMPARE(readSolutionFile(appPath, 5).moves, u"RRDDLURR"_s);
    // A later write replaces the whole file.
    QVERIFY(writeSolutionFile(appPath, 5, u"D"_s));
    // The second sequence is shorter than the first, so any leftover of "RRDDLURR" would show up
    // in the bytes.
    QCOMPARE(coretest::readBytes(appPath + u"tarvu.5"_s), QByteArray("\"D\"\r\n"));
    // Nothing but the solution file remains, so saving leaves no temporary file behind.
    QCOMPARE(coretest::entries(dir.path()), QStringList{u"tarvu.5"_s});
}

void TstCompletion::invalidSolutionFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("why"); // part of the message for a damaged file
    const QString empty = u"手順がありません"_s;
    const QString letters = u"U, D, L, R 以外の文字"_s;
    QTest::newRow("empty sequence") << QByteArray("\"\"\r\n") << false << empty;
    // An empty pair of quotes and a file of no bytes are both reported as having no moves.
    QTest::newRow("empty file") << QByteArray() << false << empty;
    QTest::newRow("other letter") << QByteArray("\"UDXR\"\r\n") << false << letters;
    QTest::newRow("lower case") << QByteArray("\"udlr\"\r\n") << false << letters;
    QTest::newRow("blank inside") << QByteArray("\"UD LR\"\r\n") << false << letters;
    QTest::newRow("binary") << QByteArray("\"U\x01\xFF\"") << false << letters;
    // Longer than a move count can hold: the game writes such logs, so it reads them back.
    QTest::newRow("past 16 bits") << "\"" + QByteArray(32768, 'U') + "\"\r\n" << true << QString();
    // This row and the next pin the limit from both sides: exactly kMaxMoveLogLetters is accepted,
    // one letter more is refused.
    QTest::newRow("longest the game keeps") << "\"" + QByteArray(kMaxMoveLogLetters, 'U') + "\"\r\n"
                                            << true << QString();
    QTest::newRow("longer than the game keeps")
        << "\"" + QByteArray(kMaxMoveLogLetters + 1, 'U') + "\"\r\n"
        << false << u"長すぎます"_s;
    // The quotes and line end put this file 4 bytes over the limit. It has too many letters as
    // well, but the size is what gets reported, so that check comes first.
    QTest::newRow("over the size limit") << "\"" + QByteArray(kMoveFileLimit, 'U') + "\"\r\n"
                                         << false << u"大きすぎます"_s;
    QTest::newRow("no line end") << QByteArray("\"LR\"") << true << QString();
}

void TstCompletion::invalidSolutionFiles() {
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString appPath = dir.path() + u'/';
    QFETCH(QString, why);
    // A file that isn't there is reported as Missing, apart from one that is there but damaged,
    // which is Unreadable.
    QCOMPARE(readSolutionFile(appPath, 3).status, ReadStatus::Missing);
    QVERIFY(coretest::writeBytes(appPath + u"tarvu.3"_s, content));
    const SolutionRead r = readSolutionFile(appPath, 3);
    QCOMPARE(r.status, valid ? ReadStatus::Ok : ReadStatus::Unreadable);
    if (valid) {
        // Counts the letters in the raw bytes, so the quotes and line end must be gone and no move
        // lost: "LR" in quotes gives 2.
        QCOMPARE(r.moves.size(), qsizetype(content.count('U') + content.count('L') +
                                           content.count('R') + content.count('D')));
        QVERIFY(r.error.isEmpty());
    } else {
        // A damaged file yields no moves at all, not even the good letters before the bad one;
        // "UDXR" does not give "UD".
        QVERIFY(r.moves.isEmpty());
        QVERIFY2(r.error.contains(u"「tarvu.3」"_s) && r.error.contains(why), qPrintable(r.error));
    }
}

// A save that fails must report an error and leave the earlier solution as it was.
void TstCompletion::failedSolutionWriteKeepsOldFile() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString appPath = dir.path() + u'/';
    QVERIFY(writeSolutionFile(appPath, 7, u"UU"_s));
    QVERIFY(coretest::withWritesFailing(dir.path(), [&] {
        QString error;
        // The && makes sure that error is looked at only after the write has had its chance to
        // fill it.
        return !writeSolutionFile(appPath, 7, u"RRRR"_s, &error) && !error.isEmpty();
    }));
    // The old bytes are intact, neither emptied nor partly overwritten by the failed "RRRR".
    QCOMPARE(coretest::readBytes(appPath + u"tarvu.7"_s), QByteArray("\"UU\"\r\n"));
#else
    QSKIP("needs a Unix system to make writes fail");
#endif
}

// No widgets are involved, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TstCompletion)
#include "tst_completion.moc"
