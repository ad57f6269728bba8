// The completion dialog: its layout, the decision with what it stores and writes, the solution
// files, failed writes, and its opening at the end of an exit move.
#include "app/fonts.h"
#include "records/completion.h"
#include "records/frmKansei.h"
#include "records/recordfile.h"
#include "recordsfixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList texts(const frmKansei& d, bool old) {
    if (old)
        return {d.lblOldDate->text(), d.lblOldTime->text(), d.lblOldTekazu->text(),
                d.lblOldName->text()};
    return {d.lblNewDate->text(), d.lblNewTime->text(), d.lblNewTekazu->text(),
            d.lblNewName->text()};
}

const KirokuEntry kOldRecord{u"2001/02/03"_s, u"04:05"_s, 30, u"前の人"_s};

} // namespace

class TstKansei : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void layout();
    void decision_data();
    void decision();
    void solutionFile_data();
    void solutionFile();
    void failedRecordWriteKeepsTheRecord();
    void failedSolutionWriteShowsNoNotice();
    void opensOnceAfterTheExitMove();
    void onlyTheCloseButtonCloses();
    void damagedRecordFileIsSaidAndKept();
    void unreadableRecordFileIsNeverReplaced();
};

void TstKansei::layout() {
    recordstest::Fixture fx;
    frmKansei d(*fx.w);
    d.Form_Load();
    QCOMPARE(d.windowTitle(), u" おつかれさま"_s);
    QCOMPARE(d.size(), QSize(245, 222));
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(!(d.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(d.autoFillBackground());
    QCOMPARE(d.palette().color(QPalette::Window), QColor(224, 224, 224));

    struct Row {
        QWidget* widget;
        QPoint pos;
        qreal points;
        QColor colour; // invalid: the default text colour
    };
    const QColor red(255, 0, 0), blue(0, 0, 255);
    const Row rows[] = {
        {d.lblMes, {18, 12}, 11.25, red},   {d.Label1, {18, 42}, 9, blue},
        {d.Label2, {142, 42}, 9, blue},     {d.lblOldDate, {24, 60}, 9, {}},
        {d.lblOldTime, {24, 78}, 9, {}},    {d.lblOldTekazu, {24, 96}, 9, {}},
        {d.lblOldName, {24, 114}, 9, {}},   {d.lblNewDate, {144, 60}, 9, {}},
        {d.lblNewTime, {144, 78}, 9, {}},   {d.lblNewTekazu, {144, 96}, 9, {}},
        {d.lblNewName, {144, 114}, 9, {}},  {d.cmdKiroku, {18, 138}, 9, {}},
        {d.cmdClose, {102, 180}, 9.75, {}},
    };
    const QColor defaultText = QApplication::palette().color(QPalette::WindowText);
    for (const Row& r : rows) {
        const QByteArray what = r.widget->metaObject()->className() + QByteArray(" at ") +
                                QByteArray::number(r.pos.x()) + ',' + QByteArray::number(r.pos.y());
        QVERIFY2(r.widget->pos() == r.pos, what);
        QVERIFY2(r.widget->font().family() == u"ＭＳ Ｐゴシック"_s, what);
        QVERIFY2(qFuzzyCompare(r.widget->font().pointSizeF(), r.points), what);
        QVERIFY2(r.widget->font().bold(), what);
        if (auto* l = qobject_cast<QLabel*>(r.widget)) {
            QVERIFY2(!l->autoFillBackground(), what);
            QVERIFY2(l->palette().color(QPalette::WindowText) ==
                         (r.colour.isValid() ? r.colour : defaultText),
                     what);
            QVERIFY2(l->size() == l->sizeHint(), what); // sized to its text
        }
    }
    QCOMPARE(d.Label1->text(), u"これまでの記録"_s);
    QCOMPARE(d.Label2->text(), u"今回の記録"_s);
    QCOMPARE(d.cmdKiroku->text(), u"手順をファイルに出力する"_s);
    QCOMPARE(d.cmdKiroku->size(), QSize(199, 31));
    QCOMPARE(d.cmdClose->text(), u"閉 じ る"_s);
    QCOMPARE(d.cmdClose->size(), QSize(115, 31));
    // Enter means "close", never "write the solution file".
    QVERIFY(d.cmdClose->isDefault());
    QVERIFY(!d.cmdKiroku->isDefault());

    // Centred over the main window once shown with its frame.
    d.show();
    const QRect m = fx.w->frameGeometry();
    const QRect f = d.frameGeometry();
    QCOMPARE(f.left(), m.left() + (m.width() - f.width()) / 2);
    QCOMPARE(f.top(), m.top() + (m.height() - f.height()) / 2);
}

void TstKansei::decision_data() {
    QTest::addColumn<int>("previous"); // 0: the stage has no record
    QTest::addColumn<int>("run");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stored");
    QTest::newRow("first clearance") << 0 << 40 << u"新しい記録です。おめでとう！"_s << true;
    QTest::newRow("tie") << 30 << 30 << u"惜しい！ タイ記録です。"_s << false;
    QTest::newRow("worse") << 30 << 31 << u"よくがんばりました。"_s << false;
    QTest::newRow("better") << 30 << 29 << u"新しい記録です。おめでとう！"_s << true;
}

// The dialog's opening compares the run on stage 7 with its record, shows both columns and
// stores and writes a new record only.
void TstKansei::decision() {
    QFETCH(int, previous);
    QFETCH(int, run);
    QFETCH(QString, message);
    QFETCH(bool, stored);
    recordstest::Fixture fx;
    Game& g = fx.game;
    const QString recFile = fx.path(u"tarvu.rec"_s);
    QByteArray before;
    if (previous != 0) {
        g.kiroku[7] = kOldRecord;
        g.kiroku[7].tekazu = std::int16_t(previous);
        // A file with LF line ends: any rewrite would turn them into CR LF.
        before = formatRecordFile(g.kiroku).toUtf8().replace("\r\n", "\n");
        QVERIFY(writeBytes(recFile, before));
    }
    const KirokuTable tableBefore = g.kiroku;
    g.men = 7;
    g.tekazu = std::int16_t(run);
    g.tejun = u"RRRR"_s;
    fx.platform.clock = QDateTime(QDate(2026, 12, 20), QTime(21, 5, 7));

    frmKansei d(*fx.w);
    d.Form_Load();
    QCOMPARE(d.lblMes->text(), message);
    const QStringList oldColumn =
        previous == 0 ? QStringList{u"記録なし"_s, QString(), QString(), QString()}
                      : QStringList{kOldRecord.date, kOldRecord.time,
                                    QString::number(previous) + u"手"_s, kOldRecord.name};
    QCOMPARE(texts(d, true), oldColumn);
    const QString today = recordDateText(fx.platform.clock);
    QCOMPARE(texts(d, false),
             (QStringList{today, u"21:05"_s, QString::number(run) + u"手"_s, u"山田太郎"_s}));
    QVERIFY(fx.platform.messages.empty());

    if (stored) {
        KirokuTable expected = tableBefore;
        expected[7] = {today, u"21:05"_s, std::int16_t(run), u"山田太郎"_s};
        QVERIFY(g.kiroku == expected);
        const QByteArray file = readBytes(recFile);
        const QList<QByteArray> lines = file.split('\n');
        QCOMPARE(lines.size(), 101); // 100 lines, each ended by CR LF
        QVERIFY(file.endsWith("\r\n"));
        QCOMPARE(
            lines[6],
            ("\"" + today + "\",\"21:05\"," + QString::number(run) + ",\"山田太郎\"\r").toUtf8());
        QCOMPARE(lines[0], QByteArray("\"\",\"\",0,\"\"\r"));
        QVERIFY(parseRecordFile(QString::fromUtf8(file)) == expected);
    } else {
        QVERIFY(g.kiroku == tableBefore); // a tie keeps the earlier date, time and name
        QCOMPARE(readBytes(recFile), before);
    }

    // Closing stores nothing more.
    const KirokuTable afterLoad = g.kiroku;
    const QByteArray fileAfterLoad = readBytes(recFile);
    d.cmdClose->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(g.kiroku == afterLoad);
    QCOMPARE(readBytes(recFile), fileAfterLoad);
}

void TstKansei::solutionFile_data() {
    QTest::addColumn<int>("men");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("stage 5") << 5 << u"tarvu.5"_s;
    QTest::newRow("stage 100") << 100 << u"tarvu.100"_s;
}

// Each press writes the whole file again and shows the notice again; the dialog stays open.
void TstKansei::solutionFile() {
    QFETCH(int, men);
    QFETCH(QString, fileName);
    recordstest::Fixture fx;
    fx.game.men = men;
    fx.game.tekazu = 9;
    fx.game.tejun = u"RURDDLRRR"_s;
    QVERIFY(writeBytes(fx.path(fileName), "\"an older, much longer sequence\"\r\n"));
    frmKansei d(*fx.w);
    d.Form_Load();
    d.show();
    const QStringList before = QDir(fx.dir.path()).entryList(QDir::Files);
    for (int press = 1; press <= 2; ++press) {
        QTest::mouseClick(d.cmdKiroku, Qt::LeftButton);
        QCOMPARE(readBytes(fx.path(fileName)), QByteArray("\"RURDDLRRR\"\r\n"));
        QCOMPARE(fx.platform.messages.size(), std::size_t(press));
        QCOMPARE(fx.platform.messages.back().text, u"指定の処理が終了しました。"_s);
        QCOMPARE(fx.platform.messages.back().title, u"通　知"_s);
        QVERIFY(!fx.platform.messages.back().yesNo);
        QVERIFY(d.isVisible());
    }
    // No other file appeared (no leading zeros, no temporary left behind).
    QCOMPARE(QDir(fx.dir.path()).entryList(QDir::Files), before);
}

// The record file cannot be replaced (its name is taken by a folder, which stops even root, and
// which no record write may replace): an error box names the file and says why, and the table
// keeps the new record for the next save.
void TstKansei::failedRecordWriteKeepsTheRecord() {
    recordstest::Fixture fx;
    QVERIFY(QDir(fx.dir.path()).mkdir(u"tarvu.rec"_s));
    fx.game.men = 3;
    fx.game.tekazu = 12;
    frmKansei d(*fx.w);
    d.Form_Load();
    QCOMPARE(d.lblMes->text(), u"新しい記録です。おめでとう！"_s);
    QCOMPARE(fx.platform.messages.size(), std::size_t(1));
    QCOMPARE(fx.platform.messages[0].title, u"エラー"_s);
    QVERIFY2(fx.platform.messages[0].text.contains(u"tarvu.rec"_s),
             qPrintable(fx.platform.messages[0].text));
    QVERIFY(fx.platform.messages[0].text.contains(u"通常のファイルではありません"_s));
    QVERIFY(fx.platform.messages[0].text.contains(u"保存できません"_s));
    QCOMPARE(fx.game.kiroku[3].tekazu, std::int16_t(12));
    QVERIFY(QFileInfo(fx.path(u"tarvu.rec"_s)).isDir());

    // Once the folder is gone the next save writes the kept record.
    QVERIFY(QDir(fx.path(u"tarvu.rec"_s)).removeRecursively());
    QVERIFY(kirokuSave(fx.game.appPath, fx.game.kiroku));
    KirokuTable read;
    QCOMPARE(kirokuLoad(fx.game.appPath, read), LoadResult::Loaded);
    QCOMPARE(read[3].tekazu, std::int16_t(12));
}

void TstKansei::failedSolutionWriteShowsNoNotice() {
    recordstest::Fixture fx;
    QVERIFY(QDir(fx.dir.path()).mkdir(u"tarvu.5"_s));
    fx.game.men = 5;
    fx.game.tejun = u"RRRR"_s;
    frmKansei d(*fx.w);
    d.Form_Load();
    fx.platform.messages.clear(); // the new record's write went well
    d.cmdKiroku_Click();
    QCOMPARE(fx.platform.messages.size(), std::size_t(1));
    QCOMPARE(fx.platform.messages[0].title, u"エラー"_s);
    QVERIFY2(fx.platform.messages[0].text.contains(u"tarvu.5"_s),
             qPrintable(fx.platform.messages[0].text));
    QVERIFY(!fx.platform.messageTexts().contains(u"指定の処理が終了しました。"_s));
}

// Played through the main window: the exit move opens the dialog exactly once, on its tenth
// tick; the record panel changes only after the dialog has closed.
void TstKansei::opensOnceAfterTheExitMove() {
    recordstest::Fixture fx;
    QCOMPARE(fx.game.men, 1);
    QCOMPARE(fx.w->lblDate->text(), u"記録なし"_s);
    int opened = 0;
    QString panelWhileOpen;
    fx.platform.onModal = [&](QDialog* dlg) {
        auto* k = qobject_cast<frmKansei*>(dlg);
        QVERIFY(k);
        ++opened;
        QCOMPARE(fx.w->play().curPos, std::int16_t(kOutside));
        QCOMPARE(fx.w->play().animStep, 0);
        QCOMPARE(k->lblMes->text(), u"新しい記録です。おめでとう！"_s);
        QCOMPARE(k->lblNewTekazu->text(), u"4手"_s);
        panelWhileOpen = fx.w->lblDate->text();
        QTest::mouseClick(k->cmdClose, Qt::LeftButton);
    };
    for (int i = 0; i < 3; ++i)
        fx.move(kVkRight);
    QCOMPARE(opened, 0);
    fx.w->Form_KeyDown(kVkRight);
    for (int t = 1; t <= kTicksPerMove; ++t) {
        fx.w->Timer1_Timer();
        QCOMPARE(opened, t == kTicksPerMove ? 1 : 0);
    }
    // Later ticks and keys open nothing more.
    fx.move(kVkRight);
    fx.move(kVkLeft);
    for (int i = 0; i < 30; ++i)
        fx.w->Timer1_Timer();
    QCOMPARE(opened, 1);
    QCOMPARE(fx.platform.modalTitles, std::vector<QString>{u" おつかれさま"_s});

    QCOMPARE(panelWhileOpen, u"記録なし"_s);
    const QString today = recordDateText(fx.platform.clock);
    QCOMPARE(fx.w->lblDate->text(), today);
    QCOMPARE(fx.w->lblTime->text(), u"09:05"_s);
    QCOMPARE(fx.w->lblRecTekazu->text(), u"4手"_s);
    QCOMPARE(fx.w->lblName->text(), u"山田太郎"_s);
    QCOMPARE(fx.w->lblDate->size(), fx.w->lblDate->sizeHint());
    KirokuTable read;
    QCOMPARE(kirokuLoad(fx.game.appPath, read), LoadResult::Loaded);
    QCOMPARE(read[1], (KirokuEntry{today, u"09:05"_s, 4, u"山田太郎"_s}));
}

// Esc and arrow keys still held from the last move neither close the
// dialog nor carry the focus to the solution button; Enter then closes without writing.
void TstKansei::onlyTheCloseButtonCloses() {
    recordstest::Fixture fx;
    fx.game.men = 5;
    fx.game.tejun = u"RRRR"_s;
    frmKansei d(*fx.w);
    d.Form_Load();
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.cmdClose));

    for (const Qt::Key k :
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Escape}) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QVERIFY(d.isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.cmdClose));
    }
    // Tab is how the player reaches the solution button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.cmdKiroku));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.cmdClose));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!QFileInfo::exists(fx.path(u"tarvu.5"_s)));
    QVERIFY(fx.platform.messages.empty());
}

// A record file with a damaged line: one box at start-up names the file and the stage lost; every
// other stage reads; the first new record keeps the original beside it before the rewrite.
void TstKansei::damagedRecordFileIsSaidAndKept() {
    QByteArray original;
    for (int men = 1; men <= 100; ++men)
        original += men == 2   ? QByteArray("\"2001/01/01\",\"00:00\",9,\"x\",\"extra\"\r\n")
                    : men == 7 ? QByteArray("\"2001/01/07\",\"07:07\",77,\"seven\"\r\n")
                               : QByteArray("\"\",\"\",0,\"\"\r\n");
    recordstest::Fixture fx(
        [&](const QTemporaryDir& d) { QVERIFY(writeBytes(d.filePath(u"tarvu.rec"_s), original)); });
    QCOMPARE(fx.platform.messages.size(), std::size_t(1));
    const QString said = fx.platform.messages[0].text;
    QCOMPARE(fx.platform.messages[0].title, u"エラー"_s);
    QVERIFY2(said.contains(u"tarvu.rec"_s) && said.contains(u"第 2 面"_s), qPrintable(said));
    QCOMPARE(fx.game.kiroku[7].tekazu, std::int16_t(77));
    QCOMPARE(fx.game.men, 1);
    QCOMPARE(readBytes(fx.path(u"tarvu.rec"_s)), original); // nothing written at start-up

    // Clear stage 1: the new record is written, the damaged original kept beside it.
    fx.platform.onModal = [](QDialog* d) { d->accept(); };
    for (int i = 0; i < 4; ++i)
        fx.move(kVkRight);
    QCOMPARE(fx.platform.messages.size(), std::size_t(1));
    QCOMPARE(readBytes(fx.path(u"tarvu.rec.bak"_s)), original);
    KirokuTable back;
    QCOMPARE(kirokuLoad(fx.game.appPath, back), LoadResult::Loaded);
    QCOMPARE(back[1].tekazu, std::int16_t(4));
    QCOMPARE(back[7].tekazu, std::int16_t(77));
}

// A record file that cannot be read is never replaced: the start-up box says records will not be
// saved, and each new record says why it was not saved; the game plays on with it in memory.
void TstKansei::unreadableRecordFileIsNeverReplaced() {
    recordstest::Fixture fx(
        [](const QTemporaryDir& d) { QVERIFY(QDir(d.path()).mkdir(u"tarvu.rec"_s)); });
    QCOMPARE(fx.platform.messages.size(), std::size_t(1));
    QVERIFY2(fx.platform.messages[0].text.contains(u"保存されません"_s),
             qPrintable(fx.platform.messages[0].text));
    fx.platform.onModal = [](QDialog* d) { d->accept(); };
    for (int i = 0; i < 4; ++i)
        fx.move(kVkRight);
    QCOMPARE(fx.platform.messages.size(), std::size_t(2));
    QVERIFY2(fx.platform.messages[1].text.contains(u"保存できません"_s),
             qPrintable(fx.platform.messages[1].text));
    QCOMPARE(fx.game.kiroku[1].tekazu, std::int16_t(4)); // kept in memory
    QVERIFY(QFileInfo(fx.path(u"tarvu.rec"_s)).isDir());
    QVERIFY(QDir(fx.path(u"tarvu.rec"_s)).isEmpty());
}

QTEST_MAIN(TstKansei)
#include "tst_kansei.moc"
