// SPDX-License-Identifier: MIT
#pragma once
// The warning sound "beep.wav": a RIFF WAVE file of plain PCM samples. The game never decodes it
// for playing (the desktop's sound service does), but it checks a file before handing its name
// over, so that only a file the sound library reads the same way reaches it, and a damaged one
// costs nothing but silence.
#include "core/formats/textio.h"

#include <QByteArray>
#include <QString>

namespace tarvu {

// Far above a warning beep (about 47 s of 44.1 kHz mono), far below what the sound library takes.
inline constexpr qint64 kSoundFileLimit = qint64(4) << 20;

struct WaveFormat {
    int channels = 0;      // 1 or 2
    int sampleRate = 0;    // samples a second, 1000 .. 192000
    int bitsPerSample = 0; // 8 (unsigned) or 16 (signed, little-endian)
    qint64 dataBytes = 0;  // the samples, a whole number of frames, never none
};

// The format of WAV bytes, or Unreadable with the reason. Accepted is the layout every PCM
// writer makes and the sound library reads: "RIFF" and "WAVE", chunks laid end to end, a 16-byte
// "fmt " chunk of format 1 (PCM) with matching block size and byte rate, then the "data" chunk,
// whole within the bytes. Chunks before "data" must be of even, non-zero size, because the
// library does not skip RIFF's pad byte and refuses empty chunks.
Result<WaveFormat> parseWave(const QByteArray& bytes);

struct WaveFile {
    WaveFormat format;
    QByteArray bytes; // the whole file
};
// Reads and checks the sound file at `path`: Missing when nothing is there; Unreadable when it is
// not a regular file, larger than kSoundFileLimit, cannot be read or is not a WAV file as
// parseWave takes it.
Result<WaveFile> readWaveFile(const QString& path);

} // namespace tarvu
