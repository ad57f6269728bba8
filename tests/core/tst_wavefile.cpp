// SPDX-License-Identifier: MIT
// The check of the warning sound's file before its name goes to the sound library: the shipped
// file passes, and every kind of damage is refused for what it is.
#include "core/formats/wavefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <optional>

using namespace tarvu;

// Builds WAV files in memory, byte by byte, and checks that parseWave accepts the good ones with
// the right format and refuses the others with the right reason. The helpers nest: Fmt makes the
// format chunk, chunk() any other, and riff() wraps them in the file header, each with sizes that
// are correct unless a row overrides them. A row can so break one thing and leave the rest valid.
// The last test moves on to readWaveFile and real files, and the shipped sound is used in both
// parts.
Q_DECLARE_METATYPE(std::optional<quint32>)

namespace {

QByteArray le16(quint32 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(quint16(v), b.data());
    return b;
}

// RIFF numbers are little-endian; the conversion keeps the bytes the same on any host.
QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A chunk: its id, the size it declares (its body's length unless told) and its body.
QByteArray chunk(const char* id, const QByteArray& body, std::optional<quint32> size = {}) {
    // Exactly four bytes of the id are taken, without the closing zero. No padding byte is added
    // after an odd body; a row that wants one adds it itself.
    return QByteArray(id, 4) + le32(size.value_or(quint32(body.size()))) + body;
}

// The "fmt " chunk of 16-bit mono PCM at 8 kHz, with whatever a row changes.
class Fmt {
public:
    // The setters return the object itself, so a row can chain them on a temporary and finish with
    // chunk().
    Fmt& tag(quint32 v) { return set(m_tag, v); }
    Fmt& channels(quint32 v) { return set(m_channels, v); }
    Fmt& rate(quint32 v) { return set(m_rate, v); }
    Fmt& bits(quint32 v) { return set(m_bits, v); }
    Fmt& blockAlign(quint32 v) { return set(m_blockAlign, v); } // the right value unless told
    Fmt& byteRate(quint32 v) { return set(m_byteRate, v); }

    [[nodiscard]] QByteArray chunk() const {
        // Worked out here and not in the setters, so their order does not matter. The defaults
        // give 1 * 16 / 8 = 2 bytes a frame and 8000 * 2 = 16000 bytes a second. The byte rate
        // follows an overridden block size too.
        const quint32 align = m_blockAlign.value_or(m_channels * m_bits / 8);
        // The leading :: is needed because the member chunk() hides the free function. The body is
        // 16 bytes, so the whole chunk is 24.
        return ::chunk("fmt ", le16(m_tag) + le16(m_channels) + le32(m_rate) +
                                   le32(m_byteRate.value_or(m_rate * align)) + le16(align) +
                                   le16(m_bits));
    }

private:
    // A template because the fields are of two types: plain numbers, and optionals that count as
    // given once they are assigned.
    template <class T> Fmt& set(T& field, quint32 v) {
        field = v;
        return *this;
    }
    quint32 m_tag = 1;
    quint32 m_channels = 1;
    quint32 m_rate = 8000;
    quint32 m_bits = 16;
    std::optional<quint32> m_blockAlign;
    std::optional<quint32> m_byteRate;
};

QByteArray riff(const QByteArray& chunks, std::optional<quint32> size = {}) {
    // The RIFF size counts what follows it, which is the 4 bytes of "WAVE" and the chunks, but not
    // the first 8 bytes.
    return "RIFF" + le32(size.value_or(quint32(chunks.size() + 4))) + "WAVE" + chunks;
}

// 100 frames of silence in the given frame size.
QByteArray samples(int frameBytes) {
    return QByteArray(100 * frameBytes, '\0');
}

// Needs TARVU_SOURCE_DIR in the environment. A file that cannot be opened gives an empty array,
// which accepted_data checks for.
QByteArray shippedFile() {
    QFile f(qEnvironmentVariable("TARVU_SOURCE_DIR") + QStringLiteral("/data/beep.wav"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstWavefile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void readsOnlyRegularFilesOfSaneSize();
};

void TstWavefile::accepted_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<qint64>("dataBytes");

    const QByteArray shipped = shippedFile();
    QVERIFY(!shipped.isEmpty());
    // 0.12 s of tone and 0.25 s of silence at 44.1 kHz, 16-bit mono.
    QTest::newRow("the shipped beep.wav") << shipped << 1 << 44100 << 16 << qint64(16317 * 2);
    // Two channels of one byte make a frame of 2 bytes, so 100 frames are 200 bytes, as many as
    // 16-bit mono takes.
    QTest::newRow("8-bit stereo") << riff(Fmt().channels(2).bits(8).chunk() +
                                          chunk("data", samples(2)))
                                  << 2 << 8000 << 8 << qint64(200);
    // Chunks the parser has no use for are stepped over by their size, and the bytes after the
    // samples are neither read as a chunk nor counted in dataBytes.
    QTest::newRow("a list chunk before and after the format, junk after the samples")
        << riff(chunk("LIST", "INFOab") + Fmt().chunk() + chunk("fact", le32(100)) +
                chunk("data", samples(2)) + "trailing junk")
        << 1 << 8000 << 16 << qint64(200);
}

void TstWavefile::accepted() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(qint64, dataBytes);
    const Result<WaveFormat> r = parseWave(bytes);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.value.channels, channels);
    QCOMPARE(r.value.sampleRate, rate);
    QCOMPARE(r.value.bitsPerSample, bits);
    QCOMPARE(r.value.dataBytes, dataBytes);
}

void TstWavefile::refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // a part of the reason given

    // 100 frames of 2 bytes, which fits the default format. Rows that change the frame size bring
    // their own samples, so that the length is not a second thing wrong.
    const QByteArray data = chunk("data", samples(2));
    const QByteArray shipped = shippedFile();
    QTest::newRow("nothing") << QByteArray() << QStringLiteral("WAV ファイルではありません");
    // It starts with the right four letters, so the test for "RIFF" alone would let it through.
    QTest::newRow("a text file") << QByteArray("RIFF is not a sound, just a text file\r\n")
                                 << QStringLiteral("WAV ファイルではありません");
    QTest::newRow("another RIFF kind") << "RIFF" + le32(4) + "AVI " + Fmt().chunk() + data
                                       << QStringLiteral("WAV ファイルではありません");
    QTest::newRow("RIFF size of nothing")
        << riff(Fmt().chunk() + data, 0) << QStringLiteral("長さが壊れています");
    QTest::newRow("RIFF size of 64 MiB")
        << riff(Fmt().chunk() + data, 64u << 20) << QStringLiteral("長さが壊れています");
    // A correct header with size 4: "WAVE" and nothing after it.
    QTest::newRow("no chunks") << riff({}) << QStringLiteral("音の形式が書かれていません");
    QTest::newRow("format only") << riff(Fmt().chunk()) << QStringLiteral("音のデータがありません");
    QTest::newRow("samples before the format")
        << riff(data + Fmt().chunk()) << QStringLiteral("音の形式が音のデータより後");
    // Two letters are too few for a chunk header of 8 bytes, so the file counts as one without
    // samples.
    QTest::newRow("cut in a chunk header")
        << riff(Fmt().chunk() + "da") << QStringLiteral("音のデータがありません");
    QTest::newRow("the shipped file cut short")
        << shipped.left(shipped.size() - 1) << QStringLiteral("途中で切れています");
    // 20 bytes are the chunk's header and 12 of the 16 bytes its size promises.
    QTest::newRow("cut in the format")
        << riff(Fmt().chunk().left(20)) << QStringLiteral("途中で切れています");
    // mid(8) drops the chunk header, and two more bytes make a body of 18 instead of 16. It is
    // refused as something other than PCM although its tag still is the one for PCM.
    QTest::newRow("format chunk with an extension")
        << riff(chunk("fmt ", Fmt().chunk().mid(8) + le16(0)) + data) << QStringLiteral("PCM 以外");
    QTest::newRow("floating-point samples")
        << riff(Fmt().tag(3).bits(32).chunk() + chunk("data", samples(4)))
        << QStringLiteral("PCM 以外");
    QTest::newRow("no channels") << riff(Fmt().channels(0).chunk() + data)
                                 << QStringLiteral("0 チャンネル");
    QTest::newRow("three channels") << riff(Fmt().channels(3).chunk() + chunk("data", samples(6)))
                                    << QStringLiteral("3 チャンネル");
    QTest::newRow("24-bit samples")
        << riff(Fmt().bits(24).chunk() + chunk("data", samples(3))) << QStringLiteral("24 ビット");
    QTest::newRow("rate of nothing")
        << riff(Fmt().rate(0).chunk() + data) << QStringLiteral("サンプリング周波数");
    QTest::newRow("rate of 4 GHz")
        << riff(Fmt().rate(0xFFFFFFFFu).chunk() + data) << QStringLiteral("サンプリング周波数");
    // The block size should be 2. The byte rate is worked out from the 4, so the two agree with
    // each other and only channels and bits contradict them.
    QTest::newRow("block size at odds")
        << riff(Fmt().blockAlign(4).chunk() + data) << QStringLiteral("食い違っています");
    QTest::newRow("byte rate at odds")
        << riff(Fmt().byteRate(1).chunk() + data) << QStringLiteral("食い違っています");
    QTest::newRow("no samples") << riff(Fmt().chunk() + chunk("data", {}))
                                << QStringLiteral("長さが合いません");
    // 201 bytes do not divide into frames of 2.
    QTest::newRow("half a sample") << riff(Fmt().chunk() + chunk("data", samples(2) + "x"))
                                   << QStringLiteral("長さが合いません");
    // 402 bytes are whole 16-bit samples but not whole frames of 4, so the length has to be
    // checked against the frame.
    QTest::newRow("half a stereo frame")
        << riff(Fmt().channels(2).chunk() + chunk("data", samples(4) + "xy"))
        << QStringLiteral("長さが合いません");
    // The chunk declares 202 bytes and holds 200. 202 is a whole number of frames, so only the end
    // of the file can give it away.
    QTest::newRow("samples longer than the file")
        << riff(Fmt().chunk() + chunk("data", samples(2), 202)) << QStringLiteral("途中で切れて");
    // Even, so it passes as whole frames; an offset added to it in 32 bits would wrap round to a
    // small number.
    QTest::newRow("samples of 4 GiB")
        << riff(Fmt().chunk() + chunk("data", samples(2), 0xFFFFFFFEu))
        << QStringLiteral("途中で切れて");
    QTest::newRow("an empty chunk on the way")
        << riff(chunk("LIST", {}) + Fmt().chunk() + data) << QStringLiteral("形式の分からない部分");
    // The '\0' is the padding byte that RIFF asks for after an odd body. The chunk is well-formed,
    // and still refused for its odd size.
    QTest::newRow("an odd-sized chunk on the way")
        << riff(Fmt().chunk() + chunk("LIST", "abc") + '\0' + data)
        << QStringLiteral("形式の分からない部分");
}

void TstWavefile::refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const Result<WaveFormat> r = parseWave(bytes);
    QCOMPARE(r.status, Status::Unreadable);
    QVERIFY2(r.error.contains(reason), qPrintable(r.error));
}

void TstWavefile::readsOnlyRegularFilesOfSaneSize() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + u'/';

    QCOMPARE(readWaveFile(folder + QStringLiteral("beep.wav")).status, Status::Missing);
    QVERIFY(QDir(folder).mkdir(QStringLiteral("folder.wav")));
    // A folder exists, so it is not Missing, but it cannot be read as a file either.
    QCOMPARE(readWaveFile(folder + QStringLiteral("folder.wav")).status, Status::Unreadable);

    const QByteArray shipped = shippedFile();
    QFile good(folder + QStringLiteral("good.wav"));
    QVERIFY(good.open(QIODevice::WriteOnly) && good.write(shipped) == shipped.size());
    // Closing writes out what is still buffered, so the reader sees the whole file.
    good.close();
    const Result<WaveFile> r = readWaveFile(good.fileName());
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.value.bytes, shipped);
    QCOMPARE(r.value.format.sampleRate, 44100);

    // Well-formed but over the limit: refused before it is read.
    const qint64 frames = kSoundFileLimit / 2;
    QFile large(folder + QStringLiteral("large.wav"));
    QVERIFY(large.open(QIODevice::WriteOnly));
    // Only the 44 bytes of headers are written; resize() then makes room for the samples without
    // building them in memory. The headers on top of the samples put the file over the limit.
    large.write(riff(Fmt().chunk() + chunk("data", {}, quint32(frames * 2))));
    QVERIFY(large.resize(large.size() + frames * 2));
    large.close();
    QCOMPARE(readWaveFile(large.fileName()).status, Status::Unreadable);

    QFile damaged(folder + QStringLiteral("damaged.wav"));
    QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(shipped.left(40)) == 40);
    damaged.close();
    const Result<WaveFile> bad = readWaveFile(damaged.fileName());
    QCOMPARE(bad.status, Status::Unreadable);
    // A refused file hands back none of its bytes, even though they were read.
    QVERIFY(bad.value.bytes.isEmpty());
}

QTEST_GUILESS_MAIN(TstWavefile)
#include "tst_wavefile.moc"
