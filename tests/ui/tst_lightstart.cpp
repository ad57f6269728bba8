// SPDX-License-Identifier: MIT
// What the start costs beyond an empty window, held down without a pixel changed: the program's
// own pictures are decoded without any image-format plugin and from palette indices, the icon's
// sizes only when they are asked for, the two Gothic faces are named by the installed face that
// Qt's substitution would have drawn them in anyway, and Qt's catalogue is loaded for Japanese
// alone.
#include "core/playfield.h"
#include "ui/boardview.h"
#include "ui/builtinpicture.h"
#include "ui/characterpicture.h"
#include "ui/fonts.h"
#include "ui/language.h"
#include "ui/programicon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImageReader>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

using namespace tarvu;

namespace {

// The image-format plugins now mapped into the process, by file name.
QStringList loadedImagePlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList plugins;
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int at = line.indexOf("/imageformats/");
        if (at >= 0) {
            const QString name = QString::fromLocal8Bit(line.mid(at + 14));
            if (!plugins.contains(name))
                plugins.append(name);
        }
    }
    return plugins;
}

bool imagePluginsInstalled() {
    for (const QString& folder : QCoreApplication::libraryPaths())
        if (!QDir(folder + QStringLiteral("/imageformats")).entryList(QDir::Files).isEmpty())
            return true;
    return false;
}

} // namespace

class TestLightStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void builtInPicturesNeedNoImagePlugin();
    void builtInPicturesAreThePictures_data();
    void builtInPicturesAreThePictures();
    void builtInPictureMissing();
    void builtInPicturesAreIndexed_data();
    void builtInPicturesAreIndexed();
    void programIconIsThePictures_data();
    void programIconIsThePictures();
    void programIconBetweenSizes_data();
    void programIconBetweenSizes();
    void gothicFacesAreTheInstalledOnes_data();
    void gothicFacesAreTheInstalledOnes();
    void qtTextsLoadedForJapaneseOnly();
};

void TestLightStart::initTestCase() {
    // The board registers the program's resources, as the main window's board does.
    const BoardView view;
}

void TestLightStart::builtInPicturesNeedNoImagePlugin() {
#ifdef Q_OS_WIN
    QSKIP("Windows has no /proc; a /proc/self/maps seen through Wine is not the program's own");
#endif
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("the loaded libraries are seen through /proc/self/maps");
    if (!imagePluginsInstalled())
        QSKIP("no image-format plugin is installed, so none could be loaded");
    QVERIFY2(loadedImagePlugins().isEmpty(), qPrintable(loadedImagePlugins().join(u' ')));

    // Everything the main window decodes at start: the board, every tile, the character, the icon.
    {
        BoardView view;
        CellTypes every{};
        for (int type = 1; type < kTileTypeCount; ++type)
            every[std::size_t(type)] = TileType(type);
        PlayField board;
        board.setUp(every, 1);
        view.showBoard(board);
        QVERIFY(!builtInCharacter().isNull());
        const QIcon icon = programIcon();
        for (const QSize& size : icon.availableSizes())
            QVERIFY(!icon.pixmap(size).isNull());
    }
    QVERIFY2(loadedImagePlugins().isEmpty(), qPrintable(loadedImagePlugins().join(u' ')));

    // The check itself sees a plugin come in: a picture left to find its own format loads them.
    QVERIFY(!QPixmap(QStringLiteral(":/bitmap/101.png")).isNull());
    QVERIFY(!loadedImagePlugins().isEmpty());
}

// Every picture of the resources, read from its stored form, is the PNG as Qt's own reader gives
// it: the same palette, in the same order, and the same indices.
void TestLightStart::builtInPicturesAreThePictures_data() {
    QTest::addColumn<QString>("resource");
    int pictures = 0;
    for (const QString& folder : {u":/bitmap"_qs, u":/icon"_qs})
        for (const QString& name : QDir(folder).entryList({u"*.png"_qs}, QDir::Files)) {
            QTest::newRow(qPrintable(folder + u'/' + name)) << folder + u'/' + name;
            ++pictures;
        }
    QCOMPARE(pictures, 23);
}

void TestLightStart::builtInPicturesAreThePictures() {
    QFETCH(QString, resource);
    const QImage image = builtInImage(resource);
    QVERIFY(!image.isNull());
    QImageReader png(resource, "png");
    const QImage expected = png.read();
    QVERIFY2(!expected.isNull(), qPrintable(png.errorString()));
    QCOMPARE(image.format(), expected.format());
    QCOMPARE(image.colorTable(), expected.colorTable());
    QCOMPARE(image, expected);
}

// A name the resources do not hold, or that names no PNG, gives no picture.
void TestLightStart::builtInPictureMissing() {
    QVERIFY(builtInImage(u":/bitmap/113.png"_qs).isNull());
    QVERIFY(builtInImage(u":/bitmap/background"_qs).isNull());
    QVERIFY(builtInImage(u"bitmap/background.png"_qs).isNull());
    QVERIFY(builtInPixmap(u":/icon/tarvu.svg"_qs).isNull());
}

// Every picture is of palette indices, a byte a pixel, in at most 16 colours: its stored form
// holds a quarter of the RGBA data, copied at start into an indexed image.
void TestLightStart::builtInPicturesAreIndexed_data() {
    QTest::addColumn<QString>("resource");
    for (int tile = 101; tile <= 112; ++tile)
        QTest::addRow("tile %d", tile) << QStringLiteral(":/bitmap/%1.png").arg(tile);
    for (const char* name : {":/bitmap/background.png", ":/bitmap/background_en.png",
                             ":/icon/101.png", ":/icon/tarvu.png"})
        QTest::newRow(name) << QString::fromLatin1(name);
    for (const int size : programIconSizes())
        if (size != 32)
            QTest::addRow("icon %d", size) << QStringLiteral(":/icon/tarvu-%1.png").arg(size);
}

void TestLightStart::builtInPicturesAreIndexed() {
    QFETCH(QString, resource);
    const QImage image = builtInImage(resource);
    QVERIFY(!image.isNull());
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QVERIFY(image.colorCount() <= 16);
}

// The window system is handed the very pictures of the resources, in the order it always got
// them: the 32-pixel one first, then from the smallest up.
void TestLightStart::programIconIsThePictures_data() {
    QTest::addColumn<int>("size");
    for (const int size : programIconSizes())
        QTest::addRow("%d", size) << size;
}

void TestLightStart::programIconIsThePictures() {
    QFETCH(int, size);
    const QIcon icon = programIcon();
    QList<QSize> order{QSize(32, 32)};
    for (const int s : {16, 22, 24, 48, 64, 128, 256})
        order.append(QSize(s, s));
    QCOMPARE(icon.availableSizes(), order);
    const QString resource = size == 32 ? QStringLiteral(":/icon/tarvu.png")
                                        : QStringLiteral(":/icon/tarvu-%1.png").arg(size);
    const QImage expected = QImage(resource).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.actualSize(QSize(size, size)), QSize(size, size));
    // What the X11 window gets: every picture converted to 32-bit ARGB.
    QCOMPARE(icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32),
             expected);
    // As an icon is painted into a widget.
    QImage painted(size, size, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    {
        QPainter p(&painted);
        icon.paint(&p, painted.rect());
    }
    QCOMPARE(painted.convertToFormat(QImage::Format_ARGB32), expected);
    const QPixmap greyed = icon.pixmap(QSize(size, size), QIcon::Disabled);
    QCOMPARE(greyed.size(), QSize(size, size));
    QVERIFY(greyed.toImage() != icon.pixmap(QSize(size, size)).toImage());
}

// A size between two pictures is the next larger one scaled down; past the largest, the largest.
void TestLightStart::programIconBetweenSizes_data() {
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<int>("given");
    QTest::newRow("20 from 22") << 20 << 22 << 20;
    QTest::newRow("40 from 48") << 40 << 48 << 40;
    QTest::newRow("200 from 256") << 200 << 256 << 200;
    QTest::newRow("512: 256") << 512 << 256 << 256;
}

void TestLightStart::programIconBetweenSizes() {
    QFETCH(int, asked);
    QFETCH(int, drawn);
    QFETCH(int, given);
    const QIcon icon = programIcon();
    QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(given, given));
    const QImage picture = icon.pixmap(QSize(asked, asked)).toImage();
    QCOMPARE(picture.size(), QSize(given, given));
    const QImage expected = QImage(QStringLiteral(":/icon/tarvu-%1.png").arg(drawn))
                                .scaled(given, given, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.convertToFormat(QImage::Format_ARGB32), expected);
}

void TestLightStart::gothicFacesAreTheInstalledOnes_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("other");
    QTest::newRow("proportional") << kProportionalGothic << kFixedGothic;
    QTest::newRow("fixed") << kFixedGothic << kProportionalGothic;
}

void TestLightStart::gothicFacesAreTheInstalledOnes() {
    QFETCH(QString, face);
    QFETCH(QString, other);
    const QStringList installed = QFontDatabase::families();
    const QStringList names = QStringList{face} + QFont::substitutes(face);
    if (std::none_of(names.cbegin(), names.cend(), [&](const QString& name) {
            return installed.contains(name, Qt::CaseInsensitive);
        }))
        QSKIP("neither the face nor any of its substitutes is installed");
    const QString family = gothicFamily(face);
    QVERIFY2(installed.contains(family, Qt::CaseInsensitive), qPrintable(family));
    QVERIFY(names.contains(family));
    QVERIFY(family != gothicFamily(other));
    // The same face as the face's own name finds through the substitutes, so the same glyphs.
    QFont byName(face);
    byName.setPointSizeF(9);
    byName.setBold(true);
    QCOMPARE(QFontInfo(gothicFont(face, 9)).family(), QFontInfo(byName).family());
    QCOMPARE(QFontInfo(gothicFont(face, 9)).fixedPitch(), QFontInfo(byName).fixedPitch());
}

// English is Qt's own language: switching to it puts Qt's Japanese texts away and loads none.
void TestLightStart::qtTextsLoadedForJapaneseOnly() {
    const auto yes = [] {
        const QMessageBox box(QMessageBox::NoIcon, QStringLiteral("?"), QStringLiteral("?"),
                              QMessageBox::Yes);
        return box.button(QMessageBox::Yes)->text();
    };
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_ja.qm")))
        QSKIP("Qt's Japanese translation (qt6-translations-l10n) is not installed");
    QVERIFY(installQtTranslation(UiLanguage::Japanese));
    QVERIFY2(yes().contains(QStringLiteral("はい")), qPrintable(yes()));
    QVERIFY(installQtTranslation(UiLanguage::English));
    QCOMPARE(yes(), QStringLiteral("&Yes"));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    installFontSubstitutions();
    TestLightStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lightstart.moc"
