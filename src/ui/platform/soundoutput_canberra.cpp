// SPDX-License-Identifier: MIT
// The warning sound on POSIX systems: the desktop's event-sound library, libcanberra, through
// PulseAudio or PipeWire's PulseAudio service.
#include "ui/platform/soundoutput.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

#include <bit>
#include <chrono>
#include <cstdint>
#include <type_traits>

#include <canberra.h>
#include <dlfcn.h>

namespace tarvu {

namespace {

using namespace std::chrono_literals;

// A connection is tried at most once in this pause, after a failed one or a lost one, so that a
// machine without a sound server, or with one that keeps failing, does not spend every refusal
// on it.
constexpr auto kRetryPause = 3s;

// The beep's own stream on the sound server. A new beep cuts off the one playing rather than
// sounding over it: each refusal is heard as its own start of the tone, and a burst of refusals
// stays one beep loud instead of piling up.
constexpr std::uint32_t kBeepId = 1;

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

} // namespace

struct SoundOutput::Service {
    // Starts the beep on the open connection, cutting off the one playing.
    int start(const QByteArray& name, const QByteArray& fileName) {
        ca.cancel(context, kBeepId);
        return ca.play(context, kBeepId, CA_PROP_EVENT_ID, name.constData(), CA_PROP_MEDIA_FILENAME,
                       fileName.constData(), CA_PROP_CANBERRA_CACHE_CONTROL, "permanent",
                       CA_PROP_MEDIA_ROLE, "event", nullptr);
    }

    void drop() {
        if (context)
            ca.destroy(context);
        context = nullptr;
        connected = false;
    }

    // Whether the connection is open, opening it when the retry pause allows; `why` is set when
    // a try fails.
    bool open(QString& why) {
        if (connected)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now < retryAt)
            return false;
        // Every try, whether it connects or not, holds off the next one for the retry pause.
        retryAt = now + kRetryPause;
        if (!loaded) {
            why = ca.load();
            if (!why.isEmpty()) {
                retryAt = std::chrono::steady_clock::time_point::max(); // it will not appear
                return false;
            }
            loaded = true;
        }
        int rc = CA_SUCCESS;
        if (!context) {
            rc = ca.create(&context);
            if (rc == CA_SUCCESS)
                // PulseAudio or PipeWire's PulseAudio service, the desktop's sound server; never
                // the sound card directly, which another program may hold.
                rc = ca.setDriver(context, "pulse");
            if (rc == CA_SUCCESS)
                rc = ca.changeProps(context, CA_PROP_APPLICATION_NAME, "Tarvu for Windows",
                                    CA_PROP_APPLICATION_ID, "tarvu", CA_PROP_APPLICATION_ICON_NAME,
                                    "tarvu", nullptr);
            if (rc != CA_SUCCESS && context) { // the next try starts from a new one
                ca.destroy(context);
                context = nullptr;
            }
        }
        if (rc == CA_SUCCESS)
            rc = ca.open(context);
        if (rc != CA_SUCCESS) {
            drop();
            why = QCoreApplication::translate("tarvu::WarningSound",
                                              "サウンドサーバーにつながりません（%1）")
                      .arg(QString::fromUtf8(ca.strerror(rc)));
            return false;
        }
        connected = true;
        return true;
    }

    Canberra ca;
    bool loaded = false;
    ca_context* context = nullptr;
    bool connected = false;
    std::chrono::steady_clock::time_point retryAt;
};

SoundOutput::SoundOutput() : m_service(std::make_unique<Service>()) {}

SoundOutput::~SoundOutput() {
    close();
}

QString SoundOutput::play(const QString& path, const QByteArray& bytes) {
    Service& s = *m_service;
    QString why;
    if (!s.open(why))
        return why;
    // The server keeps the sound under a name made from the file's bytes: the first beep uploads
    // it, every later one starts from the server's cache at once, and a changed file is never
    // mistaken for the old one.
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    const QByteArray name = "tarvu-beep-" + digest.toHex().left(16);
    const QByteArray fileName = QFile::encodeName(path);
    int rc = s.start(name, fileName);
    if (rc != CA_SUCCESS) {
        // A server that restarted (or went away) leaves the connection dead for good: every
        // later beep would fail the same way. It is dropped and made again, as a missing server
        // is tried again, at most once in the retry pause.
        s.drop();
        if (s.open(why))
            rc = s.start(name, fileName);
        else if (!why.isEmpty())
            return why;
    }
    if (rc != CA_SUCCESS)
        return QStringLiteral("%1: %2").arg(path, QString::fromUtf8(s.ca.strerror(rc)));
    return {};
}

void SoundOutput::stop() {
    if (m_service->connected)
        m_service->ca.cancel(m_service->context, kBeepId);
}

void SoundOutput::close() {
    stop();
    m_service->drop();
}

} // namespace tarvu
