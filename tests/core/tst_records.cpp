// SPDX-License-Identifier: MIT
// The records: how a run compares with the best one, the entry it stores, and the per-stage
// solution files.
#include "core/formats/solutionfile.h"
#include "core/gamefolder.h"
#include "core/records.h"
#include "support/coretest.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvu;

// Follows a finished run through its steps: judge compares its count with the stored one,
// makeRecord turns time, count and name into an entry, and the solution functions name, write and
// read back the move sequence of a stage. The texts and bytes are compared exactly, since they end
// up in files that must read the same on any machine. Tests that touch the disk work in a
// temporary folder of their own and reach the file through GameFolder.
class TstRecords : public QObject {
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

void TstRecords::judgeRun_data() {
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("run");
    QTest::addColumn<Verdict>("verdict");
    // A stored count of 0 means that the stage has no record yet, so 40 wins although it is the
    // larger number.
    QTest::newRow("first clearance") << 0 << 40 << Verdict::NewRecord;
    QTest::newRow("tie") << 30 << 30 << Verdict::Tie;
    QTest::newRow("worse") << 30 << 31 << Verdict::Worse;
    QTest::newRow("better") << 30 << 29 << Verdict::NewRecord;
    QTest::newRow("better by far") << 32767 << 1 << Verdict::NewRecord;
    QTest::newRow("tie at the top") << 32767 << 32767 << Verdict::Tie;
    // Signed 16-bit comparison: a negative count read from a file beats every run.
    QTest::newRow("negative record") << -5 << 3 << Verdict::Worse;
    // Below zero the order is still the signed one: -6 is less than -5 and therefore better.
    QTest::newRow("run below a negative record") << -5 << -6 << Verdict::NewRecord;
}

void TstRecords::judgeRun() {
    QFETCH(int, previous);
    QFETCH(int, run);
    QFETCH(Verdict, verdict);
    RecordEntry e{u"d"_s, u"t"_s, std::int16_t(previous), u"n"_s};
    QCOMPARE(judge(e, std::int16_t(run)), verdict);
}

void TstRecords::recordOfARun() {
    const QDateTime now(QDate(2024, 5, 6), QTime(21, 7, 5));
    const RecordEntry e = makeRecord(now, 23, u"山田, 太郎"_s);
    QCOMPARE(e.time, u"21:07"_s); // 24-hour hours and minutes, no seconds
    // The seconds are cut off and not rounded, so 9:00:59 stays in minute 00, and the hour is
    // padded to two digits.
    QCOMPARE(recordTimeText(QDateTime(QDate(2024, 5, 6), QTime(9, 0, 59))), u"09:00"_s);
    QCOMPARE(e.date, u"2024/05/06"_s);
    QCOMPARE(e.moves, std::int16_t(23));
    QCOMPARE(e.name, u"山田, 太郎"_s);
}

// These locales differ in date order, separators and 12- or 24-hour clock, but the stored texts
// must come out the same under each of them.
void TstRecords::recordDateUnderOtherLocales_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << u"C"_s;
    QTest::newRow("English") << u"en_GB"_s;
    QTest::newRow("American") << u"en_US"_s;
    QTest::newRow("German") << u"de_DE"_s;
    QTest::newRow("Japanese") << u"ja_JP"_s;
}

void TstRecords::recordDateUnderOtherLocales() {
    QFETCH(QString, locale);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const QString date = recordDateText(QDateTime(QDate(2026, 1, 2), QTime(23, 59, 30)));
    const QString time = recordTimeText(QDateTime(QDate(2026, 1, 2), QTime(23, 59, 30)));
    // The default locale is put back before the comparisons, because a failing QCOMPARE leaves the
    // function at once and would pass the changed locale on to later tests.
    QLocale::setDefault(before);
    QCOMPARE(date, u"2026/01/02"_s);
    QCOMPARE(time, u"23:59"_s);
}

// The stage number is appended without padding, so the extension has one to three digits.
void TstRecords::solutionFileNames_data() {
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << 1 << u"tarvu.1"_s;
    QTest::newRow("5") << 5 << u"tarvu.5"_s;
    QTest::newRow("100") << 100 << u"tarvu.100"_s;
}

void TstRecords::solutionFileNames() {
    QFETCH(int, stage);
    QFETCH(QString, name);
    QCOMPARE(solutionFileName(stage), name);
    // The folder puts the file beside the other data files.
    QCOMPARE(GameFolder(u"/games/tarvu/"_s).solutionFile(stage), u"/games/tarvu/"_s + name);
}

void TstRecords::solutionFileContent() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    QVERIFY(!solutionFileExists(folder.solutionFile(5)));
    QVERIFY(writeSolutionFile(folder.solutionFile(5), MoveLog(u"RRDDLURR"_s)).ok());
    QVERIFY(solutionFileExists(folder.solutionFile(5)));
    // Stage 50 shares its first digit with the file just written; the whole name must match, not
    // just its beginning.
    QVERIFY(!solutionFileExists(folder.solutionFile(50)));
    QCOMPARE(coretest::readBytes(dir.filePath(u"tarvu.5"_s)), QByteArray("\"RRDDLURR\"\r\n"));
    QCOMPARE(readSolutionFile(folder.solutionFile(5)).value.letters(), u"RRDDLURR"_s);
    // A later write replaces the whole file.
    QVERIFY(writeSolutionFile(folder.solutionFile(5), MoveLog(u"D"_s)).ok());
    // The second sequence is shorter than the first, so bytes left over from the old eight letters
    // would show here.
    QCOMPARE(coretest::readBytes(dir.filePath(u"tarvu.5"_s)), QByteArray("\"D\"\r\n"));
    QCOMPARE(coretest::entries(dir.path()), QStringList{u"tarvu.5"_s});
}

void TstRecords::invalidSolutionFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("why"); // part of the message for a damaged file
    const QString empty = u"手順がありません"_s;
    const QString letters = u"U, D, L, R 以外の文字"_s;
    QTest::newRow("empty sequence") << QByteArray("\"\"\r\n") << false << empty;
    // A file of no bytes is reported just like a pair of quotes with nothing between them: both
    // hold no moves.
    QTest::newRow("empty file") << QByteArray() << false << empty;
    QTest::newRow("other letter") << QByteArray("\"UDXR\"\r\n") << false << letters;
    QTest::newRow("lower case") << QByteArray("\"udlr\"\r\n") << false << letters;
    QTest::newRow("blank inside") << QByteArray("\"UD LR\"\r\n") << false << letters;
    // The missing line end is not what spoils this file, as the last row shows; the bytes after
    // the U are.
    QTest::newRow("binary") << QByteArray("\"U\x01\xFF\"") << false << letters;
    // Longer than a move count can hold: the game writes such logs, so it reads them back.
    QTest::newRow("past 16 bits") << "\"" + QByteArray(32768, 'U') + "\"\r\n" << true << QString();
    // This row and the next stand on either side of the limit: kMaxLetters moves are read, and one
    // more is refused as too long.
    QTest::newRow("longest the game keeps")
        << "\"" + QByteArray(MoveLog::kMaxLetters, 'U') + "\"\r\n"
        << true << QString();
    QTest::newRow("longer than the game keeps")
        << "\"" + QByteArray(MoveLog::kMaxLetters + 1, 'U') + "\"\r\n"
        << false << u"長すぎます"_s;
    // The quotes and the line end add four bytes, which puts the file over kMoveFileLimit. The
    // message must speak of the file's size and not of its move count, so the size has to be
    // checked first.
    QTest::newRow("over the size limit") << "\"" + QByteArray(kMoveFileLimit, 'U') + "\"\r\n"
                                         << false << u"大きすぎます"_s;
    QTest::newRow("no line end") << QByteArray("\"LR\"") << true << QString();
}

void TstRecords::invalidSolutionFiles() {
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = GameFolder(dir.path()).solutionFile(3);
    QFETCH(QString, why);
    // Before the file exists the answer is Missing, which callers can tell from Unreadable, the
    // status of a damaged file.
    QCOMPARE(readSolutionFile(path).status, Status::Missing);
    QVERIFY(coretest::writeBytes(dir.filePath(u"tarvu.3"_s), content));
    const Result<MoveLog> r = readSolutionFile(path);
    QCOMPARE(r.status, valid ? Status::Ok : Status::Unreadable);
    if (valid) {
        // Only the letters count as moves; the quotes and the line end do not.
        QCOMPARE(r.value.size(), qsizetype(content.count('U') + content.count('L') +
                                           content.count('R') + content.count('D')));
        QVERIFY(r.error.isEmpty());
    } else {
        // A damaged file gives no partial log, even where it starts with good letters. The message
        // must name the file in its displayed form and also state the reason.
        QVERIFY(r.value.isEmpty());
        QVERIFY2(r.error.contains(u"「"_s + GameFolder::shown(path) + u"」"_s) &&
                     r.error.contains(why),
                 qPrintable(r.error));
    }
}

void TstRecords::failedSolutionWriteKeepsOldFile() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = GameFolder(dir.path()).solutionFile(7);
    QVERIFY(writeSolutionFile(path, MoveLog(u"UU"_s)).ok());
    // The old UU must outlive the failed attempt to write RRRR, so the existing file may not be
    // emptied before the new content is complete.
    QVERIFY(coretest::withWritesFailing(dir.path(), [&] {
        const Result<void> w = writeSolutionFile(path, MoveLog(u"RRRR"_s));
        return !w.ok() && !w.error.isEmpty();
    }));
    QCOMPARE(coretest::readBytes(dir.filePath(u"tarvu.7"_s)), QByteArray("\"UU\"\r\n"));
#else
    QSKIP("needs a Unix system to make writes fail");
#endif
}

QTEST_GUILESS_MAIN(TstRecords)
#include "tst_records.moc"
