// SPDX-License-Identifier: MIT
#include "ui/platform/display.h"

#include "core/commandline.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#ifdef Q_OS_UNIX
#include <csignal>

#include <unistd.h>
#endif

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

// Writes and ends at once. It runs inside the toolkit's fatal message, or in a signal handler
// while the toolkit waits on the display, so it uses nothing but calls a signal handler may make:
// no lock, no allocation, no destructor.
[[noreturn]] void sayAndEnd(const char* sentence) {
#ifdef Q_OS_UNIX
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
#else
    std::fputs(sentence, stderr);
    std::_Exit(kNoDisplayStatus);
#endif
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // The toolkit ends the start with a fatal message when no platform it has could start.
    if (type == QtFatalMsg)
        sayAndEnd(kNoDisplayText);
    if (held)
        held->append({type, QByteArray(context.category), text});
}

#ifdef Q_OS_UNIX
struct sigaction previousAlarm;

extern "C" void displayTimeUp(int) {
    sayAndEnd(kDisplayTimeoutText);
}
#endif

} // namespace

DisplayWatch::DisplayWatch() {
    held = new QList<HeldMessage>;
    m_previous = qInstallMessageHandler(holdMessage);
#ifdef Q_OS_UNIX
    struct sigaction timeUp = {};
    timeUp.sa_handler = displayTimeUp;
    sigemptyset(&timeUp.sa_mask);
    if (::sigaction(SIGALRM, &timeUp, &previousAlarm) == 0)
        ::alarm(kDisplayTimeLimitSeconds);
#endif
}

DisplayWatch::~DisplayWatch() {
    release();
}

void DisplayWatch::release() {
    if (m_released)
        return;
    m_released = true;
#ifdef Q_OS_UNIX
    ::alarm(0);
    ::sigaction(SIGALRM, &previousAlarm, nullptr);
#endif
    qInstallMessageHandler(m_previous);
    QList<HeldMessage>* lines = std::exchange(held, nullptr);
    for (const HeldMessage& line : std::as_const(*lines)) {
        const QMessageLogContext context(nullptr, 0, nullptr, line.category.constData());
        qt_message_output(line.type, context, line.text);
    }
    delete lines;
}

} // namespace tarvu
