// SPDX-License-Identifier: MIT
// The yardstick for the game's start-up: an empty Qt Widgets main window with a menu bar, the
// size of the game's, linked against nothing but Qt Widgets (with --game-menus, the game's menu
// titles on its bar). Prints the time from process start (passed in by the runner) to its first
// painted frame, the resident memory and the processor time then, in the format of
// bench-window's start-up mode.
#include "startupprobe.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    long long t0 = 0;
    for (int i = 1; i + 1 < argc; i += 2)
        if (QByteArray(argv[i]) == "--t0")
            t0 = QByteArray(argv[i + 1]).toLongLong();
    QApplication app(argc, argv);
    QMainWindow w;
    QMenu* file = w.menuBar()->addMenu(QStringLiteral("ファイル"));
    file->addAction(QStringLiteral("終了"), &app, &QCoreApplication::quit);
    // With --game-menus the bar carries the game's other titles as well, empty: what the toolkit
    // charges any window for drawing those words (the kanji take a font fallback of their own),
    // apart from the game's work.
    if (QCoreApplication::arguments().contains(QStringLiteral("--game-menus"))) {
        w.menuBar()->addMenu(QStringLiteral("再現"));
        w.menuBar()->addAction(QStringLiteral("設定"));
        w.menuBar()->addMenu(QStringLiteral("ヘルプ"));
    }
    w.setCentralWidget(new QWidget);
    w.centralWidget()->setFixedSize(372, 288);
    startupprobe::FirstPaint fp(t0);
    w.installEventFilter(&fp);
    w.centralWidget()->installEventFilter(&fp);
    w.show();
    return QApplication::exec();
}
