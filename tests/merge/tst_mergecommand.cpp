// The two merge buttons' command: the folder prompt, the lookup, the merge and its messages.
#include "board/frmMain.h"
#include "records/mergecommand.h"
#include "records/recordfile.h"
#include "support/scriptedplatform.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tarvu;

// Runs mergeFromFolder on a real main window over temporary folders, with the folder prompt
// answered from a script. init builds a new window for each test and data row. A test then writes
// a source file into m_src, queues a folder in inputAnswers and calls the merge, so the answer
// must be queued before the call. The outcome is read from the messages, the table g->kiroku, the
// window's labels and the bytes of the local tarvu.rec.
class TestMergeCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void promptAndMissingFile();
    void folderForms_data();
    void folderForms();
    void shiftJisRecFile();
    void shiftJisMsdosFile();
    void ownFolderIsANoOp();
    void failedWriteKeepsRecords();

private:
    void writeBytes(const QString& path, const QByteArray& bytes);
    QByteArray localFile() const;
    std::unique_ptr<QTemporaryDir> m_game; // the program folder
    std::unique_ptr<QTemporaryDir> m_src;  // the other installation's folder
    std::unique_ptr<Game> g;
    std::unique_ptr<test::ScriptedPlatform> p;
    // Declared last, so it is destroyed first even without cleanup, ahead of the objects it was
    // built over.
    std::unique_ptr<frmMain> w;
};

// "山田" and "たろう" in Shift-JIS, as the Windows and MS-DOS editions wrote them.
const QByteArray kYamada("\x8E\x52\x93\x63");
const QByteArray kTarou("\x82\xBD\x82\xEB\x82\xA4");

// A failed QVERIFY leaves only this helper: the caller runs on, though the test is already marked
// as failed.
void TestMergeCommand::writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that is missing or cannot be opened gives the same empty result as an empty one.
QByteArray TestMergeCommand::localFile() const {
    QFile f(m_game->filePath(QStringLiteral("tarvu.rec")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestMergeCommand::init() {
    m_game = std::make_unique<QTemporaryDir>();
    m_src = std::make_unique<QTemporaryDir>();
    // The stage file must be in place before Form_Load runs below. One stage is enough, since no
    // test here leaves stage 1.
    writeBytes(m_game->filePath(QStringLiteral("tarvu.dat")),
               "12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12\r\n");
    g = std::make_unique<Game>();
    g->appPath = m_game->path() + u'/';
    p = std::make_unique<test::ScriptedPlatform>();
    w = std::make_unique<frmMain>(*g, *p);
    w->Form_Load();
    // Without this, ticks could arrive from the event loop in the middle of a test.
    w->Timer1->stop();
}

// The window goes before the platform and the game it was built over, and the folders go last.
void TestMergeCommand::cleanup() {
    w.reset();
    p.reset();
    g.reset();
    m_src.reset();
    m_game.reset();
}

void TestMergeCommand::promptAndMissingFile() {
    p->inputAnswers.push_back(m_src->path());
    mergeFromFolder(*w, MergeSource::OtherInstallation, w.get());
    QCOMPARE(p->inputPrompts.size(), std::size_t(1));
    QCOMPARE(p->inputPrompts[0],
             QStringLiteral("記録ファイルの所在を A:\\ のように入力してください。"));
    QCOMPARE(p->messages.size(), std::size_t(1));
    QCOMPARE(p->messages[0].text, QStringLiteral("指定のファイルは存在しません。"));
    QCOMPARE(p->messages[0].title, QStringLiteral("エラー"));
    QVERIFY(!QFile::exists(m_game->filePath(QStringLiteral("tarvu.rec"))));
    // A folder that holds a directory of that name is no file either.
    QDir(m_src->path()).mkdir(QStringLiteral("tarvu.std"));
    p->inputAnswers.push_back(m_src->path());
    mergeFromFolder(*w, MergeSource::MsDos, w.get());
    QCOMPARE(p->messages.back().text, QStringLiteral("指定のファイルは存在しません。"));
}

void TestMergeCommand::folderForms_data() {
    QTest::addColumn<QString>("suffix");
    QTest::newRow("no separator") << "";
    QTest::newRow("slash") << "/";
    // Outside Windows a backslash is an ordinary file name character, so the folder is found only
    // if the merge treats it as a separator.
    QTest::newRow("backslash typed at the end") << "\\";
}

void TestMergeCommand::folderForms() {
    QFETCH(QString, suffix);
    // Stage 1 has no local record, so any count wins here and 9 must arrive in the table.
    QByteArray rec = "\"2026/01/02\",\"10:11\",9,\"Hanako\"\r\n";
    for (int i = 2; i <= 100; ++i)
        rec += "\"\",\"\",0,\"\"\r\n";
    writeBytes(m_src->filePath(QStringLiteral("tarvu.rec")), rec);
    p->inputAnswers.push_back(m_src->path() + suffix);
    mergeFromFolder(*w, MergeSource::OtherInstallation, w.get());
    QCOMPARE(p->messages.back().text, QStringLiteral("指定の処理を終了しました。"));
    QCOMPARE(p->messages.back().title, QStringLiteral("報　告"));
    QCOMPARE(g->kiroku[1].tekazu, std::int16_t(9));
}

void TestMergeCommand::shiftJisRecFile() {
    // Local: stage 1 with 20 moves, stage 2 with 5 moves.
    g->kiroku[1] = {QStringLiteral("2025/05/05"), QStringLiteral("08:00"), 20,
                    QStringLiteral("me")};
    g->kiroku[2] = {QStringLiteral("2025/05/06"), QStringLiteral("08:01"), 5, QStringLiteral("me")};
    // The name mixes bytes above and below 0x80: the second byte of the first character is 0x52,
    // an ASCII letter on its own, so the bytes must be decoded in pairs. Stage 1 brings 12 moves
    // against 20 and wins; stage 2 brings 5 against 5.
    QByteArray rec = "\"2026/01/02\",\"10:11\",12,\"" + kYamada + kTarou + "\"\r\n" +
                     "\"2026/01/03\",\"10:12\",5,\"tie\"\r\n";
    for (int i = 3; i <= 100; ++i)
        rec += "\"\",\"\",0,\"\"\r\n";
    writeBytes(m_src->filePath(QStringLiteral("tarvu.rec")), rec);
    p->inputAnswers.push_back(m_src->path());
    mergeFromFolder(*w, MergeSource::OtherInstallation, w.get());
    QCOMPARE(g->kiroku[1].name, QStringLiteral("山田たろう"));
    QCOMPARE(g->kiroku[1].tekazu, std::int16_t(12));
    QCOMPARE(g->kiroku[2].name, QStringLiteral("me")); // a tie keeps the local record
    // The record panel shows the merged record of the current stage.
    QCOMPARE(w->lblRecTekazu->text(), QStringLiteral("12手"));
    QCOMPARE(w->lblName->text(), QStringLiteral("山田たろう"));
    const QByteArray local = localFile();
    // The whole table is written, not just the two stages that have records.
    QCOMPARE(local.count("\r\n"), 100);
    // The local file holds the name in UTF-8, so the merge converts it and does not copy the
    // source bytes.
    QVERIFY(local.startsWith("\"2026/01/02\",\"10:11\",12,\"" +
                             QStringLiteral("山田たろう").toUtf8() + "\"\r\n"));
}

void TestMergeCommand::shiftJisMsdosFile() {
    // The variable does not get in the way of std::int16_t below: a name before :: is looked up
    // among namespaces and types only.
    QByteArray std;
    // Fields: 1, 2 unused; 3 date; 4 time; 5 count; 6 unused; 7 name, with a quote in it.
    std += "x,y,26-01-02,10:11, 7,z," + kTarou + "\"q\r\n";
    for (int i = 2; i <= 100; ++i)
        std += "x,y,00-00-00,00:00,0,z,\r\n";
    writeBytes(m_src->filePath(QStringLiteral("tarvu.std")), std);
    p->inputAnswers.push_back(m_src->path() + u'/');
    mergeFromFolder(*w, MergeSource::MsDos, w.get());
    QCOMPARE(p->messages.back().text, QStringLiteral("指定の処理を終了しました。"));
    // The merge turns the dashes of 26-01-02 into slashes and keeps the two-digit year; the count
    // " 7" is read despite its leading space.
    QCOMPARE(g->kiroku[1].date, QStringLiteral("26/01/02"));
    QCOMPARE(g->kiroku[1].tekazu, std::int16_t(7));
    // Only the start is compared, which leaves open what becomes of the quote after it.
    QVERIFY(g->kiroku[1].name.startsWith(QStringLiteral("たろう")));
    // A count of 0 means no record, even though the date and time fields of that line are filled.
    QVERIFY(!g->kiroku[2].hasRecord());
    // The quote in the name cannot break the local file: it reads back as 100 whole records.
    KirokuTable back;
    QCOMPARE(kirokuLoad(g->appPath, back), LoadResult::Loaded);
    QCOMPARE(back[1].tekazu, std::int16_t(7));
    QCOMPARE(back[2].tekazu, std::int16_t(0));
    QCOMPARE(localFile().count("\r\n"), 100);
}

void TestMergeCommand::ownFolderIsANoOp() {
    g->kiroku[3] = {QStringLiteral("2025/05/05"), QStringLiteral("08:00"), 20,
                    QStringLiteral("me")};
    // Saved first, so that the merge finds a source file in the program folder.
    QVERIFY(kirokuSave(g->appPath, g->kiroku));
    const QByteArray before = localFile();
    const KirokuTable table = g->kiroku;
    p->inputAnswers.push_back(m_game->path());
    mergeFromFolder(*w, MergeSource::OtherInstallation, w.get());
    QCOMPARE(p->messages.back().text, QStringLiteral("指定の処理を終了しました。"));
    // Every stage meets its own record, which is at best a tie, so neither the table nor the file
    // may change.
    QCOMPARE(g->kiroku, table);
    QCOMPARE(localFile(), before);
}

void TestMergeCommand::failedWriteKeepsRecords() {
    // Nine moves would win against the empty stage 1, so only the failed write can keep the record
    // out.
    QByteArray rec = "\"2026/01/02\",\"10:11\",9,\"Hanako\"\r\n";
    writeBytes(m_src->filePath(QStringLiteral("tarvu.rec")), rec);
    // The local record file's name is taken by a folder: the write fails, even for root.
    QVERIFY(QDir(m_game->path()).mkdir(QStringLiteral("tarvu.rec")));
    p->inputAnswers.push_back(m_src->path());
    mergeFromFolder(*w, MergeSource::OtherInstallation, w.get());
    QCOMPARE(p->messages.back().title, QStringLiteral("エラー"));
    // When the write fails, the table in memory stays as it was before the merge, and the panel
    // goes on showing no record.
    QVERIFY(!g->kiroku[1].hasRecord());
    QCOMPARE(w->lblDate->text(), QStringLiteral("記録なし"));
}

QTEST_MAIN(TestMergeCommand)
#include "tst_mergecommand.moc"
