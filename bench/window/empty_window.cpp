// SPDX-License-Identifier: MIT
// The yardstick for the game's start-up: an empty Qt Widgets main window with a menu bar, the
// size of the game's, linked against nothing but Qt Widgets. Prints the time from process start
// (passed in by the runner) to its first painted frame, the resident memory and the processor
// time then, in the format of bench-window's start-up mode.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

namespace {

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts); // comparable with the runner's date +%s%N
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long residentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(long long t0) : m_t0(t0) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !m_done) {
            m_done = true;
            const long long t = nowNs();
            const double cpu = cpuSeconds();
            QTimer::singleShot(0, [this, t, cpu] {
                // The processor time is what a busy machine disturbs least.
                std::printf("startup_ms %.2f rss_kb %ld cpu_ms %.2f\n", double(t - m_t0) / 1e6,
                            residentKb(), cpu * 1000.0);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(o, e);
    }

private:
    long long m_t0;
    bool m_done = false;
};

} // namespace

int main(int argc, char* argv[]) {
    long long t0 = 0;
    for (int i = 1; i + 1 < argc; i += 2)
        if (QByteArray(argv[i]) == "--t0")
            t0 = QByteArray(argv[i + 1]).toLongLong();
    QApplication app(argc, argv);
    QMainWindow w;
    QMenu* file = w.menuBar()->addMenu(QStringLiteral("ファイル"));
    file->addAction(QStringLiteral("終了"), &app, &QCoreApplication::quit);
    w.setCentralWidget(new QWidget);
    w.centralWidget()->setFixedSize(372, 288);
    FirstPaint fp(t0);
    w.installEventFilter(&fp);
    w.centralWidget()->installEventFilter(&fp);
    w.show();
    return QApplication::exec();
}
