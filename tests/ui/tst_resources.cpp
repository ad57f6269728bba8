// SPDX-License-Identifier: MIT
// The pictures and the sound compiled into or shipped with the program, checked pixel by pixel.
#include <QFile>
#include <QImage>
#include <QSet>
#include <QtEndian>
#include <QtTest>

namespace {

// Checks pictures from the Qt resources pixel by pixel, and two files from the source tree byte by
// byte. Pictures go through load() or a direct conversion to 32-bit ARGB, are held to a fixed
// palette and are then compared with these colours at known coordinates. The colours are opaque,
// so a pixel's alpha bits are set before it is compared. The icon and the sound are read as raw
// bytes, and their headers are checked before the contents that depend on them.
const QRgb kGround = qRgb(0, 255, 0);
const QRgb kFrame = qRgb(0, 128, 0);
const QRgb kRoad = qRgb(128, 0, 0);
const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlack = qRgb(0, 0, 0);

bool isPaletteColour(QRgb c) {
    static const QSet<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    // The set holds opaque values, so the alpha bits are filled in first; otherwise a
    // half-transparent red would not match.
    return palette.contains(c | 0xff000000u);
}

// A picture that cannot be loaded stays null through the conversion, so callers test isNull()
// before they read pixels.
QImage load(const QString& path) {
    QImage image(path);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Ignores transparency: a caller that cares about it must look at the alpha of image.pixel()
// itself.
QRgb rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xff000000u;
}

QString where(int x, int y) {
    return QStringLiteral("at (%1, %2)").arg(x).arg(y);
}

// Fails with the first pixel of the whole picture that is off the 16-colour palette.
void verifyPalette(const QImage& image) {
    // Fully transparent pixels are skipped, because their stored colour is never seen.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                QVERIFY2(isPaletteColour(image.pixel(x, y)), qPrintable(where(x, y)));
}

// Files that ship beside the program are read from the source tree.
QByteArray sourceFile(const char* relative) {
    // The environment variable wins over the path fixed at build time; unset and empty both fall
    // back to that path.
    QString root = qEnvironmentVariable("TARVU_SOURCE_DIR");
    if (root.isEmpty())
        root = QStringLiteral(TARVU_SOURCE_TREE);
    QFile file(root + QLatin1Char('/') + QLatin1String(relative));
    // A file that cannot be opened gives an empty array, which the callers' size checks turn into
    // a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which then runs once for
// each row.
class TestResources : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tile_data();
    void tile();
    void background_data();
    void background();
    void character();
    void programIcon_data();
    void programIcon();
    void windowsIcon();
    void beepEndsInSilence();
};

// The four flags are the sides on which the road leaves the tile; the expected pixels are computed
// from them alone.
void TestResources::tile_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");

    QTest::newRow("1 up right") << 1 << true << false << false << true;
    QTest::newRow("2 up left") << 2 << true << false << true << false;
    QTest::newRow("3 left down") << 3 << false << true << true << false;
    QTest::newRow("4 right down") << 4 << false << true << false << true;
    QTest::newRow("5 left right") << 5 << false << false << true << true;
    QTest::newRow("6 up down") << 6 << true << true << false << false;
    QTest::newRow("7 up down left") << 7 << true << true << true << false;
    QTest::newRow("8 up down right") << 8 << true << true << false << true;
    QTest::newRow("9 up left right") << 9 << true << false << true << true;
    QTest::newRow("10 down left right") << 10 << false << true << true << true;
    QTest::newRow("11 all four") << 11 << true << true << true << true;
    QTest::newRow("12 grass") << 12 << false << false << false << false;
}

// Every pixel of a road tile follows from its openings: the road band 20..39 from the centre
// square to each open side, through the frame; a dark-green frame elsewhere; green ground.
void TestResources::tile() {
    QFETCH(int, kind);
    QFETCH(bool, up);
    QFETCH(bool, down);
    QFETCH(bool, left);
    QFETCH(bool, right);

    // The kind is added to 100 to name the picture, so kind 7 is read from 107.png.
    const QImage image = load(QStringLiteral(":/bitmap/%1.png").arg(100 + kind));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(60, 60));
    verifyPalette(image);

    const auto band = [](int v) { return v >= 20 && v <= 39; };
    const bool grass = !(up || down || left || right);
    int tufts = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool border = x == 0 || y == 0 || x == 59 || y == 59;
            bool road = false;
            // Grass has no centre square either, so the road test is skipped for it altogether.
            if (!grass) {
                // For kind 1 (up, right), pixel (30, 5) is road through the upper opening, while
                // (30, 50) is not, since that needs the lower one.
                road = (band(x) && band(y)) || (up && band(x) && y < 20) ||
                       (down && band(x) && y > 39) || (left && band(y) && x < 20) ||
                       (right && band(y) && x > 39);
            }
            const QRgb c = rgb(image, x, y);
            // Road is decided before the border: with an upper opening, (30, 0) must be road
            // although it lies on the edge.
            if (road) {
                QVERIFY2(c == kRoad, qPrintable(QStringLiteral("road ") + where(x, y)));
            } else if (border) {
                QVERIFY2(c == kFrame, qPrintable(QStringLiteral("frame ") + where(x, y)));
            } else if (grass && c == kFrame) {
                ++tufts;
            } else {
                QVERIFY2(c == kGround, qPrintable(QStringLiteral("ground ") + where(x, y)));
            }
        }
    }
    if (grass) {
        QVERIFY2(tufts >= 20, "the grass tile shows a few dark-green tufts");
        // The inside is 58 x 58 = 3364 pixels, so at most 335 may be dark green.
        QVERIFY2(tufts < 58 * 58 / 10, "the tufts leave the ground mostly bright green");
    }
}

// The letter count is also the number of equal parts into which the tag is divided below.
void TestResources::background_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("letters");
    QTest::newRow("ゴール") << QStringLiteral(":/bitmap/background.png") << 3;
    QTest::newRow("GOAL, for English") << QStringLiteral(":/bitmap/background_en.png") << 4;
}

void TestResources::background() {
    QFETCH(QString, path);
    QFETCH(int, letters);
    const QImage image = load(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(372, 288));
    verifyPalette(image);

    // The blue square under the board, with its corner pixels left grey.
    for (int y = 0; y < 288; ++y) {
        for (int x = 0; x < 264; ++x) {
            // The square is 240 pixels a side, the width of four 60-pixel tiles.
            const bool square = x >= 24 && x <= 263 && y >= 24 && y <= 263;
            const bool corner = (x == 24 || x == 263) && (y == 24 || y == 263);
            QVERIFY2(rgb(image, x, y) == (square && !corner ? kBlue : kGrey),
                     qPrintable(where(x, y)));
        }
    }

    // The arrowhead continues the exit road and points right: full height at its base,
    // a point at the tip, grey at the right-hand corners of its box.
    QCOMPARE(rgb(image, 264, 224), kRoad);
    QCOMPARE(rgb(image, 264, 243), kRoad);
    QCOMPARE(rgb(image, 270, 233), kRoad);
    // The arrow is 20 rows high and has no single middle row, so the tip may lie in either of the
    // two central ones.
    QVERIFY(rgb(image, 276, 233) == kRoad || rgb(image, 276, 234) == kRoad);
    QCOMPARE(rgb(image, 276, 224), kGrey);
    QCOMPARE(rgb(image, 276, 243), kGrey);

    // Tag: yellow, rounded corners, red letters in each third (ゴ, ー, ル) or quarter (G, O, A,
    // L).
    QCOMPARE(rgb(image, 277, 224), kGrey);
    QCOMPARE(rgb(image, 334, 245), kGrey);
    QCOMPARE(rgb(image, 277, 235), kYellow);
    QCOMPARE(rgb(image, 334, 235), kYellow);
    QCOMPARE(rgb(image, 305, 224), kYellow);
    QCOMPARE(rgb(image, 305, 245), kYellow);
    // Sized for the longer word; with three letters the last part stays zero and adds nothing to
    // the sum below.
    int redInPart[4] = {0, 0, 0, 0};
    int yellow = 0;
    for (int y = 0; y < 288; ++y) {
        for (int x = 264; x < 372; ++x) {
            const QRgb c = rgb(image, x, y);
            // Each drawn colour is confined to its own box, and the rest of this right-hand strip
            // must be grey.
            const bool inArrow = x <= 276 && y >= 224 && y <= 243;
            const bool inTag = x >= 277 && x <= 334 && y >= 224 && y <= 245;
            if (c == kRoad)
                QVERIFY2(inArrow, qPrintable(QStringLiteral("road colour ") + where(x, y)));
            else if (c == kRed || c == kYellow)
                QVERIFY2(inTag, qPrintable(QStringLiteral("tag colour ") + where(x, y)));
            else
                QVERIFY2(c == kGrey, qPrintable(where(x, y)));
            // A red pixel here has passed the tag check, so x - 277 is 0 to 57 and the index stays
            // in range. With three letters, x = 296 gives 57 / 58 = 0, x = 297 gives 60 / 58 = 1
            // and x = 334 gives 171 / 58 = 2.
            if (c == kRed)
                ++redInPart[(x - 277) * letters / 58];
            if (c == kYellow)
                ++yellow;
        }
    }
    for (int i = 0; i < letters; ++i)
        QVERIFY2(redInPart[i] >= 15, qPrintable(QStringLiteral("letter %1").arg(i + 1)));
    QVERIFY(yellow > redInPart[0] + redInPart[1] + redInPart[2] + redInPart[3]);
}

void TestResources::character() {
    // Loaded without load(), whose conversion gives every picture an alpha channel and would make
    // the check below meaningless.
    QImage raw(QStringLiteral(":/icon/101.png"));
    QVERIFY(!raw.isNull());
    QVERIFY(raw.hasAlphaChannel());
    const QImage image = raw.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    verifyPalette(image);

    int counts[4] = {0, 0, 0, 0}; // yellow, black, blue, transparent
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            // Soft edges are not allowed: a pixel is either fully clear or fully solid.
            QVERIFY2(qAlpha(p) == 0 || qAlpha(p) == 255, qPrintable(where(x, y)));
            // Alpha is tested first, so a clear pixel that stores black does not count as hair.
            // Other palette colours are allowed but not counted.
            if (qAlpha(p) == 0)
                ++counts[3];
            else if ((p | 0xff000000u) == kYellow)
                ++counts[0];
            else if ((p | 0xff000000u) == kBlack)
                ++counts[1];
            else if ((p | 0xff000000u) == kBlue)
                ++counts[2];
        }
    }
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 20), QPoint(31, 20)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    for (int x = 0; x < 32; ++x)
        QCOMPARE(qAlpha(image.pixel(x, 0)), 0);
    // The four minimums add up to 460 of the 1024 pixels, which leaves room to redraw details.
    QVERIFY2(counts[0] >= 100, "yellow face");
    QVERIFY2(counts[1] >= 100, "black hair and glasses");
    QVERIFY2(counts[2] >= 60, "blue collar");
    QVERIFY2(counts[3] >= 200, "transparent ground around the figure");
    // The collar sits below the face.
    QCOMPARE(rgb(image, 16, 15), kYellow);
    QCOMPARE(rgb(image, 8, 30), kBlue);
    QCOMPARE(rgb(image, 24, 30), kBlue);
}

void TestResources::programIcon_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    // The 32-pixel picture has no size in its file name, so it gets a row of its own outside the
    // loop.
    QTest::newRow("32") << QStringLiteral(":/icon/tarvu.png") << 32;
    for (const int size : {16, 22, 24, 48, 64, 128, 256})
        QTest::addRow("%d", size) << QStringLiteral(":/icon/tarvu-%1.png").arg(size) << size;
}

void TestResources::programIcon() {
    QFETCH(QString, path);
    QFETCH(int, size);
    const QImage image = load(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(size, size));
    verifyPalette(image);

    // Only solid pixels are collected, so a colour hidden under transparency cannot satisfy the
    // check below.
    QSet<QRgb> colours;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                colours.insert(rgb(image, x, y));
    for (const QRgb c : {kGrey, kGround, kRoad, kBlue})
        QVERIFY2(colours.contains(c), qPrintable(QString::number(c, 16)));

    // The road leaves the board on the right, in the bottom row.
    bool exit = false;
    // Only the last column of the lower half is searched, and one road pixel is enough; for size
    // 16 that is x = 15, rows 8 to 15.
    for (int y = size / 2; y < size; ++y)
        exit = exit || rgb(image, size - 1, y) == kRoad;
    QVERIFY(exit);
}

// The Windows icon file is not compiled in; the Windows build embeds it as the program icon.
void TestResources::windowsIcon() {
    const QByteArray data = sourceFile("resources/tarvu.ico");
    QVERIFY(!data.isEmpty());
    // The six header bytes must exist before the three 16-bit fields are read: zero, the type (1
    // for an icon) and the image count.
    QVERIFY(data.size() >= 6);
    QCOMPARE(qFromLittleEndian<quint16>(data.constData()), quint16(0));
    QCOMPARE(qFromLittleEndian<quint16>(data.constData() + 2), quint16(1));
    const int count = qFromLittleEndian<quint16>(data.constData() + 4);
    // The directory follows the header with 16 bytes per image, so three images need at least 54
    // bytes.
    QVERIFY(data.size() >= 6 + 16 * count);
    QSet<int> sizes;
    for (int i = 0; i < count; ++i) {
        const char* entry = data.constData() + 6 + 16 * i;
        // One byte cannot hold 256, so the format writes it as 0. The cast keeps a width such as
        // 128 from turning negative where char is signed.
        const int width = quint8(entry[0]) == 0 ? 256 : quint8(entry[0]);
        // The entry holds the image's length at byte 8 and its position, counted from the start of
        // the file, at byte 12.
        const quint32 length = qFromLittleEndian<quint32>(entry + 8);
        const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
        QVERIFY(offset + length <= quint32(data.size()));
        // Only this entry's bytes are decoded, so each image is measured against its own directory
        // entry.
        const QImage image = QImage::fromData(data.mid(offset, length));
        QVERIFY2(!image.isNull(), qPrintable(QString::number(width)));
        // Width is compared with both sides, so every image must be square.
        QCOMPARE(image.size(), QSize(width, width));
        sizes.insert(width);
    }
    QVERIFY(sizes.contains(32));
    QVERIFY(sizes.contains(256));
}

// Some sound players drop roughly the last 100 ms, so the tone must end well before the file.
void TestResources::beepEndsInSilence() {
    const QByteArray wav = sourceFile("data/beep.wav");
    // 44 bytes is the plain header: 12 for RIFF, 24 for the format chunk and 8 for the data
    // chunk's head.
    QVERIFY(wav.size() > 44);
    QVERIFY(wav.startsWith("RIFF"));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    // The format fields start after the 12-byte RIFF head and the chunk's own 8-byte head.
    const char* fmt = wav.constData() + 20;
    QCOMPARE(qFromLittleEndian<quint16>(fmt), quint16(1)); // PCM
    // One channel, 44100 samples a second and 16 bits each; the frame arithmetic below relies on
    // all three.
    QCOMPARE(qFromLittleEndian<quint16>(fmt + 2), quint16(1));
    QCOMPARE(qFromLittleEndian<quint32>(fmt + 4), quint32(44100));
    QCOMPARE(qFromLittleEndian<quint16>(fmt + 14), quint16(16));
    // The search starts where a 16-byte format chunk ends (20 + 16), so other chunks may stand
    // before the samples.
    const int dataAt = wav.indexOf("data", 36);
    QVERIFY(dataAt > 0);
    const quint32 bytes = qFromLittleEndian<quint32>(wav.constData() + dataAt + 4);
    // The declared length must fit in the file, or the sample loop would read past its end.
    QVERIFY(dataAt + 8 + qsizetype(bytes) <= wav.size());
    const int frames = int(bytes / 2);
    const char* samples = wav.constData() + dataAt + 8;

    // Stays -1 when every sample is zero, so a silent file fails the 50 ms check.
    int lastSound = -1;
    int peak = 0;
    for (int i = 0; i < frames; ++i) {
        const int v = qFromLittleEndian<qint16>(samples + 2 * i);
        if (v != 0)
            lastSound = i;
        peak = qMax(peak, qAbs(v));
    }
    // 44100 / 20 is 2205 samples, measured from the start of the file to the last non-zero one.
    QVERIFY2(lastSound >= 44100 / 20, "a tone of at least 50 ms");
    // 44100 / 5 is 8820 samples, twice the stretch that such players may drop.
    QVERIFY2(frames - 1 - lastSound >= 44100 / 5, "at least 0.2 s of silence at the end");
    QVERIFY2(peak < 32767, "no clipping");
    // A soft start: the first millisecond stays quiet.
    for (int i = 0; i < 44; ++i)
        QVERIFY(qAbs(qFromLittleEndian<qint16>(samples + 2 * i)) < peak / 4);
}

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
