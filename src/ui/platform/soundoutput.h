// SPDX-License-Identifier: MIT
#pragma once
// The system's sound service behind the warning sound: the desktop's event-sound library
// (libcanberra) on POSIX systems, in soundoutput_canberra.cpp, and PlaySoundW on Windows, in
// soundoutput_windows.cpp. The build compiles the one of the system it builds for. Nothing but
// the warning sound's thread uses it, and only from that thread.
#include <QByteArray>
#include <QString>

#include <memory>

namespace tarvu {

class SoundOutput {
public:
    SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;
    // Stops the sound and lets the service go.
    ~SoundOutput();

    // Starts the wave file `path`, whose checked bytes are `bytes`, cutting off the one playing.
    // Empty when it plays, or when the service is not tried this time; else why it is silent,
    // for the log.
    QString play(const QString& path, const QByteArray& bytes);
    void stop();
    // Stops the sound and closes the connection to the sound server, where there is one.
    void close();

private:
    struct Service;
    std::unique_ptr<Service> m_service;
};

} // namespace tarvu
