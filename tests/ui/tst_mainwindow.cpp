// SPDX-License-Identifier: MIT
// The main window driven headless: keys reach the handler, moves animate tick by tick, and the
// pictures stand where the board says.
#include "support/boards.h"
#include "support/gamefixture.h"
#include "ui/boardview.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace tarvu;

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void init();
    void cleanup();
    void layout();
    void menus();
    void keysStartMovesAndAreDroppedDuringOne();
    void slidePicturesAndBoard();
    void refusalBeepsUnlessSwitchedOff();
    void exitMoveLeavesCharacterOutside();
    void badStageFileKeepsBoard();
    void timersIdleAfterStartUp();
    void animationTimerRunsOnlyWhileAMoveIsShown();
    void everyFrameDrawnFromTheRun_data();
    void everyFrameDrawnFromTheRun();
    void windowIconHasEverySize();
    void frameOntoAScreen_data();
    void frameOntoAScreen();

private:
    void finishMove();
    const PlayField& board() const { return m_fx->session->board(); }
    QLabel* character() const { return m_fx->label("character"); }
    // The tile picture of a cell.
    QLabel* tile(int cell) const {
        return m_fx->label(QStringLiteral("tile%1").arg(cell).toLatin1().constData());
    }
    std::unique_ptr<test::GameFixture> m_fx;
};

void TestMainWindow::init() {
    m_fx = std::make_unique<test::GameFixture>();
    // Stage 1: straight road; stage 2: a grass tile in cell 5 above an empty cell 9.
    m_fx->writeStages({test::straightRoad(), test::board(u"####/#@###/#.##/────")});
    m_fx->start();
    m_fx->window->show();
}

void TestMainWindow::cleanup() {
    m_fx.reset();
}

void TestMainWindow::finishMove() {
    m_fx->tick(BoardView::kTicksPerMove);
    QVERIFY(!m_fx->moving());
    QVERIFY(!m_fx->session->showingMove());
}

void TestMainWindow::layout() {
    MainWindow& w = *m_fx->window;
    QCOMPARE(w.windowTitle(), QStringLiteral(" Tarvu for Windows"));
    QCOMPARE(m_fx->child<BoardView>("board")->size(), QSize(372, 288));
    QCOMPARE(QSize(BoardView::kWidth, BoardView::kHeight), QSize(372, 288));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    struct L {
        const char* name;
        QPoint pos;
        QString text;
    };
    const QList<L> labels{{"stageCaption", {276, 12}, QStringLiteral("面番号")},
                          {"stageNumber", {282, 24}, QStringLiteral(" 1")},
                          {"moveCountCaption", {276, 54}, QStringLiteral("手　数")},
                          {"moveCount", {282, 66}, QStringLiteral(" 0")},
                          {"recordCaption", {276, 96}, QStringLiteral("記　録")},
                          {"recordDate", {282, 114}, QStringLiteral("記録なし")},
                          {"replayMarker", {282, 192}, QStringLiteral("再現モード")}};
    // The replay marker is hidden until a replay, and measured when it is shown.
    QVERIFY(m_fx->label("replayMarker")->isHidden());
    m_fx->child<BoardView>("board")->showReplayMarker(true);
    for (const L& l : labels) {
        QLabel* label = m_fx->label(l.name);
        QVERIFY2(label, l.name);
        QCOMPARE(label->pos(), l.pos);
        QCOMPARE(label->text(), l.text);
        // Labels size themselves to their text.
        QCOMPARE(label->width(), label->sizeHint().width());
    }
    QLabel* stageNumber = m_fx->label("stageNumber");
    QLabel* recordDate = m_fx->label("recordDate");
    QCOMPARE(stageNumber->font().family(), tarvu::gothicFamily(tarvu::kProportionalGothic));
    QCOMPARE(recordDate->font().family(), tarvu::gothicFamily(tarvu::kFixedGothic));
    QCOMPARE(stageNumber->font().pointSizeF(), 15.75);
    QVERIFY(stageNumber->font().bold());
    // The named faces resolve to an installed Japanese face, not a fallback without kana.
    QVERIFY(QFontMetrics(recordDate->font()).inFont(QChar(0x8A18)));
    // No control takes the keyboard.
    for (QWidget* child : w.findChildren<QWidget*>())
        QCOMPARE(child->focusPolicy(), Qt::NoFocus);
}

void TestMainWindow::menus() {
    QStringList bar;
    for (QAction* a : m_fx->window->menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar, (QStringList{"ファイル", "再現", "設定", "ヘルプ"}));
    QCOMPARE(m_fx->child<QAction>("settings")->menu(), nullptr); // a command on the bar itself
    auto captions = [](QMenu* m) {
        QStringList l;
        for (QAction* a : m->actions())
            l << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return l;
    };
    QCOMPARE(captions(m_fx->child<QMenu>("fileMenu")),
             (QStringList{"やり直し", "次の面へ", "任意の面へ", "-", "現在の状態を記録",
                          "記録からの回復", "-", "終了"}));
    QCOMPARE(captions(m_fx->child<QMenu>("replayMenu")),
             (QStringList{"開始", "中止", "-", "手順記録ファイルから再現"}));
    QCOMPARE(captions(m_fx->child<QMenu>("helpMenu")), (QStringList{"ヘルプを開く", "バージョン"}));
}

void TestMainWindow::keysStartMovesAndAreDroppedDuringOne() {
    // Real key events, auto-repeat and Shift included, reach the handler.
    m_fx->key(Qt::Key_Right, Qt::ShiftModifier);
    QVERIFY(m_fx->moving());
    QCOMPARE(m_fx->ticksShown(), 0);
    QCOMPARE(m_fx->session->moveLog().letters(), QStringLiteral("R"));
    // The game has made the move at once; the window shows it from the board before it.
    QCOMPARE(board().characterCell(), 13);
    QCOMPARE(character()->pos(), BoardView::characterPosition(12));
    QCOMPARE(m_fx->label("moveCount")->text(), QStringLiteral(" 0")); // not before the first tick
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(m_fx->window.get(), &repeat); // dropped: a move is animating
    m_fx->tick();
    QCOMPARE(m_fx->label("moveCount")->text(), QStringLiteral(" 1")); // shown on the first tick
    // Six pixels a tick, on every one of the ten.
    for (int t = 1; t <= BoardView::kTicksPerMove; ++t) {
        if (t > 1)
            m_fx->tick();
        QCOMPARE(character()->pos(), BoardView::characterPosition(12) + QPoint(6 * t, 0));
        QCOMPARE(m_fx->moving(), t < BoardView::kTicksPerMove);
        QCOMPARE(m_fx->session->showingMove(), t < BoardView::kTicksPerMove);
    }
    QVERIFY(!m_fx->moving());
    QCOMPARE(board().characterCell(), 13);
    QCOMPARE(character()->pos(), BoardView::characterPosition(13));
    QCOMPARE(m_fx->session->moveCount(), std::int16_t(1));
    QCOMPARE(m_fx->session->moveLog().letters(), QStringLiteral("R"));
    QCOMPARE(character()->width(), 32);
}

void TestMainWindow::slidePicturesAndBoard() {
    m_fx->trigger("nextStage"); // a fresh stage 1: no confirmation
    QCOMPARE(m_fx->session->stage(), 2);
    QVERIFY(tile(9)->isHidden()); // the empty cell shows the board
    const QImage grass = test::shown(tile(5));
    m_fx->key(Qt::Key_Down);
    QCOMPARE(board().typeAt(9), kGrass); // the game has made the slide at once
    for (int i = 1; i <= BoardView::kTicksPerMove; ++i) {
        m_fx->tick();
        if (i < BoardView::kTicksPerMove) {
            // The tile leaves its cell with the character; the cell it enters is still empty.
            QCOMPARE(tile(5)->pos(), BoardView::cellOrigin(5) + QPoint(0, 6 * i));
            QVERIFY(tile(5)->isVisible());
            QVERIFY(tile(9)->isHidden());
            QCOMPARE(character()->pos(), BoardView::characterPosition(5) + QPoint(0, 6 * i));
        }
    }
    QCOMPARE(board().characterCell(), 9);
    // After the tenth tick the tile stands in its new cell and the cell it left shows the board.
    QCOMPARE(tile(9)->pos(), BoardView::cellOrigin(9));
    QVERIFY(tile(9)->isVisible());
    QCOMPARE(test::shown(tile(9)), grass);
    QVERIFY(tile(5)->isHidden());
    QCOMPARE(character()->pos(), BoardView::characterPosition(9));
    QVERIFY(board().consistent());
    QString why;
    QVERIFY2(m_fx->view()->picturesMatch(board(), &why), qPrintable(why));
    // Loading the stage again mid-move puts every picture back.
    m_fx->key(Qt::Key_Up);
    m_fx->tick(2);
    m_fx->trigger("retry");
    QVERIFY(!m_fx->moving());
    QVERIFY(!m_fx->session->showingMove());
    QCOMPARE(m_fx->label("moveCount")->text(), QStringLiteral(" 0"));
    for (int k = 0; k < kCellCount; ++k)
        QCOMPARE(tile(k)->pos(), BoardView::cellOrigin(k));
    QCOMPARE(character()->pos(), BoardView::characterPosition(5));
    m_fx->tick(); // the abandoned move does nothing more
    QCOMPARE(character()->pos(), BoardView::characterPosition(5));
}

void TestMainWindow::refusalBeepsUnlessSwitchedOff() {
    test::ScriptedPlatform& p = m_fx->platform;
    m_fx->key(Qt::Key_Up);   // grass above
    m_fx->key(Qt::Key_Left); // the left edge
    QCOMPARE(p.soundsPlayed.size(), std::size_t(2));
    QCOMPARE(p.soundsPlayed[0], m_fx->session->folder().dataFolder() + QStringLiteral("beep.wav"));
    QVERIFY(!m_fx->moving());
    QCOMPARE(m_fx->session->moveLog().letters(), QString());
    m_fx->key(Qt::Key_Right);
    m_fx->key(Qt::Key_Up); // dropped while animating: silent
    QCOMPARE(p.soundsPlayed.size(), std::size_t(2));
    finishMove();
    // The player switches the warning sound off in the settings dialog.
    p.onModal = [](QDialog* d) {
        d->findChild<QCheckBox*>(QStringLiteral("warningSoundOff"))->click();
        d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    };
    m_fx->trigger("settings");
    p.onModal = nullptr;
    QVERIFY(m_fx->session->warningSoundOff());
    m_fx->key(Qt::Key_Up);
    QCOMPARE(p.soundsPlayed.size(), std::size_t(2));
}

void TestMainWindow::exitMoveLeavesCharacterOutside() {
    for (int i = 0; i < 3; ++i) {
        m_fx->key(Qt::Key_Right);
        finishMove();
    }
    // While the exit move is shown the character is still on the board for the player: a stage
    // command asks first, and No lets the move go on to its end.
    m_fx->key(Qt::Key_Right);
    m_fx->tick(5);
    m_fx->platform.yesNoAnswers.push_back(false);
    m_fx->trigger("nextStage");
    QCOMPARE(m_fx->platform.messages.size(), std::size_t(1));
    QCOMPARE(m_fx->platform.messages.back().text,
             QStringLiteral("現在の面をクリアしてよいですか？"));
    QCOMPARE(m_fx->session->stage(), 1);
    QCOMPARE(character()->pos(), BoardView::characterPosition(15) + QPoint(30, 0));
    m_fx->tick(4);
    QVERIFY(m_fx->moving());
    m_fx->tick();
    QCOMPARE(board().characterCell(), kOutside);
    QCOMPARE(character()->pos(), QPoint(278, 218));
    m_fx->key(Qt::Key_Left);
    QVERIFY(!m_fx->moving());
    m_fx->trigger("retry"); // a stage load brings the character back
    QCOMPARE(character()->pos(), BoardView::characterPosition(12));
}

void TestMainWindow::badStageFileKeepsBoard() {
    m_fx->writeStages({test::stageFileLine(test::straightRoad()), "12,12,oops"});
    m_fx->key(Qt::Key_Right);
    finishMove();
    m_fx->trigger("nextStage"); // Yes to the clear confirmation, then the load fails
    const test::ScriptedPlatform& p = m_fx->platform;
    QCOMPARE(p.messages.back().title, QStringLiteral("エラー"));
    QVERIFY(p.messages.back().text.contains(QStringLiteral("tarvu.dat")));
    QVERIFY(p.messages.back().text.contains(QStringLiteral("第 2 行")));
    QCOMPARE(m_fx->session->stage(), 1);
    QCOMPARE(board().characterCell(), 13);
    QCOMPARE(m_fx->session->moveCount(), std::int16_t(1));
    QCOMPARE(m_fx->label("stageNumber")->text(), QStringLiteral(" 1"));
}

void TestMainWindow::timersIdleAfterStartUp() {
    test::ScriptedPlatform p;
    test::MemorySettingsStore store;
    Session s(m_fx->folder(), store);
    MainWindow w(s, p);
    auto* animation = w.findChild<QTimer*>(QStringLiteral("animationTimer"));
    auto* replay = w.findChild<QTimer*>(QStringLiteral("replayTimer"));
    QVERIFY(animation && replay);
    QVERIFY(!animation->isActive());
    w.startUp();
    // Nothing is being shown yet, so no frame is drawn until the first move.
    QVERIFY(!animation->isActive());
    QCOMPARE(animation->interval(), 30);
    QCOMPARE(MainWindow::kAnimationTickMs, 30);
    QCOMPARE(animation->timerType(), Qt::PreciseTimer);
    QVERIFY(!replay->isActive());
    QCOMPARE(replay->interval(), 1200);
    QCOMPARE(MainWindow::kReplayTickMs, 1200);
}

// The animation timer runs while a move is being shown: a key's move or a replay letter's starts
// it, the move's tenth tick stops it, and so does a tick that finds no move to show.
void TestMainWindow::animationTimerRunsOnlyWhileAMoveIsShown() {
    QTimer* animation = m_fx->timer("animationTimer");
    QVERIFY(!animation->isActive()); // start-up leaves it off
    m_fx->key(Qt::Key_Up);           // refused: grass above
    QVERIFY(!animation->isActive());
    m_fx->key(Qt::Key_Right);
    QVERIFY(animation->isActive());
    for (int t = 1; t <= BoardView::kTicksPerMove; ++t) {
        m_fx->tick();
        QCOMPARE(animation->isActive(), t < BoardView::kTicksPerMove);
    }
    animation->start(); // as start-up leaves it
    m_fx->tick();
    QVERIFY(!animation->isActive());
    m_fx->trigger("startReplay");
    QVERIFY(!animation->isActive());
    m_fx->window->onReplayTick();
    QVERIFY(m_fx->session->showingMove());
    QVERIFY(animation->isActive());
}

namespace {

// What a board view shows, as comparable text: the character's place, each tile picture's place
// and picture, and the move count.
QString frameOf(const BoardView& view) {
    QStringList s;
    const auto* character = view.findChild<QLabel*>(QStringLiteral("character"));
    s << QStringLiteral("character %1,%2%3")
             .arg(character->x())
             .arg(character->y())
             .arg(character->isHidden() ? QStringLiteral(" hidden") : QString());
    for (int cell = 0; cell < kCellCount; ++cell) {
        const auto* tile = view.findChild<QLabel*>(QStringLiteral("tile%1").arg(cell));
        s << QStringLiteral("tile%1 %2,%3 %4")
                 .arg(cell)
                 .arg(tile->x())
                 .arg(tile->y())
                 .arg(tile->isHidden() ? QStringLiteral("hidden")
                                       : QString::number(tile->pixmap().cacheKey()));
    }
    s << QStringLiteral("count ") + view.findChild<QLabel*>(QStringLiteral("moveCount"))->text();
    return s.join(u'\n');
}

} // namespace

void TestMainWindow::everyFrameDrawnFromTheRun_data() {
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("movesBefore"); // right-arrow moves made and shown first
    QTest::addColumn<int>("key");
    QTest::newRow("walk") << 1 << 0 << int(Qt::Key_Right);
    QTest::newRow("slide") << 2 << 0 << int(Qt::Key_Down);
    QTest::newRow("exit") << 1 << 3 << int(Qt::Key_Right);
}

// The window's view, moved on tick by tick, shows at every moment what a new view draws from the
// run alone: no frame depends on the frames before it.
void TestMainWindow::everyFrameDrawnFromTheRun() {
    QFETCH(int, stage);
    QFETCH(int, movesBefore);
    QFETCH(int, key);
    if (stage == 2)
        m_fx->trigger("nextStage");
    QCOMPARE(m_fx->session->stage(), stage);
    for (int i = 0; i < movesBefore; ++i)
        m_fx->move(Qt::Key_Right);
    m_fx->key(Qt::Key(key));
    QVERIFY(m_fx->session->showingMove());
    for (int t = 0; t <= BoardView::kTicksPerMove; ++t) {
        if (t > 0)
            m_fx->tick();
        BoardView drawn;
        drawn.showPlay(m_fx->session->play());
        QCOMPARE(frameOf(drawn), frameOf(*m_fx->view()));
        QCOMPARE(drawn.boardShown().characterCell(), m_fx->view()->boardShown().characterCell());
        QCOMPARE(drawn.boardShown().cellTypes(), m_fx->view()->boardShown().cellTypes());
    }
    QVERIFY(!m_fx->session->showingMove());
}

// Each size of the icon is a picture of its own, not one picture scaled.
void TestMainWindow::windowIconHasEverySize() {
    const QIcon icon = m_fx->window->windowIcon();
    QList<int> sizes;
    for (const QSize& s : icon.availableSizes()) {
        QCOMPARE(s.width(), s.height());
        sizes.append(s.width());
        QCOMPARE(icon.pixmap(s).toImage().size(), s);
    }
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, (QList<int>{16, 22, 24, 32, 48, 64, 128, 256}));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

void TestMainWindow::frameOntoAScreen_data() {
    // One screen of 1280 x 1024 with a panel of 30 along its top, or that one and a 1920 x 1080
    // screen to its right; frames of 380 x 340 (scale 1) and 190 x 170 (scale 2: the same
    // screens are half as large in the window system's units, so the frame is too).
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("corner");
    const QRect left(0, 30, 1280, 994);
    const QRect right(1280, 0, 1920, 1080);
    const QList<QRect> one{left};
    const QList<QRect> two{left, right};
    const QSize frame(380, 340);
    QTest::newRow("inside: kept") << one << QRect({100, 200}, frame) << QPoint(100, 200);
    QTest::newRow("at the bottom-right corner: moved in")
        << one << QRect({1000, 980}, frame) << QPoint(900, 684);
    QTest::newRow("under the panel: moved down")
        << one << QRect({100, 10}, frame) << QPoint(100, 30);
    QTest::newRow("left of the screen: moved right")
        << one << QRect({-200, 300}, frame) << QPoint(0, 300);
    QTest::newRow("off every screen: the primary's corner")
        << one << QRect({15000, 14700}, frame) << QPoint(0, 30);
    QTest::newRow("a screen that is gone: the primary's corner")
        << one << QRect({1500, 100}, frame) << QPoint(0, 30);
    QTest::newRow("on the second screen: kept")
        << two << QRect({1500, 100}, frame) << QPoint(1500, 100);
    QTest::newRow("across both, mostly on the second: onto it")
        << two << QRect({1200, 500}, frame) << QPoint(1280, 500);
    QTest::newRow("across both, mostly on the first: onto it")
        << two << QRect({1000, 500}, frame) << QPoint(900, 500);
    QTest::newRow("past the second's bottom-right: moved in")
        << two << QRect({3100, 1000}, frame) << QPoint(2820, 740);
    QTest::newRow("larger than the screen: its top-left corner on it")
        << one << QRect({-50, -50}, QSize(1400, 1100)) << QPoint(0, 30);
    const QList<QRect> halfOne{QRect(0, 15, 640, 497)};
    const QList<QRect> halfTwo{QRect(0, 15, 640, 497), QRect(640, 0, 960, 540)};
    const QSize half(190, 170);
    QTest::newRow("scale 2: inside") << halfOne << QRect({50, 100}, half) << QPoint(50, 100);
    QTest::newRow("scale 2: a scale-1 position near the corner")
        << halfOne << QRect({1000, 980}, half) << QPoint(0, 15);
    QTest::newRow("scale 2: partly off the bottom-right")
        << halfOne << QRect({600, 450}, half) << QPoint(450, 342);
    QTest::newRow("scale 2: two screens, on the second")
        << halfTwo << QRect({1500, 450}, half) << QPoint(1410, 370);
}

void TestMainWindow::frameOntoAScreen() {
    QFETCH(QList<QRect>, areas);
    QFETCH(QRect, frame);
    QFETCH(QPoint, corner);
    const QPoint placed = frameCornerOnScreens(frame, areas, areas.first());
    QCOMPARE(placed, corner);
    // The whole frame is then inside one screen's free area, unless it is larger than each.
    const QRect moved(placed, frame.size());
    if (frame.width() <= areas.first().width() && frame.height() <= areas.first().height())
        QVERIFY(std::any_of(areas.begin(), areas.end(),
                            [&](const QRect& a) { return a.contains(moved); }));
}
