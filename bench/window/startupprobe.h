// SPDX-License-Identifier: MIT
#pragma once
// What both start-up benchmarks measure, in one place so that the game and the empty window it is
// compared with are measured alike: the clock the runner also reads, the resident memory, the
// processor time, and the first painted frame of a widget tree.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

namespace startupprobe {

inline long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts); // comparable with the runner's date +%s%N
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

inline long residentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// Reports the first paint of a widget tree.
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

} // namespace startupprobe
