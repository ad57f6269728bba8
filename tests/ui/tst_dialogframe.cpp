// SPDX-License-Identifier: MIT
// Where a window is moved so that it stays on its screen: all of it when it fits, else its
// top-left part with the title bar. Windows leaves a window where the program puts it, so a help
// window centred over a smaller main window near the screen's corner would have its title bar
// off the screen.
#include "ui/dialogs/dialogframe.h"

#include <QTest>

using namespace tarvu;

class TestDialogFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clampedOnto_data();
    void clampedOnto();
};

void TestDialogFrame::clampedOnto_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("expected");
    // The screen's area without the task bar.
    QTest::newRow("inside stays") << QRect(100, 80, 300, 200) << QPoint(100, 80);
    // The help window over the main window at the screen's corner opened at (-154,-122).
    QTest::newRow("above and left of the screen") << QRect(-154, -122, 696, 632) << QPoint(0, 0);
    QTest::newRow("beyond the right and bottom edges")
        << QRect(1200, 900, 300, 200) << QPoint(1280 - 300, 984 - 200);
    QTest::newRow("larger than the screen keeps its title bar on it")
        << QRect(-50, -40, 1400, 1100) << QPoint(0, 0);
}

void TestDialogFrame::clampedOnto() {
    QFETCH(QRect, frame);
    QFETCH(QPoint, expected);
    QCOMPARE(tarvu::clampedOnto(frame, QRect(0, 0, 1280, 984)), expected);
}

QTEST_MAIN(TestDialogFrame)
#include "tst_dialogframe.moc"
