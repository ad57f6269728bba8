// SPDX-License-Identifier: MIT
// A soak: many thousands of random key presses through the main window, with the ticks driven
// directly, checking the board, the log and the pictures after every move.
#include "support/gamefixture.h"
#include "ui/boardview.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <random>

using namespace tarvu;

// Plays the shipped stages with a pseudo-random stream of arrow keys and compares the board, the
// move log and the window's labels after each finished move. A press is either refused, which must
// leave the log's length alone, or starts a move that is ticked to its end by hand before the
// checks run. Once the character has left the board, the loop loads another stage instead of
// pressing a key. The cancellations counter ties the move count to the log's length, so it goes
// back to 0 with each stage load or retry.
class TestSoak : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void randomKeys();
};

void TestSoak::randomKeys() {
    test::GameFixture fx;
    fx.copyShippedStages();
    QVERIFY2(QFile::exists(fx.path(QStringLiteral("tarvu.dat"))),
             qPrintable(qEnvironmentVariable("TARVU_SOURCE_DIR")));
    MainWindow& w = fx.start();
    const Session& session = *fx.session;
    const PlayField& board = session.board();
    const auto* view = fx.child<BoardView>("board");
    QVERIFY(view);
    std::array<QLabel*, kCellCount> tiles{};
    for (int cell = 0; cell < kCellCount; ++cell)
        tiles[std::size_t(cell)] =
            fx.label(QStringLiteral("tile%1").arg(cell).toLatin1().constData());
    QLabel* character = fx.label("character");
    QLabel* moveCount = fx.label("moveCount");

    // The fixed seed gives the same keys on every run, so a failure can be reached again.
    std::mt19937 rng(20261220);
    const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
    int cancellations = 0, moves = 0, refusals = 0, clears = 0, presses = 0;
    auto checkAll = [&](const char* when) {
        QString why;
        QVERIFY2(board.consistent(&why), qPrintable(why + u' ' + QString::fromLatin1(when)));
        // A cancelling move adds 1 to the count and takes a letter off the log: 5 moves with one
        // cancellation among them leave 5 - 2 = 3 letters.
        QCOMPARE(session.moveLog().size(), qsizetype(session.moveCount()) - 2 * cancellations);
        QVERIFY2(MoveLog::isMoveSequence(session.moveLog().letters()), when);
        // The window's pictures stand where the board says.
        QVERIFY2(view->picturesMatch(board, &why),
                 qPrintable(why + u' ' + QString::fromLatin1(when)));
        // The move has been shown to its end, and the game knows it.
        QVERIFY2(!fx.moving() && !session.showingMove(), when);
        for (int i = 0; i < kCellCount; ++i) {
            QLabel* img = tiles[std::size_t(i)];
            const bool tiled = board.typeAt(i) != kEmpty;
            QCOMPARE(img->isVisible(), tiled);
            if (tiled)
                QCOMPARE(img->pos(), BoardView::cellOrigin(i));
        }
        QCOMPARE(character->pos(), board.characterCell() == kOutside
                                       ? QPoint(278, 218)
                                       : BoardView::characterPosition(board.characterCell()));
        QCOMPARE(moveCount->text(), numberForm(session.moveCount()));
    };
    // The stage after `stage`, wrapping around after the last: "次の面へ", or stage 1 through
    // "任意の面へ" on the last stage (where "次の面へ" reloads it).
    auto nextStage = [&] {
        const int stage = session.stage();
        if (stage < kStageCount) {
            fx.trigger("nextStage");
        } else {
            // Set before the trigger, because the dialog is answered while the command is still
            // running. Row 0 of the list is the header, so row 1 is stage 1.
            fx.platform.onModal = [](QDialog* d) {
                d->findChild<QListWidget*>(QStringLiteral("stages"))->setCurrentRow(1);
                d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
            };
            fx.trigger("chooseStage");
            fx.platform.onModal = nullptr;
        }
        // With 100 stages, 7 gives 8 and 100 gives 100 % 100 + 1 = 1.
        QCOMPARE(session.stage(), stage % kStageCount + 1);
    };
    // isVisible() is true only inside a shown window, so without this the check of the tile labels
    // would fail.
    w.show();
    for (presses = 0; presses < 12000; ++presses) {
        if (board.characterHasLeft()) {
            ++clears;
            nextStage();
            cancellations = 0;
            checkAll("after a stage load");
            // A failed check returns from the lambda alone; the loop has to stop itself.
            if (QTest::currentTestFailed())
                return;
            continue;
        }
        if (presses % 997 == 0) {
            fx.trigger("retry");
            cancellations = 0;
        }
        const qsizetype before = session.moveLog().size();
        fx.key(keys[rng() % 4]);
        if (!fx.moving()) {
            ++refusals;
            QCOMPARE(session.moveLog().size(), before);
            continue;
        }
        if (session.moveLog().size() < before)
            ++cancellations;
        // Keys during the move are dropped.
        fx.key(keys[rng() % 4]);
        fx.tick(BoardView::kTicksPerMove);
        ++moves;
        checkAll("after a move");
        if (QTest::currentTestFailed())
            return;
    }
    // Lower bounds, so that a run in which nearly every key is refused, or none is, cannot pass.
    QVERIFY(moves > 3000);
    QVERIFY(refusals > 1000);
    qInfo("%d presses: %d moves, %d refusals, %d stages cleared", presses, moves, refusals, clears);
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
