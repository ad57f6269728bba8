// SPDX-License-Identifier: MIT
// The completion dialog: its layout, the decision with what it stores and writes, the solution
// files, failed writes, and its opening at the end of an exit move.
#include "core/formats/positionfile.h"
#include "core/formats/recordfile.h"
#include "core/records.h"
#include "support/gamefixture.h"
#include "ui/dialogs/completiondialog.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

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

template <class T = QWidget> T* in(const QWidget* dialog, const char* name) {
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

QString text(const QWidget* dialog, const char* name) {
    const QLabel* l = in<QLabel>(dialog, name);
    return l ? l->text() : u"(no label %1)"_s.arg(QLatin1StringView(name));
}

// The four lines of a column: the stage's best record before the run, or the run.
QStringList texts(const QWidget* d, bool previous) {
    if (previous)
        return {text(d, "previousDate"), text(d, "previousTime"), text(d, "previousMoves"),
                text(d, "previousName")};
    return {text(d, "runDate"), text(d, "runTime"), text(d, "runMoves"), text(d, "runName")};
}

const RecordEntry kOldRecord{u"2001/02/03"_s, u"04:05"_s, 30, u"前の人"_s};

// 100 straight-road stages (the character starts in cell 12; four rights leave the board).
struct Fixture : test::StraightRoadGame {
    using StraightRoadGame::StraightRoadGame;

    // A run that has just left the board on `stage`, having counted `moves` with `letters` in
    // its log, put on the board as a restored position.
    void finishedRun(int stage, int moves, const QString& letters) {
        putPosition(
            {stage, std::int16_t(moves), test::straightRoadCells(), kOutside, MoveLog(letters)});
        QVERIFY(!QFile::exists(folder().positionFile()));
        QCOMPARE(session->stage(), stage);
        QCOMPARE(session->moveCount(), std::int16_t(moves));
        QCOMPARE(session->moveLog().letters(), letters);
    }

    // Finishes the run as the window does at the end of the exit move, and runs `inside` on the
    // completion dialog while it is open. False when no completion dialog opened.
    bool complete(const std::function<void(CompletionDialog&)>& inside) {
        bool opened = false;
        platform.onModal = [&](QDialog* d) {
            if (auto* c = qobject_cast<CompletionDialog*>(d)) {
                opened = true;
                inside(*c);
            }
        };
        window->showCompletion();
        platform.onModal = {};
        return opened;
    }
};

} // namespace

class TestCompletionDialog : public QObject {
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
    void dialogShowsTheVerdictAndOnlyAsks();
    void opensOnceAfterTheExitMove();
    void onlyTheCloseButtonCloses();
    void windowSystemCloseIsRefused();
    void betterEntriesFromAnotherCopyAreShown();
    void damagedRecordFileIsSaidAndKept();
    void unreadableRecordFileIsNeverReplaced();
};

void TestCompletionDialog::layout() {
    Fixture fx;
    CompletionDialog d(fx.session->finishRun(fx.platform.now()), fx.window.get());
    QCOMPARE(d.windowTitle(), u" おつかれさま"_s);
    QCOMPARE(d.size(), QSize(245, 222));
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(!(d.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(d.autoFillBackground());
    QCOMPARE(d.palette().color(QPalette::Window), QColor(224, 224, 224));

    struct Row {
        const char* name;
        QPoint pos;
        qreal points;
        QColor colour; // invalid: the default text colour
    };
    const QColor red(255, 0, 0), blue(0, 0, 255);
    const Row rows[] = {
        {"message", {18, 12}, 11.25, red},  {"previousCaption", {18, 42}, 9, blue},
        {"runCaption", {142, 42}, 9, blue}, {"previousDate", {24, 60}, 9, {}},
        {"previousTime", {24, 78}, 9, {}},  {"previousMoves", {24, 96}, 9, {}},
        {"previousName", {24, 114}, 9, {}}, {"runDate", {144, 60}, 9, {}},
        {"runTime", {144, 78}, 9, {}},      {"runMoves", {144, 96}, 9, {}},
        {"runName", {144, 114}, 9, {}},     {"writeSolution", {18, 138}, 9, {}},
        {"close", {102, 180}, 9.75, {}},
    };
    const QColor defaultText = QApplication::palette().color(QPalette::WindowText);
    for (const Row& r : rows) {
        const QWidget* widget = in(&d, r.name);
        QVERIFY2(widget, r.name);
        const QByteArray what = QByteArray(r.name) + " at " + QByteArray::number(r.pos.x()) + ',' +
                                QByteArray::number(r.pos.y());
        QVERIFY2(widget->pos() == r.pos, what);
        QVERIFY2(widget->font().family() == tarvu::gothicFamily(tarvu::kProportionalGothic), what);
        QVERIFY2(qFuzzyCompare(widget->font().pointSizeF(), r.points), what);
        QVERIFY2(widget->font().bold(), what);
        if (auto* l = qobject_cast<const QLabel*>(widget)) {
            QVERIFY2(!l->autoFillBackground(), what);
            QVERIFY2(l->palette().color(QPalette::WindowText) ==
                         (r.colour.isValid() ? r.colour : defaultText),
                     what);
            QVERIFY2(l->size() == l->sizeHint(), what); // sized to its text
        }
    }
    auto* writeSolution = in<QPushButton>(&d, "writeSolution");
    auto* close = in<QPushButton>(&d, "close");
    QCOMPARE(text(&d, "previousCaption"), u"これまでの記録"_s);
    QCOMPARE(text(&d, "runCaption"), u"今回の記録"_s);
    QCOMPARE(writeSolution->text(), u"手順をファイルに出力する"_s);
    QCOMPARE(writeSolution->size(), QSize(199, 31));
    QCOMPARE(close->text(), u"閉 じ る"_s);
    QCOMPARE(close->size(), QSize(115, 31));
    // Enter means "close", never "write the solution file".
    QVERIFY(close->isDefault());
    QVERIFY(!writeSolution->isDefault());

    // Centred over the main window once shown with its frame.
    d.show();
    const QRect m = fx.window->frameGeometry();
    const QRect f = d.frameGeometry();
    QCOMPARE(f.left(), m.left() + (m.width() - f.width()) / 2);
    QCOMPARE(f.top(), m.top() + (m.height() - f.height()) / 2);
}

void TestCompletionDialog::decision_data() {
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
void TestCompletionDialog::decision() {
    QFETCH(int, previous);
    QFETCH(int, run);
    QFETCH(QString, message);
    QFETCH(bool, stored);
    QByteArray before;
    RecordTable table;
    if (previous != 0) {
        table[7] = kOldRecord;
        table[7].moves = std::int16_t(previous);
        // A file with LF line ends: any rewrite would turn them into CR LF.
        before = formatRecordFile(table).toUtf8().replace("\r\n", "\n");
    }
    Fixture fx([&](test::StraightRoadGame& f) {
        if (!before.isEmpty())
            QVERIFY(writeBytes(f.folder().recordFile(), before));
    });
    const QString recFile = fx.folder().recordFile();
    const RecordTable tableBefore = fx.session->records();
    QVERIFY(tableBefore == table);
    fx.finishedRun(7, run, u"RRRR"_s);
    fx.platform.clock = QDateTime(QDate(2026, 12, 20), QTime(21, 5, 7));

    RecordTable afterLoad;
    QByteArray fileAfterLoad;
    int result = -1;
    QVERIFY(fx.complete([&](CompletionDialog& d) {
        QCOMPARE(text(&d, "message"), message);
        const QStringList oldColumn =
            previous == 0 ? QStringList{u"記録なし"_s, QString(), QString(), QString()}
                          : QStringList{kOldRecord.date, kOldRecord.time,
                                        QString::number(previous) + u"手"_s, kOldRecord.name};
        QCOMPARE(texts(&d, true), oldColumn);
        const QString today = u"2026/12/20"_s;
        QCOMPARE(texts(&d, false),
                 (QStringList{today, u"21:05"_s, QString::number(run) + u"手"_s, u"山田太郎"_s}));
        QVERIFY(fx.platform.messages.empty());

        if (stored) {
            RecordTable expected = tableBefore;
            expected[7] = {today, u"21:05"_s, std::int16_t(run), u"山田太郎"_s};
            QVERIFY(fx.session->records() == expected);
            const QByteArray file = readBytes(recFile);
            const QList<QByteArray> lines = file.split('\n');
            QCOMPARE(lines.size(), 101); // 100 lines, each ended by CR LF
            QVERIFY(file.endsWith("\r\n"));
            QCOMPARE(lines[6],
                     ("\"" + today + "\",\"21:05\"," + QString::number(run) + ",\"山田太郎\"\r")
                         .toUtf8());
            QCOMPARE(lines[0], QByteArray("\"\",\"\",0,\"\"\r"));
            QVERIFY(readRecordText(QString::fromUtf8(file)).table == expected);
        } else {
            // A tie keeps the earlier date, time and name.
            QVERIFY(fx.session->records() == tableBefore);
            QCOMPARE(readBytes(recFile), before);
        }

        // Closing stores nothing more.
        afterLoad = fx.session->records();
        fileAfterLoad = readBytes(recFile);
        in<QPushButton>(&d, "close")->click();
        QVERIFY(!d.isVisible());
        result = d.result();
    }));
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(fx.session->records() == afterLoad);
    QCOMPARE(readBytes(recFile), fileAfterLoad);
}

void TestCompletionDialog::solutionFile_data() {
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("stage 5") << 5 << u"tarvu.5"_s;
    QTest::newRow("stage 100") << 100 << u"tarvu.100"_s;
}

// Each press writes the whole file again and shows the notice again; the dialog stays open.
void TestCompletionDialog::solutionFile() {
    QFETCH(int, stage);
    QFETCH(QString, fileName);
    Fixture fx;
    fx.finishedRun(stage, 9, u"RURDDLRRR"_s);
    QVERIFY(writeBytes(fx.path(fileName), "\"an older, much longer sequence\"\r\n"));
    QStringList before;
    QVERIFY(fx.complete([&](CompletionDialog& d) {
        // The folder as the run's new record left it.
        before = QDir(fx.dir.path()).entryList(QDir::Files);
        auto* writeSolution = in<QPushButton>(&d, "writeSolution");
        for (int press = 1; press <= 2; ++press) {
            QTest::mouseClick(writeSolution, Qt::LeftButton);
            QCOMPARE(readBytes(fx.path(fileName)), QByteArray("\"RURDDLRRR\"\r\n"));
            QCOMPARE(fx.platform.messages.size(), std::size_t(press));
            QCOMPARE(fx.platform.messages.back().text, u"指定の処理が終了しました。"_s);
            QCOMPARE(fx.platform.messages.back().title, u"通　知"_s);
            QVERIFY(!fx.platform.messages.back().yesNo);
            QVERIFY(d.isVisible());
        }
    }));
    // No other file appeared (no leading zeros, no temporary left behind).
    QCOMPARE(QDir(fx.dir.path()).entryList(QDir::Files), before);
}

// The record file cannot be replaced (its name is taken by a folder, which stops even root, and
// which no record write may replace): an error box names the file and says why, and the table
// keeps the new record for the next save.
void TestCompletionDialog::failedRecordWriteKeepsTheRecord() {
    Fixture fx;
    QVERIFY(QDir(fx.dir.path()).mkdir(u"tarvu.rec"_s));
    fx.finishedRun(3, 12, QString());
    std::size_t toldBeforeTheDialog = 0;
    QVERIFY(fx.complete([&](CompletionDialog& d) {
        QCOMPARE(text(&d, "message"), u"新しい記録です。おめでとう！"_s);
        toldBeforeTheDialog = fx.platform.messages.size();
    }));
    QCOMPARE(toldBeforeTheDialog, std::size_t(1));
    QCOMPARE(fx.platform.messages.size(), std::size_t(1));
    QCOMPARE(fx.platform.messages[0].title, u"エラー"_s);
    QVERIFY2(fx.platform.messages[0].text.contains(u"tarvu.rec"_s),
             qPrintable(fx.platform.messages[0].text));
    QVERIFY(fx.platform.messages[0].text.contains(u"通常のファイルではありません"_s));
    QVERIFY(fx.platform.messages[0].text.contains(u"保存できません"_s));
    QCOMPARE(fx.session->records()[3].moves, std::int16_t(12));
    QVERIFY(QFileInfo(fx.path(u"tarvu.rec"_s)).isDir());

    // Once the folder is gone the next save writes the kept record.
    QVERIFY(QDir(fx.path(u"tarvu.rec"_s)).removeRecursively());
    QVERIFY(saveRecordFile(fx.folder().recordFile(), fx.session->records()).ok());
    const Result<RecordText> read = readRecordFile(fx.folder().recordFile());
    QCOMPARE(read.status, Status::Ok);
    QCOMPARE(read.value.table[3].moves, std::int16_t(12));
}

void TestCompletionDialog::failedSolutionWriteShowsNoNotice() {
    Fixture fx;
    QVERIFY(QDir(fx.dir.path()).mkdir(u"tarvu.5"_s));
    fx.finishedRun(5, 0, u"RRRR"_s);
    QVERIFY(fx.complete([&](CompletionDialog& d) {
        QVERIFY(fx.platform.messages.empty()); // the new record's write went well
        in<QPushButton>(&d, "writeSolution")->click();
    }));
    QCOMPARE(fx.platform.messages.size(), std::size_t(1));
    QCOMPARE(fx.platform.messages[0].title, u"エラー"_s);
    QVERIFY2(fx.platform.messages[0].text.contains(u"tarvu.5"_s),
             qPrintable(fx.platform.messages[0].text));
    QVERIFY(!fx.platform.messageTexts().contains(u"指定の処理が終了しました。"_s));
}

// The dialog alone shows the verdict it is handed and writes nothing: its solution button only
// asks, once a press, and the dialog stays open.
void TestCompletionDialog::dialogShowsTheVerdictAndOnlyAsks() {
    Fixture fx;
    const QStringList before =
        QDir(fx.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    Session::Completion run;
    run.previous = kOldRecord;
    run.run = {u"2026/12/20"_s, u"21:05"_s, 31, u"山田太郎"_s};
    run.verdict = Verdict::Worse;
    run.messages = {{Message::Kind::Error, u"said by the window, not the dialog"_s}};
    CompletionDialog d(run, fx.window.get());
    QCOMPARE(text(&d, "message"), u"よくがんばりました。"_s);
    QCOMPARE(texts(&d, true),
             (QStringList{kOldRecord.date, kOldRecord.time, u"30手"_s, kOldRecord.name}));
    QCOMPARE(texts(&d, false),
             (QStringList{u"2026/12/20"_s, u"21:05"_s, u"31手"_s, u"山田太郎"_s}));
    d.show();
    QSignalSpy asked(&d, &CompletionDialog::solutionFileAsked);
    for (int press = 1; press <= 2; ++press) {
        QTest::mouseClick(in<QPushButton>(&d, "writeSolution"), Qt::LeftButton);
        QCOMPARE(asked.count(), press);
        QVERIFY(d.isVisible());
    }
    QVERIFY(fx.platform.messages.empty());
    QCOMPARE(QDir(fx.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(fx.session->records()[1].moves == 0);
}

// Played through the main window: the exit move opens the dialog exactly once, on its tenth
// tick; the record panel changes only after the dialog has closed.
void TestCompletionDialog::opensOnceAfterTheExitMove() {
    Fixture fx;
    QCOMPARE(fx.session->stage(), 1);
    QCOMPARE(fx.label("recordDate")->text(), u"記録なし"_s);
    int opened = 0;
    QString panelWhileOpen;
    fx.platform.onModal = [&](QDialog* dlg) {
        auto* k = qobject_cast<CompletionDialog*>(dlg);
        QVERIFY(k);
        ++opened;
        QCOMPARE(fx.session->board().characterCell(), kOutside);
        QVERIFY(!fx.moving());
        QVERIFY(!fx.session->showingMove());
        QCOMPARE(text(k, "message"), u"新しい記録です。おめでとう！"_s);
        QCOMPARE(text(k, "runMoves"), u"4手"_s);
        panelWhileOpen = fx.label("recordDate")->text();
        QTest::mouseClick(in<QPushButton>(k, "close"), Qt::LeftButton);
    };
    for (int i = 0; i < 3; ++i)
        fx.move(Qt::Key_Right);
    QCOMPARE(opened, 0);
    fx.key(Qt::Key_Right);
    for (int t = 1; t <= BoardView::kTicksPerMove; ++t) {
        fx.tick();
        QCOMPARE(opened, t == BoardView::kTicksPerMove ? 1 : 0);
    }
    // Later ticks and keys open nothing more.
    fx.move(Qt::Key_Right);
    fx.move(Qt::Key_Left);
    fx.tick(30);
    QCOMPARE(opened, 1);
    QCOMPARE(fx.platform.modalTitles, std::vector<QString>{u" おつかれさま"_s});

    QCOMPARE(panelWhileOpen, u"記録なし"_s);
    const QString today = u"2026/12/20"_s; // the scripted clock's day
    QCOMPARE(fx.label("recordDate")->text(), today);
    QCOMPARE(fx.label("recordTime")->text(), u"09:05"_s);
    QCOMPARE(fx.label("recordMoves")->text(), u"4手"_s);
    QCOMPARE(fx.label("recordName")->text(), u"山田太郎"_s);
    QCOMPARE(fx.label("recordDate")->size(), fx.label("recordDate")->sizeHint());
    const Result<RecordText> read = readRecordFile(fx.folder().recordFile());
    QCOMPARE(read.status, Status::Ok);
    QCOMPARE(read.value.table[1], (RecordEntry{today, u"09:05"_s, 4, u"山田太郎"_s}));
}

// Esc and arrow keys still held from the last move neither close the
// dialog nor carry the focus to the solution button; Enter then closes without writing.
void TestCompletionDialog::onlyTheCloseButtonCloses() {
    Fixture fx;
    fx.finishedRun(5, 0, u"RRRR"_s);
    int result = -1;
    QVERIFY(fx.complete([&](CompletionDialog& d) {
        auto* writeSolution = in<QPushButton>(&d, "writeSolution");
        auto* close = in<QPushButton>(&d, "close");
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(close));

        for (const Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                                Qt::Key_Escape}) {
            QTest::keyClick(QApplication::focusWidget(), k);
            QVERIFY(d.isVisible());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(close));
        }
        // Tab is how the player reaches the solution button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(writeSolution));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(close));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!d.isVisible());
        result = d.result();
    }));
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(!QFileInfo::exists(fx.path(u"tarvu.5"_s)));
    QVERIFY(fx.platform.messages.empty());
}

// The window system's close (the title bar, Alt+F4) is refused; the program's own close goes
// through.
void TestCompletionDialog::windowSystemCloseIsRefused() {
    Fixture fx;
    fx.finishedRun(5, 0, u"RRRR"_s);
    CompletionDialog d(fx.session->finishRun(fx.platform.now()), fx.window.get());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.windowHandle());
    // A close from the window system reaches the dialog's window as a spontaneous close event,
    // which is how Qt delivers it; QWindow::close() would count as the program's own.
    QCloseEvent fromWindowSystem;
    QSpontaneKeyEvent::setSpontaneous(&fromWindowSystem);
    QCoreApplication::sendEvent(d.windowHandle(), &fromWindowSystem);
    QVERIFY(!fromWindowSystem.isAccepted());
    QVERIFY(d.isVisible());
    QVERIFY(d.close());
    QVERIFY(!d.isVisible());
    QVERIFY(!QFileInfo::exists(fx.path(u"tarvu.5"_s)));
}

// Another copy of the game has written better records since this one started: the new record's
// save keeps them, and the record panel and the stage list show them at once.
void TestCompletionDialog::betterEntriesFromAnotherCopyAreShown() {
    Fixture fx;
    QCOMPARE(fx.label("recordDate")->text(), u"記録なし"_s);
    RecordTable other;
    other[1] = {u"2026/12/19"_s, u"08:00"_s, 2, u"別の人"_s};
    other[6] = {u"2026/12/18"_s, u"07:00"_s, 9, u"別の人"_s};
    QVERIFY(saveRecordFile(fx.folder().recordFile(), other).ok());
    fx.platform.onModal = [](QDialog* d) { d->accept(); };
    for (int i = 0; i < 4; ++i)
        fx.move(Qt::Key_Right);
    QCOMPARE(fx.platform.modalTitles, std::vector<QString>{u" おつかれさま"_s});
    QVERIFY(fx.platform.messages.empty());
    QCOMPARE(fx.label("recordDate")->text(), u"2026/12/19"_s);
    QCOMPARE(fx.label("recordMoves")->text(), u"2手"_s);
    QCOMPARE(fx.label("recordName")->text(), u"別の人"_s);
    QCOMPARE(fx.session->records()[1], other[1]);
    QCOMPARE(fx.session->records()[6], other[6]);
    const Result<RecordText> read = readRecordFile(fx.folder().recordFile());
    QCOMPARE(read.status, Status::Ok);
    QVERIFY(read.value.table == fx.session->records());
}

// A record file with a damaged line: one box at start-up names the file and the stage lost; every
// other stage reads; the first new record keeps the original beside it before the rewrite.
void TestCompletionDialog::damagedRecordFileIsSaidAndKept() {
    QByteArray original;
    for (int stage = 1; stage <= 100; ++stage)
        original += stage == 2   ? QByteArray("\"2001/01/01\",\"00:00\",9,\"x\",\"extra\"\r\n")
                    : stage == 7 ? QByteArray("\"2001/01/07\",\"07:07\",77,\"seven\"\r\n")
                                 : QByteArray("\"\",\"\",0,\"\"\r\n");
    Fixture fx(
        [&](test::StraightRoadGame& f) { QVERIFY(writeBytes(f.path(u"tarvu.rec"_s), original)); });
    QCOMPARE(fx.platform.messages.size(), std::size_t(1));
    const QString said = fx.platform.messages[0].text;
    QCOMPARE(fx.platform.messages[0].title, u"エラー"_s);
    QVERIFY2(said.contains(u"tarvu.rec"_s) && said.contains(u"第 2 面"_s), qPrintable(said));
    QCOMPARE(fx.session->records()[7].moves, std::int16_t(77));
    QCOMPARE(fx.session->stage(), 1);
    QCOMPARE(readBytes(fx.path(u"tarvu.rec"_s)), original); // nothing written at start-up

    // Clear stage 1: the new record is written, the damaged original kept beside it.
    fx.platform.onModal = [](QDialog* d) { d->accept(); };
    for (int i = 0; i < 4; ++i)
        fx.move(Qt::Key_Right);
    QCOMPARE(fx.platform.messages.size(), std::size_t(1));
    QCOMPARE(readBytes(fx.path(u"tarvu.rec.bak"_s)), original);
    const Result<RecordText> back = readRecordFile(fx.folder().recordFile());
    QCOMPARE(back.status, Status::Ok);
    QCOMPARE(back.value.table[1].moves, std::int16_t(4));
    QCOMPARE(back.value.table[7].moves, std::int16_t(77));
}

// A record file that cannot be read is never replaced: the start-up box says records will not be
// saved, and each new record says why it was not saved; the game plays on with it in memory.
void TestCompletionDialog::unreadableRecordFileIsNeverReplaced() {
    Fixture fx(
        [](test::StraightRoadGame& f) { QVERIFY(QDir(f.dir.path()).mkdir(u"tarvu.rec"_s)); });
    QCOMPARE(fx.platform.messages.size(), std::size_t(1));
    QVERIFY2(fx.platform.messages[0].text.contains(u"保存されません"_s),
             qPrintable(fx.platform.messages[0].text));
    fx.platform.onModal = [](QDialog* d) { d->accept(); };
    for (int i = 0; i < 4; ++i)
        fx.move(Qt::Key_Right);
    QCOMPARE(fx.platform.messages.size(), std::size_t(2));
    QVERIFY2(fx.platform.messages[1].text.contains(u"保存できません"_s),
             qPrintable(fx.platform.messages[1].text));
    QCOMPARE(fx.session->records()[1].moves, std::int16_t(4)); // kept in memory
    QVERIFY(QFileInfo(fx.path(u"tarvu.rec"_s)).isDir());
    QVERIFY(QDir(fx.path(u"tarvu.rec"_s)).isEmpty());
}

QTEST_MAIN(TestCompletionDialog)
#include "tst_completiondialog.moc"
