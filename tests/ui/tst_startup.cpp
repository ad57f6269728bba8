// SPDX-License-Identifier: MIT
// Start-up from the settings store, the End command and the close box.
#include "core/formats/recordfile.h"
#include "core/formats/textio.h"
#include "core/settings.h"
#include "support/coretest.h"
#include "support/gamefixture.h"
#include "ui/characterpicture.h"
#include "ui/fonts.h"
#include "ui/language.h"
#include "ui/platform/desktopplatform.h"
#include "ui/platform/platform.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QGuiApplication>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>

using namespace tarvu;
using tarvu::test::GameFixture;

namespace {

// Starts the game over a settings store filled in advance and checks what the start makes of the
// player name, the warning sound, the stage, the character picture and the window position. The
// store and the platform belong to the fixture and are set before f.start(), which reads them;
// afterwards the tests look at the session, the labels, the messages and the list of writes, where
// each write stands as "key=value". A second f.start() on the same fixture shows what carries over
// through the store. The End command and the close box are told apart by what they write. The
// account name and Qt's button texts are checked without starting the game.
const QString kUnregistered = QStringLiteral("未登録");
// The name used when the system gives no owner. Once stored it is kept like a name the player
// typed, while 未登録 is replaced by the owner's name at the next start.
const QString kUnknown = QStringLiteral("不明");

// Stored window positions are in 1/1440 inch, so the tests need the screen's density to turn them
// into pixels. The two axes are read separately because Qt reports a value for each. Both need the
// application object, as there is no primary screen without it.
double dpiX() {
    return QGuiApplication::primaryScreen()->logicalDotsPerInchX();
}
double dpiY() {
    return QGuiApplication::primaryScreen()->logicalDotsPerInchY();
}

// Compares pixels rather than storage: both pictures are brought to one format first, since a
// label may hold the same picture in another format than the built-in one. Pictures of different
// size are told apart before any conversion.
bool sameImage(const QImage& a, const QImage& b) {
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Presses the arrow of a move the rules refuse on the board as it stands: the warning sound.
void pressRefusedKey(const GameFixture& f) {
    const struct {
        Direction d;
        Qt::Key key;
    } arrows[] = {{Direction::Up, Qt::Key_Up},
                  {Direction::Right, Qt::Key_Right},
                  {Direction::Down, Qt::Key_Down},
                  {Direction::Left, Qt::Key_Left}};
    // The board is asked about each direction before a key is pressed, because an allowed key
    // would start a move and change the board. The first refused direction is pressed, and one
    // press is enough: the caller counts the sounds itself.
    for (const auto& a : arrows)
        if (f.session->board().decide(a.d).kind == MoveKind::Refused) {
            f.key(a.key);
            QVERIFY(!f.moving());
            return;
        }
    // This ends the helper alone; the calling test runs on, already marked as failed.
    QFAIL("every move is allowed at the start");
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the first test, so the substitutions are in place before a
    // window is built.
    void initTestCase() { installFontSubstitutions(); }
    void firstStartWithEmptyStore();
    void playerName_data();
    void playerName();
    void warningSoundSwitch_data();
    void warningSoundSwitch();
    void startStage_data();
    void startStage();
    void characterPicture_data();
    void characterPicture();
    void windowPositionRoundTripThroughEnd();
    void offScreenPositionMovedOntoPrimary_data();
    void offScreenPositionMovedOntoPrimary();
    void hugeStoredPositionLandsOnAScreen_data();
    void hugeStoredPositionLandsOnAScreen();
    void characterFileThatCannotBeRead_data();
    void characterFileThatCannotBeRead();
    void unusableSettingsStore_data();
    void unusableSettingsStore();
    void closeBoxStoresNothing();
    void ownerFromPasswdComment_data();
    void ownerFromPasswdComment();
    void qtButtonsInJapanese();
};

void TestStartup::firstStartWithEmptyStore() {
    GameFixture f;
    f.copyShippedStages();
    f.platform.owner = QStringLiteral("山田太郎");
    MainWindow& w = f.start();
    // Only the owner's name is written; the other keys wait for the settings dialog's OK and
    // for the first End command.
    QCOMPARE(f.store.writes, std::vector<QString>{QStringLiteral("Option/PlayerName=山田太郎")});
    QCOMPARE(f.session->playerName(), QStringLiteral("山田太郎"));
    QVERIFY(!f.session->warningSoundOff());
    QCOMPARE(f.session->stage(), 1);
    // With no stored position the window stands at the screen's origin.
    QCOMPARE(w.pos(), QPoint(0, 0));
    QVERIFY(sameImage(test::shown(f.label("character")), builtInCharacter().toImage()));
    QVERIFY(f.platform.messages.empty());
    f.key(Qt::Key_Right); // the animation timer was on: a move can start
    QVERIFY(f.moving());
    // The key has started the move, but no tick has been driven yet, so none of it is shown.
    QCOMPARE(f.ticksShown(), 0);

    // The next start finds the name and writes nothing.
    f.store.writes.clear();
    // The store keeps its values between the two starts. Clearing the list of writes first leaves
    // just those of the second start to be looked at.
    f.start();
    QVERIFY(f.store.writes.empty());
}

void TestStartup::playerName_data() {
    // Tells an absent key from one stored with an empty text. An absent name is filled in from the
    // owner, while a stored empty one is the player's name and stays. Where this is false, the
    // value column is not used.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("written");
    QTest::newRow("absent") << false << QString() << QStringLiteral("Taro")
                            << QStringLiteral("Taro") << true;
    QTest::newRow("未登録 replaced")
        << true << kUnregistered << QStringLiteral("Taro") << QStringLiteral("Taro") << true;
    // The placeholder is written to the store like a real name, so a later start finds it there
    // and leaves it alone, as the next row shows.
    QTest::newRow("no owner gives 不明") << false << QString() << kUnknown << kUnknown << true;
    QTest::newRow("不明 kept") << true << kUnknown << QStringLiteral("Taro") << kUnknown << false;
    QTest::newRow("empty kept") << true << QString() << QStringLiteral("Taro") << QString()
                                << false;
    QTest::newRow("blanks kept") << true << QStringLiteral(" 花子 ") << QStringLiteral("Taro")
                                 << QStringLiteral(" 花子 ") << false;
    // The comparison takes the whole text: one blank after 未登録 already makes it a name to keep.
    QTest::newRow("near 未登録 kept") << true << QStringLiteral("未登録 ") << QStringLiteral("Taro")
                                      << QStringLiteral("未登録 ") << false;
}

void TestStartup::playerName() {
    QFETCH(bool, stored);
    QFETCH(QString, value);
    QFETCH(QString, owner);
    QFETCH(QString, expected);
    QFETCH(bool, written);
    GameFixture f;
    f.copyShippedStages();
    if (stored)
        f.store.values.insert(QStringLiteral("Option/PlayerName"), value);
    f.platform.owner = owner;
    f.start();
    QCOMPARE(f.session->playerName(), expected);
    // The whole list of writes is compared, so a start that writes the name twice, or writes
    // another setting as well, fails here too.
    const std::vector<QString> writes =
        written ? std::vector<QString>{QStringLiteral("Option/PlayerName=") + expected}
                : std::vector<QString>{};
    QCOMPARE(f.store.writes, writes);
}

void TestStartup::warningSoundSwitch_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("number"); // the number the store's text holds; any but 0 is off
    QTest::newRow("0") << QStringLiteral("0") << 0;
    QTest::newRow("1") << QStringLiteral("1") << 1;
    QTest::newRow("blank before") << QStringLiteral(" 1") << 1;
    QTest::newRow("text after") << QStringLiteral("1x") << 1;
    QTest::newRow("no number") << QStringLiteral("off") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("rounded up") << QStringLiteral("0.6") << 1;
    // The number is rounded before it is compared with 0, so 0.5 becomes 0 and the sound stays on,
    // while 0.6 in the row above becomes 1 and turns it off.
    QTest::newRow("half to even") << QStringLiteral("0.5") << 0;
    // A number too large for an int ends at the int maximum, which is not 0, so the sound is off.
    QTest::newRow("huge") << QStringLiteral("1e300") << std::numeric_limits<int>::max();
}

void TestStartup::warningSoundSwitch() {
    QFETCH(QString, stored);
    QFETCH(int, number);
    GameFixture f;
    f.copyShippedStages();
    f.store.values.insert(QStringLiteral("Option/BeepSw"), stored);
    f.start();
    // Reads the setting back as text and takes the number at its beginning: "1x" gives 1 and "off"
    // gives 0.
    QCOMPARE(roundToInt(leadingNumber(f.session->settings().text(Setting::WarningSoundOff))),
             number);
    QCOMPARE(f.session->warningSoundOff(), number != 0);
    pressRefusedKey(f);
    // One refused key gives one sound, or none with the switch set. Any sound made during the
    // start would show up in this count as well.
    QCOMPARE(f.platform.soundsPlayed.size(), std::size_t(number == 0 ? 1 : 0));
}

// The expected stage is the lowest one without a record, or stage 1 when there is no such stage.
// Records for 1 to 4 give 5; records for all 100 except 37 give 37, although 37 is far below the
// last record.
void TestStartup::startStage_data() {
    QTest::addColumn<int>("recordsUpTo"); // -1: no record file
    QTest::addColumn<int>("skip");        // a stage left without a record, 0 for none
    QTest::addColumn<bool>("resumeFlag"); // set, but no saved position to resume
    QTest::addColumn<int>("stage");
    QTest::newRow("no record file") << -1 << 0 << false << 1;
    QTest::newRow("stages 1 to 4") << 4 << 0 << false << 5;
    QTest::newRow("all but 100") << 100 << 100 << false << 100;
    QTest::newRow("all 100") << 100 << 0 << false << 1;
    QTest::newRow("lowest gap wins") << 100 << 37 << false << 37;
    QTest::newRow("resume flag without saved file") << 4 << 0 << true << 5;
}

void TestStartup::startStage() {
    QFETCH(int, recordsUpTo);
    QFETCH(int, skip);
    QFETCH(bool, resumeFlag);
    QFETCH(int, stage);
    GameFixture f;
    f.copyShippedStages();
    // With -1 no file is written at all, which is a different case from a file holding an empty
    // table.
    if (recordsUpTo >= 0) {
        RecordTable t;
        // The skipped stage keeps the table's default entry, which counts as no record. The move
        // counts are n + 10, so stages 1 to 4 get 11 to 14.
        for (int n = 1; n <= recordsUpTo; ++n)
            if (n != skip)
                t[n] = {QStringLiteral("2026/01/02"), QStringLiteral("10:00:00"),
                        std::int16_t(n + 10), QStringLiteral("A")};
        QVERIFY(saveRecordFile(f.folder().recordFile(), t).ok());
    }
    // The flag announces a saved position, but the folder has none. The start then shows one
    // message and chooses the stage from the records as usual, here 5.
    if (resumeFlag)
        f.store.values.insert(QStringLiteral("Panic/taihenda"), QStringLiteral("1"));
    f.start();
    QCOMPARE(f.session->stage(), stage);
    QCOMPARE(f.label("stageNumber")->text(), QStringLiteral(" %1").arg(stage));
    QVERIFY(f.session->board().hasBoard()); // the window never stays without a board
    QCOMPARE(f.platform.messages.size(), std::size_t(resumeFlag ? 1 : 0));
}

void TestStartup::characterPicture_data() {
    QTest::addColumn<QString>("file"); // "" for none; "gone", "text", or a picture size "WxH"
    QTest::addColumn<bool>("builtIn");
    QTest::addColumn<QSize>("size");
    // True where the start empties the setting. That happens when the path leads to no file,
    // either because it is gone or because it is a folder. A file that exists but holds no picture
    // keeps its setting, and the built-in picture is shown for this run.
    QTest::addColumn<bool>("cleared");
    QTest::newRow("empty setting") << QString() << true << QSize(32, 32) << false;
    QTest::newRow("icon file") << QStringLiteral("32x32.ico") << false << QSize(32, 32) << false;
    // A picture smaller than 32 by 32 is shown at its own size and is not enlarged.
    QTest::newRow("small png") << QStringLiteral("20x24.png") << false << QSize(20, 24) << false;
    // The longer side is brought down to 32 and the proportions are kept: 64x40 is halved to
    // 32x20.
    QTest::newRow("large picture scaled")
        << QStringLiteral("64x40.png") << false << QSize(32, 20) << false;
    // Here the height decides: 30 * 32 / 90 is 10.67, and the fraction is dropped, so the width is
    // 10.
    QTest::newRow("tall picture scaled")
        << QStringLiteral("30x90.bmp") << false << QSize(10, 32) << false;
    QTest::newRow("file gone") << QStringLiteral("gone") << true << QSize(32, 32) << true;
    QTest::newRow("not a picture") << QStringLiteral("text") << true << QSize(32, 32) << false;
    QTest::newRow("a folder") << QStringLiteral("folder") << true << QSize(32, 32) << true;
}

void TestStartup::characterPicture() {
    QFETCH(QString, file);
    QFETCH(bool, builtIn);
    QFETCH(QSize, size);
    QFETCH(bool, cleared);
    GameFixture f;
    f.copyShippedStages();
    const QColor red(200, 0, 0);
    QString path;
    if (file == QStringLiteral("gone")) {
        path = f.path(QStringLiteral("deleted.ico"));
    } else if (file == QStringLiteral("text")) {
        path = f.path(QStringLiteral("notes.ico"));
        // The file object ends with this block, which closes it and puts the text on disk before
        // the game starts and reads it.
        QFile t(path);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("no picture here\r\n");
    } else if (file == QStringLiteral("folder")) {
        path = f.path(QStringLiteral("pictures"));
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("pictures")));
    } else if (!file.isEmpty()) {
        // The row's text holds both the size and the file type: "20x24.png" gives 20 and 24, and
        // the part after the dot makes the name chara.png.
        const QStringList wh = file.section(u'.', 0, 0).split(u'x');
        path = test::writePicture(f.path(QStringLiteral("chara.") + file.section(u'.', 1)),
                                  QSize(wh[0].toInt(), wh[1].toInt()), red);
        QVERIFY(!path.isEmpty());
    }
    f.store.values.insert(QStringLiteral("Option/Character"), path);
    f.start();
    const QImage img = test::shown(f.label("character"));
    QCOMPARE(img.size(), size);
    // For a picture from a file the middle pixel is enough: the picture was written in one colour,
    // so the middle has that colour after scaling too.
    if (builtIn)
        QVERIFY(sameImage(img, builtInCharacter().toImage()));
    else
        QCOMPARE(QColor(img.pixel(size.width() / 2, size.height() / 2)), red);
    QVERIFY(f.platform.messages.empty());
    const std::vector<QString> writes =
        cleared ? std::vector<QString>{QStringLiteral("Option/Character=")}
                : std::vector<QString>{};
    // The player name was stored beforehand, so only a clearing is written.
    std::vector<QString> characterWrites;
    // Picks out the writes to this one key, so that writes to other settings do not enter the
    // comparison.
    for (const QString& s : f.store.writes)
        if (s.startsWith(QStringLiteral("Option/Character")))
            characterWrites.push_back(s);
    QCOMPARE(characterWrites, writes);
    QCOMPARE(f.store.values.value(QStringLiteral("Option/Character")), cleared ? QString() : path);
}

void TestStartup::windowPositionRoundTripThroughEnd() {
    GameFixture f;
    f.copyShippedStages();
    // 1/1440 inch: 15 units a pixel at 96 dots per inch.
    f.store.values.insert(QStringLiteral("WindowPos/Top"),
                          QString::number(qRound(100 * 1440.0 / dpiY())));
    f.store.values.insert(QStringLiteral("WindowPos/Left"),
                          QString::number(qRound(200 * 1440.0 / dpiX())));
    MainWindow& w = f.start();
    w.show();
    // The stored place is that of the window's frame, not of the area inside it. Top is the y and
    // Left the x, hence (200, 100) from Top 100 and Left 200.
    QCOMPARE(w.frameGeometry().topLeft(), QPoint(200, 100));

    w.move(123, 45);
    // Emptied after the start, so that the list holds nothing but what the End command writes.
    f.store.writes.clear();
    f.trigger("end");
    QCOMPARE(f.platform.soundsStopped, 1);
    QCOMPARE(f.platform.endCalls, 1);
    // The order counts as well: Top is written before Left. At 96 dots per inch the values are 45
    // * 15 = 675 and 123 * 15 = 1845.
    const std::vector<QString> writes{
        QStringLiteral("WindowPos/Top=%1").arg(qRound(45 * 1440.0 / dpiY())),
        QStringLiteral("WindowPos/Left=%1").arg(qRound(123 * 1440.0 / dpiX()))};
    QCOMPARE(f.store.writes, writes);
    // A fixed number checks the unit itself, since the expected texts above are worked out with
    // the test's own formula. It holds at 96 dots per inch only, so other screens leave it out.
    if (qFuzzyCompare(dpiX(), 96.0) && qFuzzyCompare(dpiY(), 96.0))
        QCOMPARE(f.store.writes.front(), QStringLiteral("WindowPos/Top=675"));

    // The next start stands where End left the window.
    MainWindow& again = f.start();
    again.show();
    QCOMPARE(again.frameGeometry().topLeft(), QPoint(123, 45));
}

void TestStartup::offScreenPositionMovedOntoPrimary_data() {
    QTest::addColumn<QPoint>("stored"); // pixels
    QTest::addColumn<bool>("kept");
    // The rows are built from the screen the test runs on, so they fit any resolution. The full
    // geometry serves to get outside the screen; the available one, without the space taken by
    // task bars, is where the window has to land.
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("inside the free area") << QPoint(a.x() + 40, a.y() + 30) << true;
    // Partly off the screen is moved in (tst_mainwindow's frameOntoAScreen has the cases); off
    // every screen goes to the primary screen's corner.
    QTest::newRow("far left") << QPoint(-5000, 10) << false;
    QTest::newRow("far right") << QPoint(s.right() + 10, 10) << false;
    QTest::newRow("below") << QPoint(20, s.bottom() + 50) << false;
    QTest::newRow("above") << QPoint(20, -400) << false;
}

void TestStartup::offScreenPositionMovedOntoPrimary() {
    QFETCH(QPoint, stored);
    QFETCH(bool, kept);
    GameFixture f;
    f.copyShippedStages();
    // The column is in pixels and the store in 1/1440 inch, so each coordinate is converted with
    // the density of its own axis.
    f.store.values.insert(QStringLiteral("WindowPos/Top"), pixelsToTwipsText(stored.y(), dpiY()));
    f.store.values.insert(QStringLiteral("WindowPos/Left"), pixelsToTwipsText(stored.x(), dpiX()));
    MainWindow& w = f.start();
    const QPoint expected =
        kept ? stored : QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    QCOMPARE(w.pos(), expected);
    // Nothing is written for the move; the next End stores where the window then stands.
    for (const QString& s : f.store.writes)
        QVERIFY2(!s.startsWith(QStringLiteral("WindowPos")), qPrintable(s));
}

// A stored position far off every screen (a hand-edited or damaged settings file) still puts the
// window onto the primary screen, with no overflow on the way (the sanitizer build would say).
void TestStartup::hugeStoredPositionLandsOnAScreen_data() {
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::newRow("past the int range")
        << QStringLiteral("99999999999999") << QStringLiteral("99999999999999");
    // The two signs differ, so the upper and the lower end of the range are both met in one start.
    QTest::newRow("huge exponent") << QStringLiteral("1e300") << QStringLiteral("-1e300");
    // At 96 dots per inch this is 2147483647 * 15, exactly the largest int in pixels. The
    // conversion still fits, but adding the window's width or height to it would overflow.
    QTest::newRow("at the int limit")
        << QStringLiteral("32212254705") << QStringLiteral("32212254705");
}

void TestStartup::hugeStoredPositionLandsOnAScreen() {
    QFETCH(QString, top);
    QFETCH(QString, left);
    GameFixture f;
    f.copyShippedStages();
    f.store.values.insert(QStringLiteral("WindowPos/Top"), top);
    f.store.values.insert(QStringLiteral("WindowPos/Left"), left);
    MainWindow& w = f.start();
    // Such a position gets the same treatment as any other off every screen: the corner of the
    // primary screen's free area.
    QCOMPARE(w.pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
}

// A settings file that cannot be used (not a regular file, too large): one box at start-up names
// it, the game starts with the defaults; a store whose writes fail is said once as well.
void TestStartup::unusableSettingsStore_data() {
    QTest::addColumn<bool>("openProblem");
    QTest::newRow("file unusable") << true;
    QTest::newRow("writes fail") << false;
}

void TestStartup::unusableSettingsStore() {
    QFETCH(bool, openProblem);
    GameFixture f;
    f.copyShippedStages();
    // With a problem text the store counts as unusable from the beginning. Without one, the
    // trouble shows only when a write fails.
    if (openProblem)
        f.store.problem = QStringLiteral("通常のファイルではありません");
    f.store.writable = false;
    // A missing character file makes the start clear this setting, so at least one write is tried
    // and fails. The box about the store must still come only once.
    f.store.values.insert(QStringLiteral("Option/Character"), f.path(QStringLiteral("gone.ico")));
    // Asks for a saved position that does not exist. Its message has to follow the one about the
    // store, which shows that the start goes on after the first box.
    f.store.values.insert(QStringLiteral("Panic/taihenda"), QStringLiteral("1"));
    f.start();
    QCOMPARE(f.platform.messages.size(), std::size_t(2)); // the store, then no saved position
    QCOMPARE(f.platform.messages[0].title, QStringLiteral("エラー"));
    QVERIFY2(f.platform.messages[0].text.contains(f.store.location()),
             qPrintable(f.platform.messages[0].text));
    // The reason is named only where the store could not be used at all; when just the writes
    // fail, the box still gives the store's location.
    QCOMPARE(f.platform.messages[0].text.contains(QStringLiteral("通常のファイルではありません")),
             openProblem);
    QCOMPARE(f.platform.messages[1].text, QStringLiteral("記録されたことがありません"));
}

// A character file that is there but is no regular file, or far too large for an icon, is not read
// (a pipe would block the start for good): the built-in picture, and a box that names the file.
// The setting stays for the player to mend.
void TestStartup::characterFileThatCannotBeRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("too large") << QStringLiteral("large") << QStringLiteral("大きすぎます");
#ifdef Q_OS_UNIX
    QTest::newRow("a pipe") << QStringLiteral("pipe")
                            << QStringLiteral("通常のファイルではありません");
    QTest::newRow("a link to a device")
        << QStringLiteral("device") << QStringLiteral("通常のファイルではありません");
#endif
}

void TestStartup::characterFileThatCannotBeRead() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    GameFixture f;
    f.copyShippedStages();
    const QString path = f.path(QStringLiteral("chara.ico"));
    if (kind == u"large") {
        // A valid picture is written first and then grown to one byte past the limit, so it is the
        // size and not the content that gets it refused. Opening for reading and writing keeps the
        // picture, where opening for writing alone would empty the file.
        QVERIFY(!test::writePicture(path, {32, 32}, Qt::red).isEmpty());
        QFile big(path);
        QVERIFY(big.open(QIODevice::ReadWrite) && big.resize(kPictureFileLimit + 1));
    } else if (kind == u"pipe") {
#ifdef Q_OS_UNIX
        // Nothing opens the writing end of this pipe, so a start that opened it for reading in the
        // usual way would hang the test rather than fail it.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    } else {
        // A device of the test's own in its folder, never the system's.
        if (!coretest::canMakeDeviceNodes())
            QSKIP("the device is one of the test's own, which only root can make");
        QVERIFY(coretest::makeDeviceNode(f.path(QStringLiteral("zero")), 5));
        // The setting names the link, so the kind of file has to be judged by what the link leads
        // to. The box still names the link, chara.ico, as that is what the player chose.
        QVERIFY(QFile::link(f.path(QStringLiteral("zero")), path));
    }
    f.store.values.insert(QStringLiteral("Option/Character"), path);
    f.start();
    QVERIFY(sameImage(test::shown(f.label("character")), builtInCharacter().toImage()));
    // Unlike a missing file, which is dropped without a word, this one is reported, and exactly
    // once.
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(f.platform.messages[0].title, QStringLiteral("エラー"));
    QVERIFY2(f.platform.messages[0].text.contains(QStringLiteral("chara.ico")) &&
                 f.platform.messages[0].text.contains(why),
             qPrintable(f.platform.messages[0].text));
    QCOMPARE(f.store.values.value(QStringLiteral("Option/Character")), path);
}

void TestStartup::closeBoxStoresNothing() {
    GameFixture f;
    f.copyShippedStages();
    MainWindow& w = f.start();
    w.show();
    w.move(70, 80);
    f.store.writes.clear();
    // close() returns true when the window accepts being closed, so nothing such as a question to
    // the player may hold it back.
    QVERIFY(w.close());
    QVERIFY(!w.isVisible());
    QVERIFY(f.store.writes.empty());
    // The close box does not pass through the End command, which is what stores the position.
    QCOMPARE(f.platform.endCalls, 0);
    // The next start opens at the last End's place (here: never ended, the default).
    MainWindow& again = f.start();
    // The move to (70, 80) is lost: with nothing stored, the window opens at the default place
    // again.
    QCOMPARE(again.pos(), QPoint(0, 0));
}

void TestStartup::ownerFromPasswdComment_data() {
    // The account's comment field and login name; a null text is a field the system left out.
    QTest::addColumn<QByteArray>("gecos");
    QTest::addColumn<QByteArray>("login");
    QTest::addColumn<QString>("owner");
    // A default QByteArray is null, while QByteArray("") is empty but not null. The rows need
    // both, for a field that is left out and a field that is there without text.
    const QByteArray none;
    QTest::newRow("full name only")
        << QByteArray("Taro Yamada") << QByteArray("taro") << QStringLiteral("Taro Yamada");
    // The full name is the part before the first comma; room and telephone numbers after it are
    // dropped.
    QTest::newRow("with room and phones") << QByteArray("Taro Yamada,Room 3,555,,")
                                          << QByteArray("taro") << QStringLiteral("Taro Yamada");
    QTest::newRow("japanese") << QByteArray("山田太郎,,") << QByteArray("taro")
                              << QStringLiteral("山田太郎");
    QTest::newRow("useradd -m: empty, the login name")
        << QByteArray("") << QByteArray("alice") << QStringLiteral("alice");
    QTest::newRow("empty first part")
        << QByteArray(",Room 3") << QByteArray("alice") << QStringLiteral("alice");
    // A name made of blanks counts as none, so the login name takes its place, just as it does for
    // an empty first part.
    QTest::newRow("blank full name")
        << QByteArray("  ,,") << QByteArray("alice") << QStringLiteral("alice");
    QTest::newRow("no comment") << none << QByteArray("alice") << QStringLiteral("alice");
    QTest::newRow("neither") << QByteArray("") << QByteArray("") << kUnknown;
    QTest::newRow("no account") << none << none << kUnknown;
}

void TestStartup::ownerFromPasswdComment() {
#ifdef Q_OS_WIN
    QSKIP("the passwd comment is Linux's: Windows names the registered owner instead");
#endif
    QFETCH(QByteArray, gecos);
    QFETCH(QByteArray, login);
    QFETCH(QString, owner);
    // constData() of a null QByteArray points to an empty text and is not a null pointer, so the
    // null has to be passed on by hand. Otherwise the rows for missing fields would repeat those
    // for empty ones.
    QCOMPARE(ownerNameFromAccount(gecos.isNull() ? nullptr : gecos.constData(),
                                  login.isNull() ? nullptr : login.constData()),
             owner);
}

void TestStartup::qtButtonsInJapanese() {
    const QString qm =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
    if (!QFileInfo::exists(qm))
        QSKIP("Qt's Japanese translation (qt6-translations-l10n) is not installed");
    // The translation has to be installed before the box is built, because the standard buttons
    // get their texts at that time. Nothing here removes it again; this slot is declared last, and
    // Qt Test runs the slots in order, so no other test follows it.
    QVERIFY(installQtTranslation(UiLanguage::Japanese));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("確　認"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Looks for the word inside the text, since a translated button may carry a shortcut letter
    // after it.
    QVERIFY2(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("はい")),
             qPrintable(box.button(QMessageBox::Yes)->text()));
    QVERIFY(box.button(QMessageBox::No)->text().contains(QStringLiteral("いいえ")));
    QVERIFY(box.button(QMessageBox::Cancel)->text().contains(QStringLiteral("キャンセル")));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
