// SPDX-License-Identifier: MIT
#include "ui/platform/warningsound.h"

#include "core/formats/wavefile.h"
#include "ui/platform/soundoutput.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>

namespace tarvu {

// What the game's thread and the sound thread share. The game's thread only ever takes the
// mutex for a moment; the sound thread never holds it while it talks to the sound server.
struct WarningSound::Shared {
    std::mutex mutex;
    std::condition_variable wake;     // a request or the end is waiting
    std::condition_variable finished; // the sound thread has let go of the sound service
    // Only the latest request counts: a beep asked for while an older one still waits would cut
    // that one off the moment it started, and a stop cancels both.
    Request request = Request::None;
    QString path;
    bool quit = false;
    bool done = false;
    std::uint64_t requestsDone = 0;
};

namespace {

using namespace std::chrono_literals;

// How long the end waits for the sound thread to close its connection (a few milliseconds when
// the server answers).
constexpr auto kEndWait = 1s;

// The player on the sound thread, and only there: it checks the wave file, hands it to the
// system's sound service and tells the log, once a run, why the beep is silent.
class Player {
public:
    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() { close(); }

    void play(const QString& path) {
        const Result<WaveFile> file = readWaveFile(path);
        if (file.status == Status::Missing)
            return; // no fallback sound, and no news to the player
        if (!file.ok()) {
            complain(QStringLiteral("%1: %2").arg(path, file.error));
            return;
        }
        if (const QString why = m_output.play(path, file.value.bytes); !why.isEmpty())
            complain(why);
    }

    void stop() { m_output.stop(); }

    void close() { m_output.close(); }

private:
    // One line in the log for the whole run, whatever keeps the beep silent.
    void complain(const QString& why) {
        if (m_complained)
            return;
        m_complained = true;
        qWarning("%s", qUtf8Printable(QCoreApplication::translate("tarvu::WarningSound",
                                                                  "警告音を鳴らせません: ") +
                                      why));
    }

    SoundOutput m_output;
    bool m_complained = false;
};

} // namespace

WarningSound::WarningSound() : m_shared(std::make_shared<Shared>()) {}

WarningSound::~WarningSound() {
    if (!m_worker.joinable())
        return;
    std::unique_lock lock(m_shared->mutex);
    m_shared->quit = true;
    m_shared->wake.notify_one();
    if (m_shared->finished.wait_for(lock, kEndWait, [this] { return m_shared->done; })) {
        lock.unlock();
        m_worker.join();
    } else {
        // The thread keeps its share of the state and its connection; the program's end takes
        // them with it.
        lock.unlock();
        m_worker.detach();
    }
}

void WarningSound::play(const QString& path) {
    send(Request::Play, path);
}

void WarningSound::stop() {
    if (m_worker.joinable())
        send(Request::Stop, QString());
}

std::uint64_t WarningSound::requestsDone() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->requestsDone;
}

void WarningSound::send(Request request, const QString& path) {
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->request = request;
        m_shared->path = path;
    }
    if (!m_worker.joinable()) {
        try {
            m_worker = std::thread([shared = m_shared] {
                Player player;
                std::unique_lock lock(shared->mutex);
                for (;;) {
                    shared->wake.wait(lock, [&shared] {
                        return shared->request != Request::None || shared->quit;
                    });
                    const Request next = shared->request;
                    const QString file = shared->path;
                    const bool quit = shared->quit;
                    shared->request = Request::None;
                    lock.unlock();
                    if (next == Request::Play && !quit)
                        player.play(file);
                    else if (next == Request::Stop)
                        player.stop();
                    if (quit)
                        break;
                    lock.lock();
                    ++shared->requestsDone;
                }
                player.close();
                lock.lock();
                shared->done = true;
                shared->finished.notify_all();
            });
        } catch (const std::system_error&) {
            return; // no thread, no sound: the game plays on in silence
        }
    }
    m_shared->wake.notify_one();
}

} // namespace tarvu
