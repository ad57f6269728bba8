// SPDX-License-Identifier: MIT
#include "ui/display.h"

#include "core/commandline.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <unistd.h>

namespace tarvu {

namespace {

// What the toolkit logs while it looks for its window system. It is held back: when no window
// system starts, the player reads the game's one sentence instead of the toolkit's attempts, and
// when one starts, the held lines are logged as they would have been.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage>* held = nullptr;

// Writes and ends at once: the process may be stuck inside the toolkit on another thread, so
// nothing that takes a lock or runs destructors may follow.
[[noreturn]] void sayAndEnd(const char* sentence) {
    const char* at = sentence;
    std::size_t left = std::strlen(sentence);
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, at, left);
        if (written <= 0)
            break;
        at += written;
        left -= std::size_t(written);
    }
    ::_exit(kNoDisplayStatus);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // The toolkit ends the start with a fatal message when no platform it has could start.
    if (type == QtFatalMsg)
        sayAndEnd(kNoDisplayText);
    if (held)
        held->append({type, QByteArray(context.category), text});
}

} // namespace

struct DisplayWatch::Timer {
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
};

DisplayWatch::DisplayWatch() : m_timer(std::make_shared<Timer>()) {
    held = new QList<HeldMessage>;
    m_previous = qInstallMessageHandler(holdMessage);
    try {
        std::thread([timer = m_timer] {
            std::unique_lock lock(timer->mutex);
            if (!timer->wake.wait_for(lock, std::chrono::seconds(kDisplayTimeLimitSeconds),
                                      [&timer] { return timer->released; }))
                sayAndEnd(kDisplayTimeoutText);
        }).detach();
    } catch (const std::system_error&) {
        // No thread, no time limit: the start goes on as it would without one.
    }
}

DisplayWatch::~DisplayWatch() {
    release();
}

void DisplayWatch::release() {
    if (m_released)
        return;
    m_released = true;
    {
        const std::lock_guard lock(m_timer->mutex);
        m_timer->released = true;
    }
    m_timer->wake.notify_one();
    qInstallMessageHandler(m_previous);
    QList<HeldMessage>* lines = std::exchange(held, nullptr);
    for (const HeldMessage& line : std::as_const(*lines)) {
        const QMessageLogContext context(nullptr, 0, nullptr, line.category.constData());
        qt_message_output(line.type, context, line.text);
    }
    delete lines;
}

} // namespace tarvu
