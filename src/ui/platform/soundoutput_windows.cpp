// SPDX-License-Identifier: MIT
// The warning sound on Windows: PlaySoundW, which every Windows has.
#include "ui/platform/soundoutput.h"

#include <windows.h>

#include <mmsystem.h>

namespace tarvu {

struct SoundOutput::Service {};

SoundOutput::SoundOutput() = default;

SoundOutput::~SoundOutput() {
    close();
}

QString SoundOutput::play(const QString& path, const QByteArray&) {
    // Asynchronous, by file name, never the system's default sound; a new one cuts off the one
    // playing.
    if (!::PlaySoundW(reinterpret_cast<LPCWSTR>(path.utf16()), nullptr,
                      SND_FILENAME | SND_ASYNC | SND_NODEFAULT))
        return QStringLiteral("%1: PlaySound failed").arg(path);
    return {};
}

void SoundOutput::stop() {
    ::PlaySoundW(nullptr, nullptr, 0);
}

void SoundOutput::close() {
    stop();
}

} // namespace tarvu
