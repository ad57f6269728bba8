// A soak: many thousands of random key presses through the main window, with the ticks driven
// directly, checking the board, the log and the pictures after every move.
#include "board/frmMain.h"
#include "support/scriptedplatform.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <random>

using namespace tarvu;

// Plays thousands of seeded random key presses through the real main window and compares the game
// state with what the window shows after each finished move. The window's timer is stopped, so a
// move advances only when the loop calls the tick handler itself. A refused key must leave the
// move log as it was, and a cleared stage leads on to the next.
class TestSoak : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void randomKeys();
};

void TestSoak::randomKeys() {
    QTemporaryDir dir;
    const QString shipped = qEnvironmentVariable("TARVU_SOURCE_DIR") + u"/data/tarvu.dat"_qs;
    QVERIFY2(QFile::copy(shipped, dir.filePath(QStringLiteral("tarvu.dat"))), qPrintable(shipped));
    Game g;
    g.appPath = dir.path() + u'/';
    test::ScriptedPlatform p;
    frmMain w(g, p);
    w.Form_Load();
    w.Timer1->stop();
    Play& play = w.play();

    // The fixed seed gives the same key sequence on each run, so a failure can be repeated.
    std::mt19937 rng(20261220);
    const int keys[] = {kVkUp, kVkDown, kVkLeft, kVkRight};
    int cancellations = 0, moves = 0, refusals = 0, clears = 0, presses = 0;
    auto checkAll = [&](const char* when) {
        QString why;
        QVERIFY2(play.consistent(&why), qPrintable(why + u' ' + QString::fromLatin1(when)));
        // Stepping back counts as a move but takes a letter off the log. Five moves with one step
        // back leave three letters: 5 - 2 * 1.
        QCOMPARE(g.tejun.size(), qsizetype(g.tekazu) - 2 * cancellations);
        // The window's pictures stand where the board says.
        for (int i = 0; i < kCells; ++i) {
            // The kind is looked up by picture slot, not by cell, so the cell is mapped to its
            // slot first.
            const int slot = play.cellTile[std::size_t(i)];
            QLabel* img = w.Image1[std::size_t(slot)];
            const bool tiled = play.tileKind[std::size_t(slot)] != 0;
            QCOMPARE(img->isVisible(), tiled);
            if (tiled)
                QCOMPARE(img->pos(), cellOrigin(i));
        }
        QCOMPARE(w.Image2->pos(),
                 play.curPos == kOutside ? QPoint(278, 218) : characterPos(play.curPos));
        QCOMPARE(w.lblTekazu->text(), numberForm(g.tekazu));
    };
    // Child widgets report isVisible() as false until their window is shown, and checkAll relies
    // on it.
    w.show();
    for (presses = 0; presses < 12000; ++presses) {
        if (play.curPos == kOutside) {
            ++clears;
            // Next stage, wrapping around after the last.
            g.men = g.men % 100 + 1;
            w.menLoad();
            cancellations = 0;
            checkAll("after a stage load");
            continue;
        }
        if (presses % 997 == 0) {
            w.mnuRetry_Click();
            cancellations = 0;
        }
        const int before = int(g.tejun.size());
        w.Form_KeyDown(keys[rng() % 4]);
        // No animation started, so the key was refused.
        if (play.animStep == 0) {
            ++refusals;
            QCOMPARE(int(g.tejun.size()), before);
            continue;
        }
        if (int(g.tejun.size()) < before)
            ++cancellations;
        // Keys during the move are dropped.
        w.Form_KeyDown(keys[rng() % 4]);
        for (int t = 0; t < kTicksPerMove; ++t)
            w.Timer1_Timer();
        ++moves;
        checkAll("after a move");
    }
    // These floors keep the run from passing with hardly anything exercised.
    QVERIFY(moves > 3000);
    QVERIFY(refusals > 1000);
    qInfo("%d presses: %d moves, %d refusals, %d stages cleared", presses, moves, refusals, clears);
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
