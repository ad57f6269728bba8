// SPDX-License-Identifier: MIT
// The play field as a screen reader finds it, headless: the board's table of named cells over a
// table of boards, the labels' names, and the notifications of a play in both languages, one for
// each move. Nothing of it draws or takes the keyboard.
#include "support/boards.h"
#include "support/gamefixture.h"
#include "ui/boardaccessible.h"
#include "ui/language.h"

#include <QAccessible>
#include <QtTest>

using namespace tarvu;
using namespace tarvu::test;

namespace {

// An empty cell above the start on a road along the bottom row: up and down slide, the rights
// walk to the exit, up from the second cell finds grass and left from the start the edge.
const Stage kSlideAndWalk = board(u"####/####/.###/@────");

PlayField fieldOf(const Stage& stage, int character) {
    PlayField f;
    f.setUp(stage.types, character);
    return f;
}

} // namespace

Q_DECLARE_METATYPE(tarvu::Stage)

class TestBoardAccessible : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { installTranslations(UiLanguage::Japanese); }
    void cellNames_data();
    void cellNames();
    void treeOfTheBoard_data();
    void treeOfTheBoard();
    void notificationsOfAPlay_data();
    void notificationsOfAPlay();
    void nothingSentWithoutAssistiveTechnology();
};

void TestBoardAccessible::cellNames_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<int>("character");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("name");
    const Stage all = board(u"@└┘┐┌/─│┤├/┴┬┼#/.##─");
    const QStringList japanese = {"上と右をつなぐ道",
                                  "上と左をつなぐ道",
                                  "左と下をつなぐ道",
                                  "右と下をつなぐ道",
                                  "左右の道",
                                  "上下の道",
                                  "上・下・左への分かれ道",
                                  "上・下・右への分かれ道",
                                  "上・左・右への分かれ道",
                                  "下・左・右への分かれ道",
                                  "十字路",
                                  "草地",
                                  "空きマス"};
    const QStringList english = {"road from top to right",
                                 "road from top to left",
                                 "road from left to bottom",
                                 "road from right to bottom",
                                 "road from left to right",
                                 "road from top to bottom",
                                 "fork to top, bottom and left",
                                 "fork to top, bottom and right",
                                 "fork to top, left and right",
                                 "fork to bottom, left and right",
                                 "crossing",
                                 "grass",
                                 "empty cell"};
    // Every tile type once, away from the character and the exit (the character is in cell 0,
    // so cells 1..12 carry only their roads).
    for (int cell = 1; cell <= 12; ++cell) {
        const int row = cell / 4 + 1, column = cell % 4 + 1;
        QTest::addRow("ja type %d", int(all.types[std::size_t(cell)]))
            << false << all << 0 << cell
            << QStringLiteral("%1行%2列: %3").arg(row).arg(column).arg(japanese[cell]);
        QTest::addRow("en type %d", int(all.types[std::size_t(cell)]))
            << true << all << 0 << cell
            << QStringLiteral("row %1, column %2: %3").arg(row).arg(column).arg(english[cell]);
    }
    QTest::newRow("ja character") << false << all << 0 << 0
                                  << QStringLiteral(
                                         "1行1列: 上と右をつなぐ道、キャラクターがいます");
    QTest::newRow("en character")
        << true << all << 0 << 0
        << QStringLiteral("row 1, column 1: road from top to right, the character is here");
    QTest::newRow("ja exit") << false << all << 0 << 15
                             << QStringLiteral("4行4列: 左右の道、右に出口");
    QTest::newRow("en exit") << true << all << 0 << 15
                             << QStringLiteral("row 4, column 4: road from left to right, exit to "
                                               "the right");
    QTest::newRow("ja character on the exit")
        << false << all << 15 << 15
        << QStringLiteral("4行4列: 左右の道、キャラクターがいます、右に出口");
    QTest::newRow("en character on the exit")
        << true << all << 15 << 15
        << QStringLiteral("row 4, column 4: road from left to right, the character is here, exit "
                          "to the right");
    QTest::newRow("en character has left")
        << true << all << kOutside << 15
        << QStringLiteral("row 4, column 4: road from left to right, exit to the right");
    QTest::newRow("en empty cell, row 4")
        << true << all << 0 << 12 << QStringLiteral("row 4, column 1: empty cell");
}

void TestBoardAccessible::cellNames() {
    QFETCH(bool, english);
    QFETCH(Stage, stage);
    QFETCH(int, character);
    QFETCH(int, cell);
    QFETCH(QString, name);
    installTranslations(english ? UiLanguage::English : UiLanguage::Japanese);
    QCOMPARE(cellName(fieldOf(stage, character), cell), name);
}

void TestBoardAccessible::treeOfTheBoard_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("ja") << false
                        << QStringList{"面番号: 3", "手数: 1", "記録: 23手、2026/12/20、Taro"};
    QTest::newRow("en") << true
                        << QStringList{"Stage: 3", "Moves: 1",
                                       "Record: 23 moves, 2026/12/20, Taro"};
}

void TestBoardAccessible::treeOfTheBoard() {
    QFETCH(bool, english);
    QFETCH(QStringList, labels);
    installTranslations(english ? UiLanguage::English : UiLanguage::Japanese);
    GameFixture fx;
    fx.writeStages(QList<QByteArray>(kStageCount, stageFileLine(kSlideAndWalk)));
    // Stage 2 is the first without a record; the next stage, 3, has one.
    QByteArray records = "\"2026/01/01\",\"09:00:00\",5,\"Hana\"\r\n"
                         "\"\",\"\",0,\"\"\r\n"
                         "\"2026/12/20\",\"12:00:00\",23,\"Taro\"\r\n";
    for (int stage = 4; stage <= kStageCount; ++stage)
        records += "\"\",\"\",0,\"\"\r\n";
    fx.writeFile(QStringLiteral("tarvu.rec"), records);
    fx.start();
    fx.window->show();
    fx.trigger("nextStage");
    fx.move(Qt::Key_Up); // a slide: the board after it is what the cells say
    const QImage before = fx.window->grab().toImage();

    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(fx.view());
    QVERIFY(view);
    // The table, three labels and the replay marker, and the notification: no unnamed pictures.
    QCOMPARE(view->childCount(), 6);
    QAccessibleInterface* table = view->child(0);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->parent(), view);
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), 4);
    QCOMPARE(cells->columnCount(), 4);
    QCOMPARE(table->childCount(), kCellCount);
    const PlayField& board = fx.session->board();
    for (int cell = 0; cell < kCellCount; ++cell) {
        QAccessibleInterface* c = cells->cellAt(cell / 4, cell % 4);
        QVERIFY(c);
        QCOMPARE(c, table->child(cell));
        QCOMPARE(table->indexOfChild(c), cell);
        QCOMPARE(c->parent(), table);
        QCOMPARE(c->role(), QAccessible::Cell);
        QCOMPARE(c->text(QAccessible::Name), cellName(board, cell));
        QCOMPARE(c->tableCellInterface()->rowIndex(), cell / 4);
        QCOMPARE(c->tableCellInterface()->columnIndex(), cell % 4);
        QVERIFY(c->rect().contains(
            fx.view()->mapToGlobal(BoardView::cellOrigin(cell) + QPoint(30, 30))));
        QCOMPARE(view->childAt(c->rect().center().x(), c->rect().center().y()), c);
    }
    QVERIFY(cells->cellAt(2, 0)
                ->text(QAccessible::Name)
                .contains(english ? QStringLiteral("the character is here")
                                  : QStringLiteral("キャラクターがいます")));
    for (int k = 0; k < labels.size(); ++k) {
        QCOMPARE(view->child(k + 1)->text(QAccessible::Name), labels[k]);
        QCOMPARE(view->indexOfChild(view->child(k + 1)), k + 1);
        QCOMPARE(view->child(k + 1)->parent(), view);
    }
    QCOMPARE(view->child(5)->role(), QAccessible::Notification);

    // Asking changes nothing of the pictures, and the keys still reach the game.
    QCOMPARE(fx.window->grab().toImage(), before);
    fx.move(Qt::Key_Down);
    QCOMPARE(fx.session->moveCount(), 2);
    QCOMPARE(view->child(2)->text(QAccessible::Name), labels[1].left(labels[1].size() - 1) + u'2');
    QCOMPARE(fx.view()->focusPolicy(), Qt::NoFocus);
    QVERIFY(fx.platform.messages.empty());
}

void TestBoardAccessible::notificationsOfAPlay_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("ja") << false
                        << QStringList{"盤の端です",
                                       "上へ滑りました、1手目",
                                       "下へ滑りました、2手目",
                                       "右へ歩きました、3手目",
                                       "上に道がありません",
                                       "右へ歩きました、4手目",
                                       "右へ歩きました、5手目",
                                       "出口から盤を出ました、6手目",
                                       "面番号 1、0手、記録 6手",
                                       "右へ歩きました、1手目",
                                       "面番号 1の再現を始めます",
                                       "右へ歩きました、1手目、再現が終わりました",
                                       "面番号 1の再現を始めます",
                                       "再現が終わりました"};
    QTest::newRow("en") << true
                        << QStringList{"the edge of the board",
                                       "slid up, move 1",
                                       "slid down, move 2",
                                       "walked right, move 3",
                                       "no road upwards",
                                       "walked right, move 4",
                                       "walked right, move 5",
                                       "left the board through the exit, move 6",
                                       "Stage 1, 0 moves, record 6 moves",
                                       "walked right, move 1",
                                       "replay of stage 1 started",
                                       "walked right, move 1, replay ended",
                                       "replay of stage 1 started",
                                       "replay ended"};
}

void TestBoardAccessible::notificationsOfAPlay() {
    QFETCH(bool, english);
    QFETCH(QStringList, expected);
    installTranslations(english ? UiLanguage::English : UiLanguage::Japanese);
    GameFixture fx;
    fx.writeStages(QList<QByteArray>(kStageCount, stageFileLine(kSlideAndWalk)));
    fx.start();
    fx.window->show();
    fx.platform.screenReader = true;
    BoardView& view = *fx.view();
    // What was said since the last look: one notification at most, or none.
    QStringList heard;
    auto listen = [&heard, &view, said = 0]() mutable {
        const int now = announcementCount(view);
        if (now > said)
            heard << lastAnnouncement(view);
        QVERIFY2(now - said <= 1, qPrintable(lastAnnouncement(view)));
        said = now;
    };

    // A refusal at the edge, two slides, a walk, a refusal for want of a road, the exit: each
    // said once its last tick has been shown, and not before.
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up,
                      Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}) {
        fx.key(k);
        fx.tick(BoardView::kTicksPerMove - 1);
        listen();
        fx.tick();
        listen();
    }
    fx.trigger("retry");
    listen();
    // A key dropped while a move is shown says nothing.
    fx.key(Qt::Key_Right);
    fx.key(Qt::Key_Right);
    listen();
    fx.tick(BoardView::kTicksPerMove);
    listen();
    // The replay of that one move: started, then its move and its end in one notification.
    fx.trigger("startReplay");
    listen();
    fx.window->onReplayTick();
    fx.tick(BoardView::kTicksPerMove);
    listen();
    fx.window->onReplayTick(); // a tick after the end says nothing more
    listen();
    // A replay stopped from the menu says its end.
    fx.trigger("startReplay");
    listen();
    fx.trigger("stopReplay");
    listen();
    fx.trigger("stopReplay"); // none runs: nothing to say
    listen();
    QCOMPARE(heard, expected);
}

void TestBoardAccessible::nothingSentWithoutAssistiveTechnology() {
    GameFixture fx;
    fx.writeStages(QList<QByteArray>(kStageCount, stageFileLine(kSlideAndWalk)));
    fx.start();
    fx.window->show();
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Down})
        fx.move(k);
    fx.trigger("retry");
    fx.trigger("startReplay");
    fx.trigger("stopReplay");
    QCOMPARE(announcementCount(*fx.view()), 0);
}

QTEST_MAIN(TestBoardAccessible)
#include "tst_boardaccessible.moc"
