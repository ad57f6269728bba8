// SPDX-License-Identifier: MIT
// Pictures decoded within bounds. A picture bomb (an icon file whose 65,535 directory entries all
// point at one 5500 x 5500 PNG, made here) chosen as the character: start-up shows the window at
// once with the built-in character and a box naming the file, and the settings dialog opens and
// lets the player choose the built-in character again. Of an honest icon file the image for the
// cell is picked from the directory; a picture past the size limit is refused the same way.
#include "support/gamefixture.h"
#include "ui/characterpicture.h"
#include "ui/dialogs/settingsdialog.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QtEndian>

using namespace tarvu;
using namespace tarvu::test;
using namespace Qt::StringLiterals;

namespace {

QByteArray png(const QSize& size, const QColor& colour) {
    QImage img(size, QImage::Format_Indexed8);
    img.setColorTable({colour.rgba()});
    img.fill(0);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

bool sameImage(const QImage& a, const QImage& b) {
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

void putLe(QByteArray& out, quint32 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((v >> (8 * i)) & 0xff);
}

// An icon file whose entries point at the given PNG images; `repeat` entries for each.
QByteArray iconFile(const QList<QByteArray>& images, int repeat = 1) {
    const int entries = int(images.size()) * repeat;
    QByteArray out;
    putLe(out, 0, 2);
    putLe(out, 1, 2);
    putLe(out, quint32(entries), 2);
    quint32 offset = 6 + 16 * quint32(entries);
    QList<quint32> offsets;
    for (const QByteArray& img : images) {
        offsets << offset;
        offset += quint32(img.size());
    }
    for (int r = 0; r < repeat; ++r)
        for (qsizetype i = 0; i < images.size(); ++i) {
            const QByteArray& img = images[i];
            const int w = int(qFromBigEndian<quint32>(img.constData() + 16));
            const int h = int(qFromBigEndian<quint32>(img.constData() + 20));
            out += char(w >= 256 ? 0 : w);
            out += char(h >= 256 ? 0 : h);
            putLe(out, 0, 2);
            putLe(out, 1, 2);
            putLe(out, 32, 2);
            putLe(out, quint32(img.size()), 4);
            putLe(out, offsets[i], 4);
        }
    for (const QByteArray& img : images)
        out += img;
    return out;
}

} // namespace

class TestPictureBomb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void atStartUp_data();
    void atStartUp();
    void settingsDialogUndoesIt();

private:
    QTemporaryDir m_files;
    QString m_bomb;
};

void TestPictureBomb::initTestCase() {
    QVERIFY(m_files.isValid());
    m_bomb = m_files.filePath(u"bomb.ico"_s);
    QFile f(m_bomb);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray bomb = iconFile({png({5500, 5500}, Qt::red)}, 65535);
    QCOMPARE(f.write(bomb), bomb.size());
    qInfo("the bomb: %lld bytes", qlonglong(bomb.size()));
}

void TestPictureBomb::atStartUp_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("refused");
    QTest::newRow("picture bomb") << u"bomb"_s << true;
    QTest::newRow("a 2000 x 2000 PNG") << u"large png"_s << true;
    QTest::newRow("an icon of 16, 32 and 48 pixels") << u"icon"_s << false;
    QTest::newRow("a 64 x 64 PNG") << u"png"_s << false;
}

void TestPictureBomb::atStartUp() {
    QFETCH(QString, kind);
    QFETCH(bool, refused);
    GameFixture f;
    f.copyShippedStages();
    QString path = m_bomb;
    if (kind == u"large png") {
        path = f.path(u"large.png"_s);
        f.writeFile(u"large.png"_s, png({2000, 2000}, Qt::blue));
    } else if (kind == u"icon") {
        path = f.path(u"chara.ico"_s);
        // Only the 32-pixel image is green: it is the one the cell takes.
        f.writeFile(u"chara.ico"_s, iconFile({png({16, 16}, Qt::red), png({32, 32}, Qt::green),
                                              png({48, 48}, Qt::blue)}));
    } else if (kind == u"png") {
        path = f.path(u"chara.png"_s);
        f.writeFile(u"chara.png"_s, png({64, 64}, Qt::green));
    }
    f.store.values.insert(u"Option/Character"_s, path);
    QElapsedTimer clock;
    clock.start();
    f.start();
    qInfo("start-up with the %s: %lld ms", qPrintable(kind), qlonglong(clock.elapsed()));
    const QImage shown = test::shown(f.label("character"));
    if (refused) {
        QVERIFY(sameImage(shown, builtInCharacter().toImage()));
        QCOMPARE(f.platform.messages.size(), std::size_t(1));
        QCOMPARE(f.platform.messages[0].title, u"エラー"_s);
        QVERIFY2(f.platform.messages[0].text.contains(QFileInfo(path).fileName()) &&
                     f.platform.messages[0].text.contains(u"大きすぎ"_s),
                 qPrintable(f.platform.messages[0].text));
    } else {
        QVERIFY(f.platform.messages.empty());
        QCOMPARE(shown.size(), QSize(kCharacterPicturePx, kCharacterPicturePx));
        QCOMPARE(shown.pixelColor(16, 16), QColor(Qt::green));
    }
    // The setting stays for the player to change.
    QCOMPARE(f.store.values.value(u"Option/Character"_s), path);
}

// The dialog opens over the bomb at once, and its OK with the built-in character clears it.
void TestPictureBomb::settingsDialogUndoesIt() {
    GameFixture f;
    f.copyShippedStages();
    f.store.values.insert(u"Option/Character"_s, m_bomb);
    f.start();
    bool opened = false;
    f.platform.onModal = [&](QDialog* d) {
        opened = true;
        d->findChild<QRadioButton*>(u"builtInCharacter"_s)->click();
        d->findChild<QPushButton*>(u"ok"_s)->click();
    };
    f.trigger("settings");
    QVERIFY(opened);
    QCOMPARE(f.store.values.value(u"Option/Character"_s), QString());
    QVERIFY(sameImage(test::shown(f.label("character")), builtInCharacter().toImage()));
}

QTEST_MAIN(TestPictureBomb)
#include "tst_picturebomb.moc"
