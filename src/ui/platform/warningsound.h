// SPDX-License-Identifier: MIT
#pragma once
// The warning sound of a refused move. It plays through the desktop's event-sound service
// (libcanberra on PulseAudio or PipeWire's PulseAudio service; PlaySound on Windows) from a
// thread of its own, so that neither a slow or absent sound server nor a damaged file ever holds
// up the game: they cost silence and at most one line in the log. Nothing is loaded, started or
// connected before the first beep.
#include <QString>

#include <cstdint>
#include <memory>
#include <thread>

namespace tarvu {

class WarningSound {
public:
    WarningSound();
    // Silences the beep and ends the sound thread. It waits a moment for the thread to finish;
    // a thread stuck on a hung sound server is left behind instead of holding up the end.
    ~WarningSound();
    WarningSound(const WarningSound&) = delete;
    WarningSound& operator=(const WarningSound&) = delete;

    // Plays the WAV file at `path` from its start, cutting off a beep that still plays. A missing
    // file is silent. Returns at once.
    void play(const QString& path);
    // Silences the beep. Returns at once.
    void stop();
    // How many requests the sound thread has carried out so far. A request sent while an older
    // one still waits replaces that one, which is then never carried out.
    [[nodiscard]] std::uint64_t requestsDone() const;

private:
    struct Shared;
    enum class Request { None, Play, Stop };
    void send(Request request, const QString& path);

    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
};

} // namespace tarvu
