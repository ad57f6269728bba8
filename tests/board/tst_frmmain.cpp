// The main window driven headless: keys reach the handler, moves animate tick by tick, and the
// pictures stand where the board says.
#include "app/fonts.h"
#include "board/frmMain.h"
#include "support/scriptedplatform.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tarvu;

// Plays the real main window by hand: a key press starts a move, direct calls to the tick handler
// carry it on, and the picture positions are compared with the play state. Around each test,
// init() and cleanup() build and drop a temporary directory with its stage file, a game, a
// scripted platform and a window. Since init() stops Timer1, a test that starts a move must run
// the remaining ticks itself before it looks at where the move ended.
class TestFrmMain : public QObject {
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
    void timerRunsAfterStartUp();

private:
    void writeStages(const QList<QByteArray>& lines);
    void finishMove();
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Game> m_game;
    std::unique_ptr<test::ScriptedPlatform> m_platform;
    // Declared last, so that even without cleanup() it would be destroyed before the game and
    // platform it was built on.
    std::unique_ptr<frmMain> m_w;
};

// Replaces the stage file with one CRLF-ended line per entry, so the first entry is stage 1. The
// file is closed when f leaves scope, before the caller goes on to load it.
void TestFrmMain::writeStages(const QList<QByteArray>& lines) {
    QFile f(m_dir->filePath(QStringLiteral("tarvu.dat")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (const QByteArray& l : lines)
        f.write(l + "\r\n");
}

// The order counts: the stage file and appPath must be in place before Form_Load(), which brings
// up stage 1 with the character in cell 12.
void TestFrmMain::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // Stage 1: straight road; stage 2: a grass tile in cell 5 above an empty cell 9.
    writeStages({"12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12",
                 "12,12,12,12,12,12,12,12,12,0,12,12,5,5,5,5,5"});
    m_game = std::make_unique<Game>();
    m_game->appPath = m_dir->path() + u'/';
    m_platform = std::make_unique<test::ScriptedPlatform>();
    m_w = std::make_unique<frmMain>(*m_game, *m_platform);
    m_w->Form_Load();
    m_w->Timer1->stop(); // the test drives the ticks
    m_w->show();
}

// Takes things down in the reverse of the order init() made them; the window goes first because it
// was constructed on the game and platform objects.
void TestFrmMain::cleanup() {
    m_w.reset();
    m_platform.reset();
    m_game.reset();
    m_dir.reset();
}

// Runs a whole move's worth of ticks, so call it right after the key that starts the move. The
// return of animStep to 0 shows that the move ended within exactly that count.
void TestFrmMain::finishMove() {
    for (int i = 0; i < kTicksPerMove; ++i)
        m_w->Timer1_Timer();
    QCOMPARE(m_w->play().animStep, 0);
}

void TestFrmMain::layout() {
    QCOMPARE(m_w->windowTitle(), QStringLiteral(" Tarvu for Windows"));
    QCOMPARE(m_w->client()->size(), QSize(372, 288));
    QVERIFY(!(m_w->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    QCOMPARE(m_w->minimumSize(), m_w->maximumSize());
    struct L {
        QLabel* label;
        QPoint pos;
        QString text;
    };
    const QList<L> labels{{m_w->Label1, {276, 12}, QStringLiteral("面番号")},
                          {m_w->lblMen, {282, 24}, QStringLiteral(" 1")},
                          {m_w->Label2, {276, 54}, QStringLiteral("手　数")},
                          {m_w->lblTekazu, {282, 66}, QStringLiteral(" 0")},
                          {m_w->Label3, {276, 96}, QStringLiteral("記　録")},
                          {m_w->lblDate, {282, 114}, QStringLiteral("記録なし")},
                          {m_w->lblSaigen, {282, 192}, QStringLiteral("再現モード")}};
    for (const L& l : labels) {
        QCOMPARE(l.label->pos(), l.pos);
        QCOMPARE(l.label->text(), l.text);
        // Labels size themselves to their text.
        QCOMPARE(l.label->width(), l.label->sizeHint().width());
    }
    // Asks for isHidden() because the label has its text from the start and must be hidden
    // explicitly until a replay.
    QVERIFY(m_w->lblSaigen->isHidden());
    QCOMPARE(m_w->lblMen->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(m_w->lblDate->font().family(), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(m_w->lblMen->font().pointSizeF(), 15.75);
    QVERIFY(m_w->lblMen->font().bold());
    // The named faces resolve to an installed Japanese face, not a fallback without kana.
    QVERIFY(QFontMetrics(m_w->lblDate->font()).inFont(QChar(0x8A18)));
    // No control takes the keyboard.
    for (QWidget* child : m_w->findChildren<QWidget*>())
        QCOMPARE(child->focusPolicy(), Qt::NoFocus);
}

void TestFrmMain::menus() {
    QStringList bar;
    for (QAction* a : m_w->menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar, (QStringList{"ファイル", "再現", "設定", "ヘルプ"}));
    QCOMPARE(m_w->mnuSettei->menu(), nullptr); // a command on the bar itself
    // Flattens a menu into one list with "-" for each separator, so a single comparison covers the
    // captions, their order and the grouping.
    auto captions = [](QMenu* m) {
        QStringList l;
        for (QAction* a : m->actions())
            l << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return l;
    };
    QCOMPARE(captions(m_w->mnuFile),
             (QStringList{"やり直し", "次の面へ", "任意の面へ", "-", "現在の状態を記録",
                          "記録からの回復", "-", "終了"}));
    QCOMPARE(captions(m_w->mnuSaigen),
             (QStringList{"開始", "中止", "-", "手順記録ファイルから再現"}));
    QCOMPARE(captions(m_w->mnuHelp), (QStringList{"ヘルプを開く", "バージョン"}));
}

void TestFrmMain::keysStartMovesAndAreDroppedDuringOne() {
    // Real key events, auto-repeat and Shift included, reach the handler.
    QTest::keyClick(m_w.get(), Qt::Key_Right, Qt::ShiftModifier);
    // The key handler itself logs the letter and sets animStep to 1; the picture and the counter
    // wait for the first tick.
    QCOMPARE(m_w->play().animStep, 1);
    QCOMPARE(m_game->tejun, QStringLiteral("R"));
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(m_w.get(), &repeat); // dropped: a move is animating
    m_w->Timer1_Timer();
    QCOMPARE(m_w->lblTekazu->text(), QStringLiteral(" 1")); // shown on the first tick
    QCOMPARE(m_w->Image2->pos(), characterPos(12) + QPoint(6, 0));
    // Starts at 1 because one tick has already run. Ten ticks of 6 pixels make the 60 pixels from
    // cell 12 to cell 13.
    for (int i = 1; i < kTicksPerMove; ++i)
        m_w->Timer1_Timer();
    QCOMPARE(m_w->play().curPos, 13);
    QCOMPARE(m_w->Image2->pos(), characterPos(13));
    QCOMPARE(m_game->tekazu, 1);
    // Still a single "R": had the repeated key been taken, the log would have grown or a second
    // move would have begun.
    QCOMPARE(m_game->tejun, QStringLiteral("R"));
    QCOMPARE(m_w->Image2->width(), 32);
}

void TestFrmMain::slidePicturesAndBoard() {
    m_game->men = 2;
    m_w->menLoad();
    QVERIFY(m_w->Image1[9]->isHidden()); // the empty cell shows the board
    // Read before the move, because the slot number stays with the tile's picture while cellTile
    // changes when the slide ends.
    const int slot = m_w->play().cellTile[5];
    m_w->Form_KeyDown(kVkDown);
    for (int i = 1; i <= kTicksPerMove; ++i) {
        m_w->Timer1_Timer();
        // The last tick is checked after the loop: up to tick 9 the picture is 54 pixels down and
        // the character still counts as in cell 5, and tick 10 moves both to cell 9.
        if (i < kTicksPerMove) {
            QCOMPARE(m_w->Image1[std::size_t(slot)]->pos(), cellOrigin(5) + QPoint(0, 6 * i));
            QCOMPARE(m_w->play().curPos, 5);
        }
    }
    QCOMPARE(m_w->play().curPos, 9);
    QCOMPARE(m_w->Image1[std::size_t(slot)]->pos(), cellOrigin(9));
    QCOMPARE(m_w->Image2->pos(), characterPos(9));
    QVERIFY(m_w->play().consistent());
    // Loading the stage again mid-move puts every picture back.
    m_w->Form_KeyDown(kVkUp);
    // Cell 5 is empty after the slide down, so Up slides the same tile back; two ticks leave it 12
    // pixels on its way when the retry comes.
    m_w->Timer1_Timer();
    m_w->Timer1_Timer();
    m_w->mnuRetry_Click();
    QCOMPARE(m_w->play().animStep, 0);
    QCOMPARE(m_w->lblTekazu->text(), QStringLiteral(" 0"));
    // After a load, slot k stands in cell k again, whatever slides came before.
    for (int k = 0; k < kCells; ++k)
        QCOMPARE(m_w->Image1[std::size_t(k)]->pos(), cellOrigin(k));
    QCOMPARE(m_w->Image2->pos(), characterPos(5));
    m_w->Timer1_Timer(); // the abandoned move does nothing more
    QCOMPARE(m_w->Image2->pos(), characterPos(5));
}

void TestFrmMain::refusalBeepsUnlessSwitchedOff() {
    m_w->Form_KeyDown(kVkUp);   // grass above
    m_w->Form_KeyDown(kVkLeft); // the left edge
    QCOMPARE(m_platform->soundsPlayed.size(), std::size_t(2));
    QCOMPARE(m_platform->soundsPlayed[0], m_game->appPath + QStringLiteral("beep.wav"));
    QCOMPARE(m_w->play().animStep, 0);
    // Refused keys leave no letter in the move log.
    QCOMPARE(m_game->tejun, QString());
    m_w->Form_KeyDown(kVkRight);
    m_w->Form_KeyDown(kVkUp); // dropped while animating: silent
    QCOMPARE(m_platform->soundsPlayed.size(), std::size_t(2));
    // The move must be over before the switch is tried; otherwise the next Up would be silent
    // because it was dropped, not because of beepSw.
    finishMove();
    m_game->beepSw = 1;
    m_w->Form_KeyDown(kVkUp);
    QCOMPARE(m_platform->soundsPlayed.size(), std::size_t(2));
}

void TestFrmMain::exitMoveLeavesCharacterOutside() {
    // Cells 12 to 15 are all straight road, so three moves walk to cell 15 and the fourth leaves
    // the board.
    for (int i = 0; i < 4; ++i) {
        m_w->Form_KeyDown(kVkRight);
        finishMove();
    }
    QCOMPARE(m_w->play().curPos, kOutside);
    QCOMPARE(m_w->Image2->pos(), QPoint(278, 218));
    m_w->Form_KeyDown(kVkLeft);
    QCOMPARE(m_w->play().animStep, 0);
    m_w->mnuRetry_Click(); // a stage load brings the character back
    QCOMPARE(m_w->Image2->pos(), characterPos(12));
}

void TestFrmMain::badStageFileKeepsBoard() {
    writeStages({"12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12", "12,12,oops"});
    // One finished move gives the failed load something to spoil: the character in cell 13 and a
    // count of 1.
    m_w->Form_KeyDown(kVkRight);
    finishMove();
    m_w->mnuNext_Click(); // Yes to the clear confirmation, then the load fails
    QCOMPARE(m_platform->messages.back().title, QStringLiteral("エラー"));
    QVERIFY(m_platform->messages.back().text.contains(QStringLiteral("tarvu.dat")));
    QVERIFY(m_platform->messages.back().text.contains(QStringLiteral("第 2 行")));
    // The stage number stays 1 although stage 2 was asked for, so the number, board and counter
    // still belong together.
    QCOMPARE(m_game->men, 1);
    QCOMPARE(m_w->play().curPos, 13);
    QCOMPARE(m_game->tekazu, 1);
    QCOMPARE(m_w->lblMen->text(), QStringLiteral(" 1"));
}

// Builds a window of its own, because init() has already stopped the fixture's Timer1. The locals
// are destroyed in reverse, so w goes before p and g.
void TestFrmMain::timerRunsAfterStartUp() {
    Game g;
    g.appPath = m_dir->path() + u'/';
    test::ScriptedPlatform p;
    frmMain w(g, p);
    QVERIFY(!w.Timer1->isActive());
    w.Form_Load();
    QVERIFY(w.Timer1->isActive());
    // At 30 ms a tick, a ten-tick move lasts about 300 ms.
    QCOMPARE(w.Timer1->interval(), 30);
    QCOMPARE(w.Timer1->timerType(), Qt::PreciseTimer);
    QVERIFY(!w.Timer2->isActive());
    QCOMPARE(w.Timer2->interval(), 1200);
}

// QTEST_MAIN creates the QApplication that must exist before a widget can be built.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
