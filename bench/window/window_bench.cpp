// SPDX-License-Identifier: MIT
// Measures the main window as the program starts it:
//   startup   time from process start (passed in by the runner) to the first painted frame,
//             and resident memory then (bench-empty-window does the same for an empty main
//             window with a menu, for comparison)
//   move      the real duration of moves driven by the real 30 ms timer
//   idle      CPU used by the idle game over a period
// Prints one line of figures; bench/run.sh runs it repeatedly and sums up.
#include "core/session.h"
#include "core/settings.h"
#include "ui/fonts.h"
#include "ui/mainwindow.h"
#include "ui/platform/desktopplatform.h"
#include "ui/platform/platform.h"

#include "startupprobe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
    long long t0 = startupprobe::nowNs();
    QString mode = QStringLiteral("startup");
    QString folder;
    int count = 50;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray k(argv[i]), v(argv[i + 1]);
        if (k == "--t0")
            t0 = v.toLongLong();
        else if (k == "--mode")
            mode = QString::fromLatin1(v);
        else if (k == "--folder")
            folder = QString::fromLocal8Bit(v);
        else if (k == "--count")
            count = v.toInt();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvu"));
    QApplication::setOrganizationName(QStringLiteral("tarvu"));

    tarvu::installFontSubstitutions();
    // The program's own folder unless the runner names one, as the program finds its files.
    const tarvu::GameFolder gameFolder(folder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                        : QDir(folder).absolutePath());
    std::unique_ptr<tarvu::Platform> platform = tarvu::makeDesktopPlatform();
    // The player's settings file, as the program opens it.
    tarvu::UserSettingsStore settingsStore;
    tarvu::Session session(gameFolder, settingsStore);
    tarvu::MainWindow w(session, *platform);
    w.startUp();

    if (mode == QStringLiteral("startup")) {
        startupprobe::FirstPaint fp(t0);
        w.installEventFilter(&fp);
        for (QWidget* child : w.findChildren<QWidget*>())
            child->installEventFilter(&fp);
        w.show();
        return QApplication::exec();
    }

    w.show();
    if (mode == QStringLiteral("idle")) {
        const double seconds = count;
        QTimer::singleShot(500, [&] {
            const double c0 = startupprobe::cpuSeconds();
            QElapsedTimer clock;
            clock.start();
            QTimer::singleShot(int(seconds * 1000), [&, c0, clock] {
                const double used = startupprobe::cpuSeconds() - c0;
                const double wall = double(clock.elapsed()) / 1000.0;
                std::printf("idle_cpu_percent %.3f over %.1f s\n", 100.0 * used / wall, wall);
                QCoreApplication::exit(0);
            });
        });
        return QApplication::exec();
    }

    // move: walk back and forth along the bottom road, timing each move from the key press to
    // the tick that completes it, through the real timer.
    std::vector<double> ms;
    QElapsedTimer clock;
    auto pressNext = [&] {
        const Qt::Key key = (ms.size() % 2 == 0) ? Qt::Key_Right : Qt::Key_Left;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&w, &press);
    };
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (session.showingMove())
            return;
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (int(ms.size()) >= count) {
            poll.stop();
            std::sort(ms.begin(), ms.end());
            double sum = 0, sq = 0;
            for (double v : ms)
                sum += v;
            const double mean = sum / double(ms.size());
            for (double v : ms)
                sq += (v - mean) * (v - mean);
            std::printf("move_ms mean %.1f sd %.1f min %.1f median %.1f max %.1f n %zu\n", mean,
                        std::sqrt(sq / double(ms.size())), ms.front(), ms[ms.size() / 2], ms.back(),
                        ms.size());
            QCoreApplication::exit(0);
            return;
        }
        pressNext();
    });
    QTimer::singleShot(300, [&] {
        pressNext();
        poll.start();
    });
    return QApplication::exec();
}
