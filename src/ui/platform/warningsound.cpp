// SPDX-License-Identifier: MIT
#include "ui/platform/warningsound.h"

#include "core/formats/wavefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <type_traits>

#ifdef Q_OS_WIN
#include <windows.h>

#include <mmsystem.h>
#else
#include <canberra.h>
#include <dlfcn.h>

#include <bit>
#endif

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
// A connection is tried at most once in this pause, after a failed one or a lost one, so that a
// machine without a sound server, or with one that keeps failing, does not spend every refusal
// on it.
constexpr auto kRetryPause = 3s;

// The beep's own stream on the sound server. A new beep cuts off the one playing rather than
// sounding over it: each refusal is heard as its own start of the tone, and a burst of refusals
// stays one beep loud instead of piling up.
#ifndef Q_OS_WIN
constexpr std::uint32_t kBeepId = 1;
#endif

#ifndef Q_OS_WIN
// The event-sound library, loaded at the first beep rather than with the program, so that a
// start-up pays nothing for sound and a machine without the library plays on in silence. It
// stays loaded to the end: its driver's threads may outlive the context by a moment.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_set_driver) setDriver = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_strerror) strerror = nullptr;

    // Empty when the library and all its functions are there, else why not.
    QString load() {
        void* lib = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return QString::fromLocal8Bit(dlerror());
        bool all = true;
        auto resolve = [lib, &all](auto& function, const char* name) {
            function = std::bit_cast<std::remove_reference_t<decltype(function)>>(dlsym(lib, name));
            all = all && function != nullptr;
        };
        resolve(create, "ca_context_create");
        resolve(setDriver, "ca_context_set_driver");
        resolve(changeProps, "ca_context_change_props");
        resolve(open, "ca_context_open");
        resolve(play, "ca_context_play");
        resolve(cancel, "ca_context_cancel");
        resolve(destroy, "ca_context_destroy");
        resolve(strerror, "ca_strerror");
        return all ? QString() : QStringLiteral("libcanberra.so.0 lacks a function");
    }
};
#endif

// The sound service, used from the sound thread alone.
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
#ifdef Q_OS_WIN
        // Asynchronous, by file name, never the system's default sound; a new one cuts off the
        // one playing.
        if (!PlaySoundW(reinterpret_cast<LPCWSTR>(path.utf16()), nullptr,
                        SND_FILENAME | SND_ASYNC | SND_NODEFAULT))
            complain(QStringLiteral("%1: PlaySound failed").arg(path));
#else
        if (!open())
            return;
        // The server keeps the sound under a name made from the file's bytes: the first beep
        // uploads it, every later one starts from the server's cache at once, and a changed file
        // is never mistaken for the old one.
        const QByteArray digest =
            QCryptographicHash::hash(file.value.bytes, QCryptographicHash::Sha256);
        const QByteArray name = "tarvu-beep-" + digest.toHex().left(16);
        const QByteArray fileName = QFile::encodeName(path);
        int rc = start(name, fileName);
        if (rc != CA_SUCCESS) {
            // A server that restarted (or went away) leaves the connection dead for good: every
            // later beep would fail the same way. It is dropped and made again, as a missing
            // server is tried again, at most once in the retry pause.
            drop();
            if (open())
                rc = start(name, fileName);
        }
        if (rc != CA_SUCCESS)
            complain(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(m_ca.strerror(rc))));
#endif
    }

    void stop() {
#ifdef Q_OS_WIN
        PlaySoundW(nullptr, nullptr, 0);
#else
        if (m_open)
            m_ca.cancel(m_context, kBeepId);
#endif
    }

    void close() {
        stop();
#ifndef Q_OS_WIN
        drop();
#endif
    }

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

#ifndef Q_OS_WIN
    // Starts the beep on the open connection, cutting off the one playing.
    int start(const QByteArray& name, const QByteArray& fileName) {
        m_ca.cancel(m_context, kBeepId);
        return m_ca.play(m_context, kBeepId, CA_PROP_EVENT_ID, name.constData(),
                         CA_PROP_MEDIA_FILENAME, fileName.constData(),
                         CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", CA_PROP_MEDIA_ROLE, "event",
                         nullptr);
    }

    void drop() {
        if (m_context)
            m_ca.destroy(m_context);
        m_context = nullptr;
        m_open = false;
    }

    bool open() {
        if (m_open)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now < m_retryAt)
            return false;
        // Every try, whether it connects or not, holds off the next one for the retry pause.
        m_retryAt = now + kRetryPause;
        if (!m_loaded) {
            const QString why = m_ca.load();
            if (!why.isEmpty()) {
                m_retryAt = std::chrono::steady_clock::time_point::max(); // it will not appear
                complain(why);
                return false;
            }
            m_loaded = true;
        }
        int rc = CA_SUCCESS;
        if (!m_context) {
            rc = m_ca.create(&m_context);
            if (rc == CA_SUCCESS)
                // PulseAudio or PipeWire's PulseAudio service, the desktop's sound server; never
                // the sound card directly, which another program may hold.
                rc = m_ca.setDriver(m_context, "pulse");
            if (rc == CA_SUCCESS)
                rc = m_ca.changeProps(m_context, CA_PROP_APPLICATION_NAME, "Tarvu for Windows",
                                      CA_PROP_APPLICATION_ID, "tarvu",
                                      CA_PROP_APPLICATION_ICON_NAME, "tarvu", nullptr);
            if (rc != CA_SUCCESS && m_context) { // the next try starts from a new one
                m_ca.destroy(m_context);
                m_context = nullptr;
            }
        }
        if (rc == CA_SUCCESS)
            rc = m_ca.open(m_context);
        if (rc != CA_SUCCESS) {
            drop();
            complain(QCoreApplication::translate("tarvu::WarningSound",
                                                 "サウンドサーバーにつながりません（%1）")
                         .arg(QString::fromUtf8(m_ca.strerror(rc))));
            return false;
        }
        m_open = true;
        return true;
    }

    Canberra m_ca;
    bool m_loaded = false;
    ca_context* m_context = nullptr;
    bool m_open = false;
    std::chrono::steady_clock::time_point m_retryAt;
#endif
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
