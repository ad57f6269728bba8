// SPDX-License-Identifier: MIT
#include "core/formats/wavefile.h"

#include <QCoreApplication>

#include <cstdint>

namespace tarvu {

namespace {

// Walks through the chunks of a WAV file held in memory and accepts only plain PCM whose header
// agrees with itself. readWaveFile loads the bytes, parseWave steps from chunk to chunk until it
// reaches the sound data, and bytes and format are handed back together. The little-endian readers
// check no bounds, so parseWave has to make sure that the bytes exist before it calls them.
std::uint32_t le32(const QByteArray& b, qsizetype at) {
    // Going through an unsigned byte keeps a value such as 0xFF from being sign-extended over the
    // higher bytes where char is signed.
    const auto byte = [&b, at](int i) { return std::uint32_t(std::uint8_t(b[at + i])); };
    return byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
}

std::uint32_t le16(const QByteArray& b, qsizetype at) {
    return std::uint32_t(std::uint8_t(b[at])) | (std::uint32_t(std::uint8_t(b[at + 1])) << 8);
}

// The length test makes a short file a plain mismatch. The array of five is four letters and the
// terminator, which is not compared.
bool idAt(const QByteArray& b, qsizetype at, const char (&id)[5]) {
    return b.size() >= at + 4 && b.mid(at, 4) == QByteArray::fromRawData(id, 4);
}

} // namespace

Result<WaveFormat> parseWave(const QByteArray& bytes) {
    if (!idAt(bytes, 0, "RIFF") || !idAt(bytes, 8, "WAVE"))
        return Result<WaveFormat>::unreadable(
            QCoreApplication::translate("tarvu::WaveFile", "WAV ファイルではありません"));
    // The sound library refuses a RIFF size of nothing or of 64 MiB and more; writers disagree
    // on the rest, so it is not compared with the file's length.
    const std::uint32_t riffSize = le32(bytes, 4);
    if (riffSize < 4 || riffSize >= (std::uint32_t(64) << 20))
        return Result<WaveFormat>::unreadable(
            QCoreApplication::translate("tarvu::WaveFile", "WAV ファイルの長さが壊れています"));

    bool haveFormat = false;
    WaveFormat f;
    qsizetype at = 12;
    for (;;) {
        // A chunk header takes eight bytes: four for the id, four for the size. The position never
        // passes the end, because each size is checked before the step, so this difference cannot
        // be negative.
        if (bytes.size() - at < 8)
            return Result<WaveFormat>::unreadable(
                haveFormat
                    ? QCoreApplication::translate("tarvu::WaveFile", "音のデータがありません")
                    : QCoreApplication::translate("tarvu::WaveFile", "音の形式が書かれていません"));
        const std::uint32_t size = le32(bytes, at + 4);
        const qsizetype body = at + 8;
        // Compared in 64 bits and by subtraction, so that a size near 4 GiB cannot wrap and seem
        // to fit.
        if (qint64(size) > qint64(bytes.size()) - body)
            return Result<WaveFormat>::unreadable(
                QCoreApplication::translate("tarvu::WaveFile", "ファイルが途中で切れています"));
        // Tested before the rule on odd sizes below, because 8-bit mono sound may well have an odd
        // number of bytes.
        if (idAt(bytes, at, "data")) {
            if (!haveFormat)
                return Result<WaveFormat>::unreadable(QCoreApplication::translate(
                    "tarvu::WaveFile", "音の形式が音のデータより後にあります"));
            // Not zero here: a format was accepted first, so this is 1, 2 or 4. With 16-bit stereo
            // it is 4, and 10 bytes of data are refused because 2 are left over.
            const qint64 frame = qint64(f.channels) * (f.bitsPerSample / 8);
            if (size == 0 || size % frame != 0)
                return Result<WaveFormat>::unreadable(
                    QCoreApplication::translate("tarvu::WaveFile", "音のデータの長さが合いません"));
            f.dataBytes = size;
            return Result<WaveFormat>::done(f);
        }
        // The sound library steps from chunk to chunk by the size alone and stops at an empty
        // one, so a chunk it would misread ends the check here.
        if (size == 0 || size % 2 != 0)
            return Result<WaveFormat>::unreadable(
                QCoreApplication::translate("tarvu::WaveFile", "形式の分からない部分があります"));
        if (idAt(bytes, at, "fmt ")) {
            if (size != 16)
                return Result<WaveFormat>::unreadable(
                    QCoreApplication::translate("tarvu::WaveFile", "PCM 以外の音の形式です"));
            // The size is exactly 16 and was found to lie within the file, so the reads up to
            // offset 15 stay in range.
            const std::uint32_t tag = le16(bytes, body);
            f.channels = int(le16(bytes, body + 2));
            const std::uint32_t rate = le32(bytes, body + 4);
            const std::uint32_t byteRate = le32(bytes, body + 8);
            const std::uint32_t blockAlign = le16(bytes, body + 12);
            f.bitsPerSample = int(le16(bytes, body + 14));
            if (tag != 1)
                return Result<WaveFormat>::unreadable(
                    QCoreApplication::translate("tarvu::WaveFile", "PCM 以外の音の形式です"));
            if (f.channels < 1 || f.channels > 2 || (f.bitsPerSample != 8 && f.bitsPerSample != 16))
                return Result<WaveFormat>::unreadable(
                    QCoreApplication::translate(
                        "tarvu::WaveFile", "対応していない音の形式です（%1 チャンネル、%2 ビット）")
                        .arg(f.channels)
                        .arg(f.bitsPerSample));
            if (rate < 1000 || rate > 192000)
                return Result<WaveFormat>::unreadable(
                    QCoreApplication::translate("tarvu::WaveFile",
                                                "対応していないサンプリング周波数です（%1 Hz）")
                        .arg(rate));
            f.sampleRate = int(rate);
            const std::uint32_t frame = std::uint32_t(f.channels * f.bitsPerSample / 8);
            // For 44100 Hz in 16-bit stereo the frame is 4 and the byte rate must be 176400. The
            // rate limit above keeps the product far below 32 bits.
            if (blockAlign != frame || byteRate != rate * frame)
                return Result<WaveFormat>::unreadable(QCoreApplication::translate(
                    "tarvu::WaveFile", "音の形式の値が食い違っています"));
            haveFormat = true;
        }
        // The size is even, so there is no padding byte to skip, and not zero, so each round moves
        // forward and the loop ends.
        at = body + qsizetype(size);
    }
}

Result<WaveFile> readWaveFile(const QString& path) {
    Result<QByteArray> bytes = readFileBytes(path, kSoundFileLimit);
    // The status passes through unchanged, so a missing file stays Missing and is not reported as
    // damaged.
    if (!bytes.ok())
        return {bytes.status, {}, bytes.error};
    const Result<WaveFormat> format = parseWave(bytes.value);
    if (!format.ok())
        return Result<WaveFile>::unreadable(format.error);
    WaveFile wave;
    // Moved only after parseWave has read the bytes; the format holds plain values and does not
    // depend on them.
    wave.bytes = std::move(bytes.value);
    wave.format = format.value;
    return Result<WaveFile>::done(std::move(wave));
}

} // namespace tarvu
