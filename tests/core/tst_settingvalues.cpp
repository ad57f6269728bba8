// SPDX-License-Identifier: MIT
// The settings store's numbers: the leading number of a text and the 1/1440 inch positions.
#include "core/formats/textio.h"
#include "core/settings.h"

#include <QTest>

#include <limits>

using namespace tarvu;

// Checks the conversions between pixels and the text of stored positions, and the number reader
// they rest on. Each _data method fills a table that QTest feeds row by row to the test of the
// same name, which fetches the columns by name, so names and types must agree in both. The reader
// is tested alone first; the two position tests then pass its result on to twipsToPixels.
class TestSettingValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leadingNumberOfText_data();
    void leadingNumberOfText();
    void positionsSurviveTheRoundTrip_data();
    void positionsSurviveTheRoundTrip();
    void hugePositionsAreClamped_data();
    void hugePositionsAreClamped();
};

void TestSettingValues::leadingNumberOfText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << QStringLiteral("4500") << 4500.0;
    QTest::newRow("negative") << QStringLiteral("-150") << -150.0;
    QTest::newRow("plus sign") << QStringLiteral("+15") << 15.0;
    QTest::newRow("fraction") << QStringLiteral("12.5") << 12.5;
    QTest::newRow("leading point") << QStringLiteral(".5") << 0.5;
    QTest::newRow("exponent") << QStringLiteral("1.5E3") << 1500.0;
    // An exponent letter without digits after it is not part of the number: the reading ends at 7
    // instead of failing.
    QTest::newRow("bare exponent letter") << QStringLiteral("7e") << 7.0;
    QTest::newRow("blanks before") << QStringLiteral("   30") << 30.0;
    // The same reading as the MS-DOS record file's counts: blanks are left out wherever they are.
    QTest::newRow("blanks inside") << QStringLiteral("3 0\t0") << 300.0;
    QTest::newRow("blank after the sign") << QStringLiteral("- 15") << -15.0;
    QTest::newRow("text after") << QStringLiteral("30px") << 30.0;
    // A text without a number gives 0 and no error, so a caller cannot tell it from a stored "0".
    QTest::newRow("no number") << QStringLiteral("left") << 0.0;
    QTest::newRow("sign only") << QStringLiteral("-") << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    // These characters are digits to Unicode, so a Unicode-aware digit test would read 12 here.
    QTest::newRow("full-width digits are no number") << QStringLiteral("１２") << 0.0;
    // Too large for a double: the result is 0, not infinity.
    QTest::newRow("overflow") << QStringLiteral("1e999") << 0.0;
}

void TestSettingValues::leadingNumberOfText() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(leadingNumber(text), value);
}

void TestSettingValues::positionsSurviveTheRoundTrip_data() {
    QTest::addColumn<int>("pixels");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QString>("text");
    QTest::newRow("96 dpi") << 123 << 96.0 << QStringLiteral("1845");
    QTest::newRow("origin") << 0 << 96.0 << QStringLiteral("0");
    QTest::newRow("negative") << -8 << 96.0 << QStringLiteral("-120");
    QTest::newRow("120 dpi") << 100 << 120.0 << QStringLiteral("1200");
    QTest::newRow("144 dpi") << 77 << 144.0 << QStringLiteral("770");
    // A pixel is no whole number of units here: 301 * 1440 / 91 = 4763.08 is stored as 4763, and
    // 4763 * 91 / 1440 = 300.995 rounds back to 301. Cutting off the fraction would give 300.
    QTest::newRow("odd dpi") << 301 << 91.0 << QStringLiteral("4763");
}

void TestSettingValues::positionsSurviveTheRoundTrip() {
    QFETCH(int, pixels);
    QFETCH(double, dpi);
    QFETCH(QString, text);
    QCOMPARE(pixelsToTwipsText(pixels, dpi), text);
    QCOMPARE(twipsToPixels(leadingNumber(text), dpi), pixels);
    // Halves go to the even neighbour, 2.5 down and 3.5 up. A value beyond the int range stops at
    // its end, where a plain cast would be undefined.
    QCOMPARE(roundToInt(2.5), 2);
    QCOMPARE(roundToInt(3.5), 4);
    QCOMPARE(roundToInt(-1e20), std::numeric_limits<int>::min());
}

// A stored position far beyond any screen comes out clamped, never near the int range, so that
// the off-screen correction can work with it without overflowing.
void TestSettingValues::hugePositionsAreClamped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    // At 96 dpi a pixel is 1440 / 96 = 15 units, so this is 15000000 / 15 = 1000000 pixels.
    QTest::newRow("just inside") << QStringLiteral("15000000") << kMaxWindowCoordinate;
    // 32212254720 / 15 = 2147483648, one more than the largest 32-bit int.
    QTest::newRow("int range") << QStringLiteral("32212254720") << kMaxWindowCoordinate;
    QTest::newRow("huge") << QStringLiteral("1e300") << kMaxWindowCoordinate;
    QTest::newRow("huge negative") << QStringLiteral("-1e300") << -kMaxWindowCoordinate;
    // -1500 / 15 = -100: positions within the limit are not altered by the clamp.
    QTest::newRow("ordinary") << QStringLiteral("-1500") << -100;
}

void TestSettingValues::hugePositionsAreClamped() {
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QCOMPARE(twipsToPixels(leadingNumber(text), 96.0), pixels);
}

QTEST_GUILESS_MAIN(TestSettingValues)
#include "tst_settingvalues.moc"
