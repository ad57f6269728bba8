// SPDX-License-Identifier: MIT
// The settings dialog's two merge buttons: the folder prompt, the lookup, the merge and its
// messages, and the record panel afterwards.
#include "core/formats/recordfile.h"
#include "support/gamefixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tarvu;

class TestMergeButtons : public QObject {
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
    // Opens the settings dialog from the menu bar, presses the merge button `button` with
    // `answer` typed into the folder prompt, and leaves the dialog by Cancel.
    void merge(const char* button, const QString& answer);
    const RecordTable& records() const { return m_fx->session->records(); }
    std::unique_ptr<test::GameFixture> m_fx; // the program folder, the game and its window
    std::unique_ptr<QTemporaryDir> m_src;    // the other installation's folder
};

// "山田" and "たろう" in Shift-JIS, as the Windows and MS-DOS editions wrote them.
const QByteArray kYamada("\x8E\x52\x93\x63");
const QByteArray kTarou("\x82\xBD\x82\xEB\x82\xA4");

void TestMergeButtons::writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray TestMergeButtons::localFile() const {
    QFile f(m_fx->folder().recordFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestMergeButtons::merge(const char* button, const QString& answer) {
    m_fx->platform.inputAnswers.push_back(answer);
    bool pressed = false;
    m_fx->platform.onModal = [&](QDialog* d) {
        auto* merge = d->findChild<QPushButton*>(QString::fromLatin1(button));
        auto* cancel = d->findChild<QPushButton*>(QStringLiteral("cancel"));
        QVERIFY(merge && cancel);
        QTest::mouseClick(merge, Qt::LeftButton);
        pressed = true;
        QVERIFY(d->isVisible()); // a merge leaves the dialog open
        QTest::mouseClick(cancel, Qt::LeftButton);
    };
    m_fx->trigger("settings");
    m_fx->platform.onModal = nullptr;
    QVERIFY2(pressed, button);
    QCOMPARE(m_fx->platform.modalTitles.back(), QStringLiteral(" 設 定"));
}

void TestMergeButtons::init() {
    m_fx = std::make_unique<test::GameFixture>();
    m_src = std::make_unique<QTemporaryDir>();
    m_fx->writeStages({test::straightRoad()});
}

void TestMergeButtons::cleanup() {
    m_src.reset();
    m_fx.reset();
}

void TestMergeButtons::promptAndMissingFile() {
    m_fx->start();
    const test::ScriptedPlatform& p = m_fx->platform;
    merge("mergeOtherInstallation", m_src->path());
    QCOMPARE(p.inputPrompts.size(), std::size_t(1));
    QCOMPARE(p.inputPrompts[0],
             QStringLiteral("記録ファイルの所在を A:\\ のように入力してください。"));
    QCOMPARE(p.messages.size(), std::size_t(1));
    QCOMPARE(p.messages[0].text, QStringLiteral("指定のファイルは存在しません。"));
    QCOMPARE(p.messages[0].title, QStringLiteral("エラー"));
    QVERIFY(!QFile::exists(m_fx->folder().recordFile()));
    // A folder that holds a directory of that name is no file either.
    QDir(m_src->path()).mkdir(QStringLiteral("tarvu.std"));
    merge("mergeMsdos", m_src->path());
    QCOMPARE(p.messages.back().text, QStringLiteral("指定のファイルは存在しません。"));
}

void TestMergeButtons::folderForms_data() {
    QTest::addColumn<QString>("suffix");
    QTest::newRow("no separator") << "";
    QTest::newRow("slash") << "/";
    QTest::newRow("backslash typed at the end") << "\\";
}

void TestMergeButtons::folderForms() {
    QFETCH(QString, suffix);
    m_fx->start();
    QByteArray rec = "\"2026/01/02\",\"10:11\",9,\"Hanako\"\r\n";
    for (int i = 2; i <= 100; ++i)
        rec += "\"\",\"\",0,\"\"\r\n";
    writeBytes(m_src->filePath(QStringLiteral("tarvu.rec")), rec);
    merge("mergeOtherInstallation", m_src->path() + suffix);
    QCOMPARE(m_fx->platform.messages.back().text, QStringLiteral("指定の処理を終了しました。"));
    QCOMPARE(m_fx->platform.messages.back().title, QStringLiteral("報　告"));
    QCOMPARE(records()[1].moves, std::int16_t(9));
}

void TestMergeButtons::shiftJisRecFile() {
    // Local: stage 1 with 20 moves, stage 2 with 5 moves, read while stage 1 is played.
    m_fx->start();
    QCOMPARE(m_fx->session->stage(), 1);
    RecordTable local;
    local[1] = {QStringLiteral("2025/05/05"), QStringLiteral("08:00"), 20, QStringLiteral("me")};
    local[2] = {QStringLiteral("2025/05/06"), QStringLiteral("08:01"), 5, QStringLiteral("me")};
    QVERIFY(saveRecordFile(m_fx->folder().recordFile(), local).ok());
    QVERIFY(m_fx->session->loadRecords().messages.empty());
    QCOMPARE(records(), local);
    QByteArray rec = "\"2026/01/02\",\"10:11\",12,\"" + kYamada + kTarou + "\"\r\n" +
                     "\"2026/01/03\",\"10:12\",5,\"tie\"\r\n";
    for (int i = 3; i <= 100; ++i)
        rec += "\"\",\"\",0,\"\"\r\n";
    writeBytes(m_src->filePath(QStringLiteral("tarvu.rec")), rec);
    merge("mergeOtherInstallation", m_src->path());
    QCOMPARE(records()[1].name, QStringLiteral("山田たろう"));
    QCOMPARE(records()[1].moves, std::int16_t(12));
    QCOMPARE(records()[2].name, QStringLiteral("me")); // a tie keeps the local record
    // The record panel shows the merged record of the current stage.
    QCOMPARE(m_fx->label("recordMoves")->text(), QStringLiteral("12手"));
    QCOMPARE(m_fx->label("recordName")->text(), QStringLiteral("山田たろう"));
    const QByteArray file = localFile();
    QCOMPARE(file.count("\r\n"), 100);
    QVERIFY(file.startsWith("\"2026/01/02\",\"10:11\",12,\"" +
                            QStringLiteral("山田たろう").toUtf8() + "\"\r\n"));
}

void TestMergeButtons::shiftJisMsdosFile() {
    m_fx->start();
    QByteArray std;
    // Fields: 1, 2 unused; 3 date; 4 time; 5 count; 6 unused; 7 name, with a quote in it.
    std += "x,y,26-01-02,10:11, 7,z," + kTarou + "\"q\r\n";
    for (int i = 2; i <= 100; ++i)
        std += "x,y,00-00-00,00:00,0,z,\r\n";
    writeBytes(m_src->filePath(QStringLiteral("tarvu.std")), std);
    merge("mergeMsdos", m_src->path() + u'/');
    QCOMPARE(m_fx->platform.messages.back().text, QStringLiteral("指定の処理を終了しました。"));
    QCOMPARE(records()[1].date, QStringLiteral("26/01/02"));
    QCOMPARE(records()[1].moves, std::int16_t(7));
    QVERIFY(records()[1].name.startsWith(QStringLiteral("たろう")));
    QVERIFY(!records()[2].hasRecord());
    // The quote in the name cannot break the local file: it reads back as 100 whole records.
    const Result<RecordText> back = readRecordFile(m_fx->folder().recordFile());
    QCOMPARE(back.status, Status::Ok);
    QCOMPARE(back.value.table[1].moves, std::int16_t(7));
    QCOMPARE(back.value.table[2].moves, std::int16_t(0));
    QCOMPARE(localFile().count("\r\n"), 100);
}

void TestMergeButtons::ownFolderIsANoOp() {
    RecordTable local;
    local[3] = {QStringLiteral("2025/05/05"), QStringLiteral("08:00"), 20, QStringLiteral("me")};
    QVERIFY(saveRecordFile(m_fx->folder().recordFile(), local).ok());
    m_fx->start();
    const QByteArray before = localFile();
    const RecordTable table = records();
    QCOMPARE(table, local);
    merge("mergeOtherInstallation", m_fx->dir.path());
    QCOMPARE(m_fx->platform.messages.back().text, QStringLiteral("指定の処理を終了しました。"));
    QCOMPARE(records(), table);
    QCOMPARE(localFile(), before);
}

void TestMergeButtons::failedWriteKeepsRecords() {
    m_fx->start();
    QByteArray rec = "\"2026/01/02\",\"10:11\",9,\"Hanako\"\r\n";
    writeBytes(m_src->filePath(QStringLiteral("tarvu.rec")), rec);
    // The local record file's name is taken by a folder: the write fails, even for root.
    QVERIFY(QDir(m_fx->dir.path()).mkdir(QStringLiteral("tarvu.rec")));
    merge("mergeOtherInstallation", m_src->path());
    QCOMPARE(m_fx->platform.messages.back().title, QStringLiteral("エラー"));
    QVERIFY(!records()[1].hasRecord());
    QCOMPARE(m_fx->label("recordDate")->text(), QStringLiteral("記録なし"));
}

QTEST_MAIN(TestMergeButtons)
#include "tst_mergebuttons.moc"
