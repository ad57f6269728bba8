// SPDX-License-Identifier: MIT
// Stage selection and the three stage commands with the clear confirmation.
#include "core/formats/positionfile.h"
#include "core/formats/recordfile.h"
#include "support/gamefixture.h"
#include "ui/boardview.h"
#include "ui/dialogs/completiondialog.h"
#include "ui/dialogs/stagedialog.h"
#include "ui/fonts.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {

const QString kConfirm = u"現在の面をクリアしてよいですか？"_s;

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

int confirmations(const test::ScriptedPlatform& p) {
    int n = 0;
    for (const auto& m : p.messages)
        if (m.yesNo && m.text == kConfirm && m.title == u"確　認"_s)
            ++n;
    return n;
}

// Columns of a text in the fixed-pitch face: a full-width character takes two.
int columns(const QString& s) {
    int c = 0;
    for (QChar ch : s)
        c += ch.unicode() < 0x80 ? 1 : 2;
    return c;
}

template <class T = QWidget> T* in(const QWidget* dialog, const char* name) {
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

// 100 straight-road stages (the character starts in cell 12; four rights leave the board).
struct Fixture : test::StraightRoadGame {
    using StraightRoadGame::StraightRoadGame;

    // Puts `stage` on the board as its load leaves it (no moves, the character in cell 12), as a
    // restored position.
    void putStage(int stage) {
        putPosition({stage, 0, test::straightRoadCells(), 12, {}});
        QVERIFY(!QFile::exists(folder().positionFile()));
        QCOMPARE(session->stage(), stage);
        QCOMPARE(label("stageNumber")->text(), u" "_s + QString::number(stage));
    }

    // Two moves right, then their replay started and its first move shown: a replay in the middle
    // of its run, for the stage commands to meet.
    void replayHalfWay() {
        move(Qt::Key_Right);
        move(Qt::Key_Right);
        trigger("startReplay");
        QVERIFY(session->replaying());
        window->onReplayTick(); // the replay issues its first move
        tick(BoardView::kTicksPerMove);
        QVERIFY(session->replaying());
    }

    StageDialog* openDialog() const {
        return new StageDialog(session->records(), session->folder(), window.get());
    }
};

// A table with a record on stage 2 (and a folder named like its solution file, which is no
// file), on stage 3 (with a solution file), a five-digit count on stage 4, and a solution file
// without a record on stage 5; written before the start-up.
void fillRecords(test::GameFixture& fx) {
    RecordTable t;
    t[2] = {u"2026/12/20"_s, u"09:05"_s, 30, u"山田"_s};
    t[3] = {u"2026/01/02"_s, u"23:59"_s, 7, u"Bob, Jr."_s};
    t[4] = {u"2026/12/20"_s, u"09:05"_s, 12345, u"山田"_s};
    QVERIFY(saveRecordFile(fx.folder().recordFile(), t).ok());
    QVERIFY(writeBytes(fx.path(u"tarvu.3"_s), "\"RRRR\"\r\n"));
    QVERIFY(writeBytes(fx.path(u"tarvu.5"_s), "\"RRRR\"\r\n"));
    QVERIFY(QDir(fx.dir.path()).mkdir(u"tarvu.2"_s));
}

enum class Choice { OkUntouched, ClickThenOk, DoubleClick, Cancel, Escape };

void clickRow(QListWidget* list, int row, bool twice) {
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    if (twice) {
        // A real double click: press, release, press, double click, release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
}

// Picks line 9 of the stage list and presses OK; the completion dialog is closed by its button.
void chooseLineNine(QDialog* dlg) {
    if (qobject_cast<CompletionDialog*>(dlg)) {
        in<QPushButton>(dlg, "close")->click();
    } else if (qobject_cast<StageDialog*>(dlg)) {
        in<QListWidget>(dlg, "stages")->setCurrentRow(9);
        in<QPushButton>(dlg, "ok")->click();
    }
}

} // namespace

class TestStageCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void layout();
    void listLines();
    void columnsLineUp();
    void choose_data();
    void choose();
    void confirmation_data();
    void confirmation();
    void commandDuringReplay_data();
    void commandDuringReplay();
    void failedCommandWithoutABoard_data();
    void failedCommandWithoutABoard();
    void replayStoppedUnderTheStageList_data();
    void replayStoppedUnderTheStageList();
    void replayGoesOnAfterNo_data();
    void replayGoesOnAfterNo();
};

void TestStageCommands::layout() {
    Fixture fx;
    fx.putStage(50);
    StageDialog d(fx.session->records(), fx.session->folder(), fx.window.get());
    auto* hint = in<QLabel>(&d, "hint");
    auto* hintContinued = in<QLabel>(&d, "hintContinued");
    auto* list = in<QListWidget>(&d, "stages");
    auto* ok = in<QPushButton>(&d, "ok");
    auto* cancel = in<QPushButton>(&d, "cancel");
    QVERIFY(hint && hintContinued && list && ok && cancel);
    QCOMPARE(d.windowTitle(), u" 面の読み込み"_s);
    QCOMPARE(d.size(), QSize(289, 236));
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(!(d.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(hint->pos(), QPoint(12, 12));
    QCOMPARE(hint->text(), u"読み込みたい面をクリックして「OK」ボタンを押すか、"_s);
    QCOMPARE(hint->size(), hint->sizeHint());
    QCOMPARE(hintContinued->pos(), QPoint(12, 30));
    QCOMPARE(hintContinued->text(), u"またはダブルクリックしてください。"_s);
    QCOMPARE(list->geometry(), QRect(12, 48, 265, 136));
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->font().family(), tarvu::gothicFamily(tarvu::kFixedGothic));
    QCOMPARE(list->font().pointSizeF(), 9.0);
    QVERIFY(!list->font().bold());
    QCOMPARE(ok->geometry(), QRect(96, 198, 79, 31));
    QCOMPARE(ok->text(), u"O K"_s);
    QCOMPARE(cancel->geometry(), QRect(186, 198, 79, 31));
    QCOMPARE(cancel->text(), u"Cancel"_s);
    for (QPushButton* b : {ok, cancel}) {
        QCOMPARE(b->font().family(), tarvu::gothicFamily(tarvu::kProportionalGothic));
        QCOMPARE(b->font().pointSizeF(), 9.75);
        QVERIFY(b->font().bold());
    }
    // Stage 1 is selected, whatever the current stage.
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(list->item(1)->isSelected());
    // Centred over the main window once shown with its frame.
    d.show();
    const QRect m = fx.window->frameGeometry();
    const QRect f = d.frameGeometry();
    QCOMPARE(f.left(), m.left() + (m.width() - f.width()) / 2);
    QCOMPARE(f.top(), m.top() + (m.height() - f.height()) / 2);
    // OK without a click chooses stage 1.
    QVERIFY(!d.chosenStage());
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(d.chosenStage().value_or(0), 1);
}

void TestStageCommands::listLines() {
    Fixture fx([](test::StraightRoadGame& f) {
        fillRecords(f);
        f.platform.owner = u"山田"_s; // the player name of the first start
    });
    std::unique_ptr<StageDialog> d(fx.openDialog());
    auto* list = in<QListWidget>(d.get(), "stages");
    QCOMPARE(list->count(), 101);
    auto line = [&](int row) { return list->item(row)->text(); };
    QCOMPARE(line(0), u"面番号         記  録"_s);
    QCOMPARE(line(1), u"   1       記録なし"_s);
    QCOMPARE(line(2), u"   2   30  2026/12/20  09:05  山田"_s);
    QCOMPARE(line(3), u"   3    7* 2026/01/02  23:59  Bob, Jr."_s);
    QCOMPARE(line(4), u"   412345  2026/12/20  09:05  山田"_s);
    QCOMPARE(line(5), u"   5       記録なし"_s); // a solution file alone is not marked
    QCOMPARE(line(99), u"  99       記録なし"_s);
    QCOMPARE(line(100), u" 100       記録なし"_s);

    // Rebuilt at every opening: a record made since (stage 1 cleared in 4 moves) shows up.
    fx.platform.clock = QDateTime(QDate(2026, 12, 21), QTime(10, 0));
    for (int i = 0; i < 4; ++i)
        fx.move(Qt::Key_Right);
    QCOMPARE(fx.session->records()[1], (RecordEntry{u"2026/12/21"_s, u"10:00"_s, 4, u"山田"_s}));
    std::unique_ptr<StageDialog> again(fx.openDialog());
    auto* againList = in<QListWidget>(again.get(), "stages");
    QCOMPARE(againList->count(), 101);
    QCOMPARE(againList->item(1)->text(), u"   1    4  2026/12/21  10:00  山田"_s);
}

// The face is fixed-pitch with full-width characters two columns wide, so positions 5-9, 10 and
// 12 on stand under each other on lines with and without a record and under the header.
void TestStageCommands::columnsLineUp() {
    Fixture fx([](test::StraightRoadGame& f) { fillRecords(f); });
    std::unique_ptr<StageDialog> d(fx.openDialog());
    auto* list = in<QListWidget>(d.get(), "stages");
    // Measured rather than asked: fontconfig calls the Japanese faces dual-width, not mono.
    const QFontMetrics fm(list->font());
    const int col = fm.horizontalAdvance(u' ');
    QVERIFY(col > 0);
    QCOMPARE(fm.horizontalAdvance(u'9'), col);
    QCOMPARE(fm.horizontalAdvance(u'*'), col);
    QCOMPARE(fm.horizontalAdvance(u"記"_s), 2 * col);
    QCOMPARE(fm.horizontalAdvance(u"記録なし"_s), 8 * col);
    QCOMPARE(fm.horizontalAdvance(u"面番号"_s), 6 * col);
    for (int row = 0; row < list->count(); ++row) {
        const QString s = list->item(row)->text();
        for (int k : {4, 9, 10, 11}) {
            QVERIFY2(fm.horizontalAdvance(s.left(k)) == columns(s.left(k)) * col,
                     qPrintable(u"row %1, first %2 characters: "_s.arg(row).arg(k) + s));
        }
        QCOMPARE(fm.horizontalAdvance(s), columns(s) * col);
    }
    // Where the fields start, in pixels, on lines with and without a record.
    for (int row : {2, 3, 4}) {
        const QString with = list->item(row)->text();
        const QString without = list->item(1)->text();
        for (int k : {4, 9, 10, 11})
            QCOMPARE(fm.horizontalAdvance(with.left(k)), fm.horizontalAdvance(without.left(k)));
    }
    QCOMPARE(fm.horizontalAdvance(list->item(4)->text().left(4)), 4 * col);
}

void TestStageCommands::choose_data() {
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("stage");   // the stage afterwards
    QTest::addColumn<bool>("loaded"); // the board was reloaded
    QTest::newRow("OK without a click loads stage 1") << Choice::OkUntouched << 1 << 1 << true;
    QTest::newRow("click then OK") << Choice::ClickThenOk << 42 << 42 << true;
    QTest::newRow("click the last stage then OK") << Choice::ClickThenOk << 100 << 100 << true;
    QTest::newRow("double click") << Choice::DoubleClick << 17 << 17 << true;
    QTest::newRow("the stage already loaded reloads") << Choice::ClickThenOk << 3 << 3 << true;
    QTest::newRow("Cancel") << Choice::Cancel << 42 << 3 << false;
    QTest::newRow("header then OK") << Choice::ClickThenOk << 0 << 3 << false;
    QTest::newRow("header double click") << Choice::DoubleClick << 0 << 3 << false;
    QTest::newRow("Esc leaves the list open") << Choice::Escape << 42 << 3 << false;
}

// "任意の面へ" on stage 3 after one move (the confirmation answered Yes).
void TestStageCommands::choose() {
    QFETCH(Choice, choice);
    QFETCH(int, row);
    QFETCH(int, stage);
    QFETCH(bool, loaded);
    Fixture fx;
    fx.putStage(3);
    fx.move(Qt::Key_Right);
    QCOMPARE(fx.session->moveCount(), std::int16_t(1));
    int dialogs = 0;
    std::optional<int> chosenAfterOk;
    std::optional<int> chosen;
    bool openAfterEsc = false;
    fx.platform.onModal = [&](QDialog* dlg) {
        auto* r = qobject_cast<StageDialog*>(dlg);
        QVERIFY(r);
        ++dialogs;
        auto* list = in<QListWidget>(r, "stages");
        switch (choice) {
        case Choice::OkUntouched:
            QTest::mouseClick(in<QPushButton>(r, "ok"), Qt::LeftButton);
            break;
        case Choice::ClickThenOk:
            clickRow(list, row, false);
            QTest::mouseClick(in<QPushButton>(r, "ok"), Qt::LeftButton);
            chosenAfterOk = r->chosenStage();
            break;
        case Choice::DoubleClick:
            clickRow(list, row, true);
            break;
        case Choice::Cancel:
            clickRow(list, row, false);
            QTest::mouseClick(in<QPushButton>(r, "cancel"), Qt::LeftButton);
            break;
        case Choice::Escape:
            // The list stays open on the key (the scripted platform then closes it as Cancel
            // does), and the line clicked stays the one OK would take.
            clickRow(list, row, false);
            QTest::keyClick(list, Qt::Key_Escape);
            QTest::keyClick(r, Qt::Key_Escape);
            openAfterEsc = r->isVisible() && !r->chosenStage();
            QCOMPARE(list->currentRow(), row);
            break;
        }
        chosen = r->chosenStage();
    };
    fx.trigger("chooseStage");
    QCOMPARE(dialogs, 1);
    if (choice == Choice::Escape)
        QVERIFY(openAfterEsc);
    QCOMPARE(confirmations(fx.platform), 1);
    // OK takes the line clicked; the header line is no stage.
    if (choice == Choice::ClickThenOk) {
        QCOMPARE(chosenAfterOk.has_value(), row != 0);
        QCOMPARE(chosenAfterOk.value_or(0), row);
    }
    QCOMPARE(chosen.value_or(0), loaded ? stage : 0);
    QCOMPARE(fx.session->stage(), stage);
    QCOMPARE(fx.label("stageNumber")->text(), u" "_s + QString::number(stage));
    if (loaded) {
        QCOMPARE(fx.session->moveCount(), std::int16_t(0));
        QCOMPARE(fx.session->board().characterCell(), 12);
    } else {
        QCOMPARE(fx.session->moveCount(), std::int16_t(1));
        QCOMPARE(fx.session->moveLog().letters(), u"R"_s);
        QCOMPARE(fx.session->board().characterCell(), 13);
    }
}

void TestStageCommands::confirmation_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("start");   // the stage the command starts from
    QTest::addColumn<int>("moves");   // rights made first; 4 leave the board
    QTest::addColumn<bool>("answer"); // the answer to the confirmation, if asked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("stage"); // the stage afterwards; 0: no load
    // "任意の面へ" picks stage 9 in its dialog.
    QTest::newRow("retry, fresh stage") << u"retry"_s << 1 << 0 << true << false << 1;
    QTest::newRow("retry after moves") << u"retry"_s << 1 << 2 << false << false << 1;
    QTest::newRow("retry after clearing") << u"retry"_s << 1 << 4 << false << false << 1;
    QTest::newRow("next, fresh stage") << u"nextStage"_s << 1 << 0 << false << false << 2;
    QTest::newRow("next after moves, Yes") << u"nextStage"_s << 1 << 2 << true << true << 2;
    QTest::newRow("next after moves, No") << u"nextStage"_s << 1 << 2 << false << true << 0;
    QTest::newRow("next after clearing") << u"nextStage"_s << 1 << 4 << false << false << 2;
    QTest::newRow("next on stage 100, Yes") << u"nextStage"_s << 100 << 1 << true << true << 100;
    QTest::newRow("next on stage 100, fresh") << u"nextStage"_s << 100 << 0 << true << false << 100;
    QTest::newRow("choose, fresh stage") << u"chooseStage"_s << 1 << 0 << false << false << 9;
    QTest::newRow("choose after moves, Yes") << u"chooseStage"_s << 1 << 2 << true << true << 9;
    QTest::newRow("choose after moves, No") << u"chooseStage"_s << 1 << 2 << false << true << 0;
    QTest::newRow("choose after clearing") << u"chooseStage"_s << 1 << 4 << false << false << 9;
}

void TestStageCommands::confirmation() {
    QFETCH(QString, command);
    QFETCH(int, start);
    QFETCH(int, moves);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(int, stage);
    Fixture fx;
    fx.putStage(start);
    int stageDialogs = 0;
    fx.platform.onModal = [&](QDialog* dlg) {
        if (qobject_cast<StageDialog*>(dlg))
            ++stageDialogs;
        chooseLineNine(dlg);
    };
    for (int i = 0; i < moves; ++i)
        fx.move(Qt::Key_Right);
    QCOMPARE(fx.session->moveCount(), std::int16_t(moves));
    fx.platform.messages.clear();
    fx.platform.yesNoAnswers = {answer};

    fx.trigger(command.toLatin1().constData());

    QCOMPARE(confirmations(fx.platform), asked ? 1 : 0);
    QCOMPARE(int(fx.platform.messages.size()), asked ? 1 : 0);
    const bool loads = stage != 0;
    if (command == u"chooseStage"_s)
        QCOMPARE(stageDialogs, loads ? 1 : 0);
    if (loads) {
        QCOMPARE(fx.session->stage(), stage);
        QCOMPARE(fx.session->moveCount(), std::int16_t(0));
        QVERIFY(fx.session->moveLog().isEmpty());
        QCOMPARE(fx.session->board().characterCell(), 12);
    } else {
        QCOMPARE(fx.session->stage(), start);
        QCOMPARE(fx.session->moveCount(), std::int16_t(moves));
        QCOMPARE(fx.session->board().characterCell(), 12 + moves);
    }
}

void TestStageCommands::commandDuringReplay_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("retry") << u"retry"_s;
    QTest::newRow("next") << u"nextStage"_s;
    QTest::newRow("choose") << u"chooseStage"_s;
}

// A stage command while a replay runs stops the replay first, so the replay timer does not go on
// issuing the old stage's moves on the newly loaded board.
void TestStageCommands::commandDuringReplay() {
    QFETCH(QString, command);
    Fixture fx;
    fx.replayHalfWay();
    fx.platform.onModal = chooseLineNine;
    fx.trigger(command.toLatin1().constData());
    QVERIFY(!fx.session->replaying());
    QVERIFY(!fx.timer("replayTimer")->isActive());
    QVERIFY(fx.label("replayMarker")->isHidden());
    QCOMPARE(fx.session->moveCount(), std::int16_t(0));
    // Further replay ticks move nothing on the new board.
    const int cell = fx.session->board().characterCell();
    for (int i = 0; i < 3; ++i) {
        fx.window->onReplayTick();
        fx.tick(BoardView::kTicksPerMove);
    }
    QCOMPARE(fx.session->board().characterCell(), cell);
    QCOMPARE(fx.session->moveCount(), std::int16_t(0));
    QVERIFY(fx.session->board().consistent());
}

void TestStageCommands::failedCommandWithoutABoard_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("stage"); // the stage asked for, and shown
    QTest::newRow("next") << u"nextStage"_s << 2;
    QTest::newRow("choose") << u"chooseStage"_s << 9;
}

// A stage file that cannot be read leaves no board from the start. A stage command then fails
// too, with its error, and the stage label shows the stage asked for all the same.
void TestStageCommands::failedCommandWithoutABoard() {
    QFETCH(QString, command);
    QFETCH(int, stage);
    Fixture fx([](test::StraightRoadGame& f) { f.writeStages({"1,2,3"}); });
    QVERIFY(!fx.session->board().hasBoard());
    QCOMPARE(fx.platform.messages.size(), std::size_t(1));
    QCOMPARE(fx.label("stageNumber")->text(), u" 1"_s);
    fx.platform.onModal = chooseLineNine;
    fx.trigger(command.toLatin1().constData());
    QVERIFY(!fx.session->board().hasBoard());
    QCOMPARE(fx.platform.messages.size(), std::size_t(2));
    QCOMPARE(fx.platform.messages[1].title, u"エラー"_s);
    QCOMPARE(fx.session->stage(), stage);
    QCOMPARE(fx.label("stageNumber")->text(), u" "_s + QString::number(stage));
}

void TestStageCommands::replayStoppedUnderTheStageList_data() {
    QTest::addColumn<bool>("cancel"); // Cancel, or a stage chosen
    QTest::newRow("Cancel") << true;
    QTest::newRow("stage 9 chosen") << false;
}

// Yes to the clear confirmation during a replay stops the replay before the stage list opens: the
// board does not move under the list, and after Cancel the replay does not play on.
void TestStageCommands::replayStoppedUnderTheStageList() {
    QFETCH(bool, cancel);
    Fixture fx;
    fx.replayHalfWay();
    const int stage = fx.session->stage();
    bool stoppedInside = false;
    fx.platform.onModal = [&](QDialog* dlg) {
        stoppedInside = !fx.session->replaying() && !fx.timer("replayTimer")->isActive() &&
                        fx.label("replayMarker")->isHidden();
        if (!cancel)
            chooseLineNine(dlg);
    };
    fx.trigger("chooseStage");
    QVERIFY(stoppedInside);
    QVERIFY(!fx.session->replaying());
    QVERIFY(!fx.timer("replayTimer")->isActive());
    QVERIFY(fx.label("replayMarker")->isHidden());
    QCOMPARE(fx.session->stage(), cancel ? stage : 9);
    // The board stays where the replay left it: further ticks move nothing.
    const int cell = fx.session->board().characterCell();
    const std::int16_t count = fx.session->moveCount();
    for (int i = 0; i < 3; ++i) {
        fx.window->onReplayTick();
        fx.tick(BoardView::kTicksPerMove);
    }
    QCOMPARE(fx.session->board().characterCell(), cell);
    QCOMPARE(fx.session->moveCount(), count);
    QVERIFY(!fx.session->replaying());
}

void TestStageCommands::replayGoesOnAfterNo_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("next") << u"nextStage"_s;
    QTest::newRow("choose") << u"chooseStage"_s;
}

// No to the clear confirmation during a replay changes nothing: the replay plays on, on the same
// stage, with the same count, and its next letter moves the character.
void TestStageCommands::replayGoesOnAfterNo() {
    QFETCH(QString, command);
    Fixture fx;
    fx.replayHalfWay();
    const int stage = fx.session->stage();
    const std::int16_t count = fx.session->moveCount();
    const int cell = fx.session->board().characterCell();
    int stageDialogs = 0;
    fx.platform.onModal = [&](QDialog* dlg) {
        if (qobject_cast<StageDialog*>(dlg))
            ++stageDialogs;
    };
    fx.platform.messages.clear();
    fx.platform.yesNoAnswers = {false};
    fx.trigger(command.toLatin1().constData());
    QCOMPARE(confirmations(fx.platform), 1);
    QCOMPARE(stageDialogs, 0);
    QVERIFY(fx.session->replaying());
    QVERIFY(fx.timer("replayTimer")->isActive());
    QVERIFY(!fx.label("replayMarker")->isHidden());
    QCOMPARE(fx.session->stage(), stage);
    QCOMPARE(fx.session->moveCount(), count);
    QCOMPARE(fx.session->board().characterCell(), cell);
    fx.window->onReplayTick();
    fx.tick(BoardView::kTicksPerMove);
    QCOMPARE(fx.session->moveCount(), std::int16_t(count + 1));
    QCOMPARE(fx.session->board().characterCell(), cell + 1);
}

QTEST_MAIN(TestStageCommands)
#include "tst_stagecommands.moc"
