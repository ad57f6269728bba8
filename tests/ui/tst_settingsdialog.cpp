// SPDX-License-Identifier: MIT
// The settings dialog: its opening states, the options, browse, preview, OK and Cancel.
#include "support/gamefixture.h"
#include "ui/boardview.h"
#include "ui/characterpicture.h"
#include "ui/dialogs/settingsdialog.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace tarvu;
using tarvu::test::GameFixture;

namespace {

// Fills the pictures that the tests write to disk, so a single pixel inside the shown image tells
// whether that picture or another one is on screen.
const QColor kRed(200, 0, 0);

// Searches the whole child tree for an object that matches both the name and the type T. A missing
// control, or one of another class, ends the test program through qFatal, so callers can use the
// result without a null check.
template <class T> T* part(const QWidget& d, const char* name) {
    T* w = d.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("the settings dialog has no %s", name);
    return w;
}

// The dialog's controls, by their object names.
struct Parts {
    // Looks up all the controls at once, so a renamed or missing one stops any test that builds a
    // Parts, even a test that does not touch that control. The pointers are borrowed from the
    // dialog and are valid only while it lives.
    explicit Parts(const QWidget& d)
        : playerNameLabel(part<QLabel>(d, "playerNameLabel")),
          playerName(part<QLineEdit>(d, "playerName")),
          soundOff(part<QCheckBox>(d, "warningSoundOff")),
          characterFrame(part<QGroupBox>(d, "characterFrame")),
          builtIn(part<QRadioButton>(d, "builtInCharacter")),
          fromFile(part<QRadioButton>(d, "characterFromFile")),
          fileLabel(part<QLabel>(d, "fileLabel")), file(part<QLineEdit>(d, "characterFile")),
          browse(part<QPushButton>(d, "browse")),
          previewButton(part<QPushButton>(d, "previewButton")), preview(part<QLabel>(d, "preview")),
          mergeFrame(part<QGroupBox>(d, "mergeFrame")),
          mergeOther(part<QPushButton>(d, "mergeOtherInstallation")),
          mergeMsdos(part<QPushButton>(d, "mergeMsdos")), ok(part<QPushButton>(d, "ok")),
          cancel(part<QPushButton>(d, "cancel")) {}
    QLabel* playerNameLabel;
    QLineEdit* playerName;
    QCheckBox* soundOff;
    QGroupBox* characterFrame;
    QRadioButton* builtIn;
    QRadioButton* fromFile;
    QLabel* fileLabel;
    QLineEdit* file;
    QPushButton* browse;
    QPushButton* previewButton;
    QLabel* preview;
    QGroupBox* mergeFrame;
    QPushButton* mergeOther;
    QPushButton* mergeMsdos;
    QPushButton* ok;
    QPushButton* cancel;
};

// The ground colour is how the tests tell whether the file box looks active: it is compared with
// the application's text box colour or with its button face, whatever the platform's palette
// holds.
QColor fileBoxGround(const QWidget& d) {
    return Parts(d).file->palette().color(QPalette::Base);
}
QColor systemWindowGround() {
    return QApplication::palette().color(QPalette::Base);
}
QColor systemButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

// The character as the main window shows it.
QImage characterShown(const GameFixture& f) {
    return test::shown(f.label("character"));
}

} // namespace

// Two routes lead to the dialog. open() builds it directly, for tests that look at the dialog
// alone. Setting platform.onModal and triggering the "settings" action goes through the main
// window, so the outcome also reaches the session and the store. Each test has its own
// GameFixture, whose store records writes and whose platform records message boxes. Qt Test runs
// initTestCase first, and a slot ending in _data supplies the rows for the slot of the same name.
class TestSettingsDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void layout();
    void opensWithBuiltInPicture_data();
    void opensWithBuiltInPicture();
    void opensWithIconFile();
    void optionClicks();
    void preview();
    void previewOfATooLargePicture_data();
    void previewOfATooLargePicture();
    void ok_data();
    void ok();
    void okWithAFailingStore_data();
    void okWithAFailingStore();
    void cancelAndCloseBoxChangeNothing_data();
    void cancelAndCloseBoxChangeNothing();
    void browse();
    void nameThatCannotBeStored_data();
    void nameThatCannotBeStored();
    void keysPressNoButton();
    void mergeButtonsOnlyAsk();
    void openedByTheMenu();
    void nameLengthCapped();

private:
    // Starts the main window with the player name 花子 and an optional Character setting.
    static void startWith(GameFixture& f, const QString& character = QString());
    // Starts the main window, as startWith does, and opens a fresh dialog over it.
    static std::unique_ptr<SettingsDialog> open(GameFixture& f,
                                                const QString& character = QString());
};

void TestSettingsDialog::initTestCase() {
    // Done before any dialog is built, because layout() compares the family of the button font
    // with the one the game picks.
    installFontSubstitutions();
    // Qt's palette for a text box and a button face must differ, or the colour tests say
    // nothing.
    QVERIFY(systemWindowGround() != systemButtonFace());
}

void TestSettingsDialog::startWith(GameFixture& f, const QString& character) {
    // The stages and the stored settings have to be in place before start(), since the main window
    // and the session take their opening state from them.
    f.copyShippedStages();
    f.store.values.insert(QStringLiteral("Option/PlayerName"), QStringLiteral("花子"));
    // Null and empty differ here: the default argument leaves Option/Character out of the store
    // altogether, while an empty but non-null string would be stored as a setting.
    if (!character.isNull())
        f.store.values.insert(QStringLiteral("Option/Character"), character);
    f.start();
    f.window->show();
    // Forgets whatever was written during the start, so that a later check of the writes sees only
    // what the dialog caused.
    f.store.writes.clear();
}

std::unique_ptr<SettingsDialog> TestSettingsDialog::open(GameFixture& f, const QString& character) {
    startWith(f, character);
    // The dialog has two owners, the returned pointer and its parent window. Callers declare it
    // after the fixture, so it is destroyed first and takes itself off the parent's child list. If
    // the window went first, it would delete the dialog and the pointer would then delete it
    // again.
    auto d =
        std::make_unique<SettingsDialog>(f.window->settingsInForce(), f.platform, f.window.get());
    // Shown without exec(), so control returns at once and the test can press the buttons itself.
    d->show();
    return d;
}

void TestSettingsDialog::layout() {
    GameFixture f;
    auto d = open(f);
    const Parts p(*d);
    QCOMPARE(d->windowTitle(), QStringLiteral(" 設 定"));
    QCOMPARE(d->size(), QSize(378, 279));
    // Equal minimum and maximum sizes mean that the player cannot resize the dialog.
    QCOMPARE(d->minimumSize(), d->maximumSize());
    QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Each rectangle is relative to the parent named beside it. The file box at (78, 60) inside
    // the character frame at (6, 42) therefore sits at (84, 102) in the dialog. Moving a control
    // to another parent breaks the case even if it looks the same on screen.
    const struct {
        QWidget* w;
        QRect r;
        QWidget* parent;
    } cases[] = {
        {p.playerName, {96, 12, 115, 18}, d.get()},
        {p.soundOff, {240, 12, 127, 19}, d.get()},
        {p.characterFrame, {6, 42, 367, 121}, d.get()},
        {p.builtIn, {12, 18, 259, 19}, p.characterFrame},
        {p.fromFile, {12, 36, 349, 19}, p.characterFrame},
        {p.file, {78, 60, 223, 18}, p.characterFrame},
        {p.browse, {312, 60, 43, 19}, p.characterFrame},
        {p.previewButton, {30, 90, 67, 19}, p.characterFrame},
        {p.mergeFrame, {6, 168, 367, 69}, d.get()},
        {p.mergeOther, {12, 18, 343, 19}, p.mergeFrame},
        {p.mergeMsdos, {12, 42, 343, 19}, p.mergeFrame},
        {p.ok, {186, 246, 79, 25}, d.get()},
        {p.cancel, {276, 246, 79, 25}, d.get()},
    };
    for (const auto& c : cases) {
        QCOMPARE(c.w->geometry(), c.r);
        QCOMPARE(c.w->parentWidget(), c.parent);
    }
    // The two labels are checked by position alone; no size is expected of them.
    QCOMPARE(p.playerNameLabel->pos(), QPoint(12, 15));
    QCOMPARE(p.fileLabel->pos(), QPoint(30, 63));
    QCOMPARE(p.playerNameLabel->text(), QStringLiteral("プレイヤー名："));
    QCOMPARE(p.characterFrame->title(), QStringLiteral("キャラクタの設定"));
    QCOMPARE(p.mergeFrame->title(), QStringLiteral("記録ファイルの併合"));
    QCOMPARE(p.ok->text(), QStringLiteral("O K"));
    for (QPushButton* b : {p.ok, p.cancel}) {
        QVERIFY(b->font().bold());
        QCOMPARE(b->font().pointSizeF(), 9.75);
        QCOMPARE(b->font().family(), tarvu::gothicFamily(tarvu::kProportionalGothic));
    }
    // Guards against the bold font of OK and Cancel being set on the dialog as a whole, from where
    // the name box would inherit it.
    QVERIFY(!p.playerName->font().bold());
}

void TestSettingsDialog::opensWithBuiltInPicture_data() {
    // The stored switch and the tick box run the same way: 1 means the sound is off and the box is
    // ticked.
    QTest::addColumn<int>("storedSwitch"); // Option/BeepSw
    QTest::addColumn<bool>("ticked");
    QTest::newRow("sound on") << 0 << false;
    QTest::newRow("sound off") << 1 << true;
}

void TestSettingsDialog::opensWithBuiltInPicture() {
    QFETCH(int, storedSwitch);
    QFETCH(bool, ticked);
    GameFixture f;
    // Stored before open(), which starts the game. startWith only adds other keys, so this value
    // survives until the start reads it.
    f.store.values.insert(QStringLiteral("Option/BeepSw"), QString::number(storedSwitch));
    auto d = open(f);
    const Parts p(*d);
    QCOMPARE(p.playerName->text(), QStringLiteral("花子"));
    QCOMPARE(p.soundOff->isChecked(), ticked);
    QVERIFY(p.builtIn->isChecked());
    QVERIFY(!p.fromFile->isChecked());
    QVERIFY(p.file->text().isEmpty());
    // With the built-in picture chosen, the file box only looks disabled. It takes the button
    // colour but stays enabled and editable, while the browse and preview buttons are really
    // disabled.
    QCOMPARE(fileBoxGround(*d), systemButtonFace());
    QVERIFY(p.file->isEnabled());
    QVERIFY(!p.file->isReadOnly());
    QVERIFY(!p.browse->isEnabled());
    QVERIFY(!p.previewButton->isEnabled());
    QVERIFY(p.preview->pixmap().isNull());
}

void TestSettingsDialog::opensWithIconFile() {
    GameFixture f;
    const QString icon = test::writePicture(f.path(QStringLiteral("chara.ico")), {32, 32}, kRed);
    QVERIFY(!icon.isEmpty());
    auto d = open(f, icon);
    const Parts p(*d);
    QVERIFY(p.fromFile->isChecked());
    QCOMPARE(p.file->text(), icon);
    QCOMPARE(fileBoxGround(*d), systemWindowGround());
    QVERIFY(p.browse->isEnabled());
    QVERIFY(p.previewButton->isEnabled());
    // No button has been pressed: a stored picture file is previewed as soon as the dialog opens.
    const QImage img = test::shown(p.preview);
    QCOMPARE(img.size(), QSize(32, 32));
    QCOMPARE(QColor(img.pixel(16, 16)), kRed);
    QVERIFY(f.platform.messages.empty());
}

void TestSettingsDialog::optionClicks() {
    GameFixture f;
    // At 24 x 24 this picture is small enough to be shown without scaling, which the size check
    // after the last preview relies on.
    const QString icon = test::writePicture(f.path(QStringLiteral("chara.png")), {24, 24}, kRed);
    auto d = open(f, icon);
    const Parts p(*d);
    QVERIFY(!p.preview->pixmap().isNull());

    QTest::mouseClick(p.builtIn, Qt::LeftButton); // through the signal, as the player does
    QVERIFY(p.builtIn->isChecked());
    QCOMPARE(fileBoxGround(*d), systemButtonFace());
    QVERIFY(!p.browse->isEnabled());
    QVERIFY(!p.previewButton->isEnabled());
    QVERIFY(p.preview->pixmap().isNull());
    QCOMPARE(p.file->text(), icon); // the path stays
    QVERIFY(p.file->isEnabled());

    QTest::mouseClick(p.fromFile, Qt::LeftButton);
    QCOMPARE(fileBoxGround(*d), systemWindowGround());
    QVERIFY(p.browse->isEnabled());
    QVERIFY(p.previewButton->isEnabled());
    QVERIFY(p.preview->pixmap().isNull()); // empty until the next preview
    // Choosing the file option again enables the button but does not decode the file; only this
    // press brings the picture back.
    p.previewButton->click();
    QCOMPARE(test::shown(p.preview).size(), QSize(24, 24));
    QVERIFY(f.store.writes.empty());
}

void TestSettingsDialog::preview() {
    GameFixture f;
    // Twice as large as it is shown: 48 x 64 becomes 24 x 32, both sides halved, so the
    // proportions hold and the longer side ends at 32.
    const QString big = test::writePicture(f.path(QStringLiteral("big.png")), {48, 64}, kRed);
    auto d = open(f, big);
    const Parts p(*d);
    // A large picture shows scaled down, at its own size.
    QCOMPARE(test::shown(p.preview).size(), QSize(24, 32));
    // The label itself shrinks to the scaled picture, rather than keeping a square with the
    // picture inside it.
    QCOMPARE(p.preview->size(), QSize(24, 32));

    // A good preview is on screen at this point, so the null pixmap below proves that a failed
    // preview clears the old picture.
    p.file->setText(f.path(QStringLiteral("missing.ico")));
    p.previewButton->click();
    QVERIFY(p.preview->pixmap().isNull());
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(f.platform.messages[0].text, QStringLiteral("指定のファイルは存在しません。"));
    QCOMPARE(f.platform.messages[0].title, QStringLiteral("エラー"));
    QVERIFY(!f.platform.messages[0].yesNo);
    QVERIFY(d->isVisible());
    QVERIFY(f.store.writes.empty());
}

// A picture past the decoder's bounds previews as nothing, and one box names the file and says
// why: the player is never left with an empty preview and no word.
void TestSettingsDialog::previewOfATooLargePicture_data() {
    using namespace Qt::StringLiterals;
    // The name is also the switch: an .ico ending makes the test wrap the PNG into an icon file
    // first.
    QTest::addColumn<QString>("name");
    QTest::newRow("a 2000 x 2000 PNG") << u"large.png"_s;
    QTest::newRow("an icon of a 2000 x 2000 PNG") << u"large.ico"_s;
}

void TestSettingsDialog::previewOfATooLargePicture() {
    using namespace Qt::StringLiterals;
    QFETCH(QString, name);
    GameFixture f;
    // Written for both rows. The icon row reads these bytes back as its contents, and the PNG row
    // previews the file directly.
    const QString png = test::writePicture(f.path(u"large.png"_s), {2000, 2000}, kRed);
    QVERIFY(!png.isEmpty());
    if (name.endsWith(u".ico")) {
        // One directory entry (its sizes say 256 x 256, as icon files do for anything larger)
        // holding the PNG: the picture's own header tells its real size.
        QFile in(png);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray image = in.readAll();
        // The length is passed because the data contains zero bytes; without it QByteArray would
        // stop at the first one and the file would be cut short.
        QByteArray ico("\0\0\1\0\1\0", 6);
        ico += QByteArray("\0\0\0\0\1\0\x20\0", 8);
        // Puts the lowest byte first whatever the machine's own byte order: 22 becomes the bytes
        // 22, 0, 0, 0.
        const auto le32 = [](quint32 v) {
            const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                                   char(v >> 24)};
            return QByteArray(bytes, 4);
        };
        // The second number is where the image starts in the file: 6 bytes, then 8, then these two
        // 4-byte numbers, 6 + 8 + 4 + 4 = 22. Adding a field before the image means changing it
        // too.
        ico += le32(quint32(image.size())) + le32(22) + image;
        // Closed, and so flushed to disk, at the end of this block, before the dialog is asked to
        // read the file.
        QFile out(f.path(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(ico), ico.size());
    }
    // Opens on a small picture that does preview, so that the empty preview later is the result of
    // the press and not the opening state.
    auto d = open(f, test::writePicture(f.path(u"small.png"_s), {16, 16}, kRed));
    const Parts p(*d);
    QVERIFY(!p.preview->pixmap().isNull());
    p.file->setText(f.path(name));
    p.previewButton->click();
    QVERIFY(p.preview->pixmap().isNull());
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(f.platform.messages[0].title, u"エラー"_s);
    const QString text = f.platform.messages[0].text;
    // The message has to carry the file name, the reason and the real size. The whole text is
    // printed if one of them is absent.
    QVERIFY2(text.contains(name) && text.contains(u"大きすぎ"_s) && text.contains(u"2000"_s),
             qPrintable(text));
    QVERIFY(d->isVisible());
    QVERIFY(f.store.writes.empty());
}

void TestSettingsDialog::ok_data() {
    // The first four columns are what the player sets in the dialog; usesFile is what should
    // follow. It is true only when the file option is chosen and the path leads to a readable
    // picture.
    QTest::addColumn<bool>("external");
    QTest::addColumn<QString>("file"); // "picture", "missing", "empty", "text"
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usesFile");
    QTest::newRow("external, valid path") << true << "picture" << true << "太郎" << true;
    QTest::newRow("built-in with a valid path in the box")
        << false << "picture" << false << "太郎" << false;
    // From here come three paths that cannot be used. OK still closes the dialog and takes the
    // name and the switch, but the picture falls back to the built-in one.
    QTest::newRow("external, missing file") << true << "missing" << false << "太郎" << false;
    QTest::newRow("external, empty path") << true << "empty" << true << "太郎" << false;
    QTest::newRow("external, not a picture") << true << "text" << false << "太郎" << false;
    // The name is kept to the letter: blanks are not trimmed, and the next row shows that an empty
    // name is accepted.
    QTest::newRow("name with blanks kept") << true << "picture" << false << "  太郎 " << true;
    QTest::newRow("empty name") << false << "empty" << false << "" << false;
}

void TestSettingsDialog::ok() {
    QFETCH(bool, external);
    QFETCH(QString, file);
    QFETCH(bool, tick);
    QFETCH(QString, name);
    QFETCH(bool, usesFile);
    GameFixture f;
    startWith(f);
    // Stays null for the "empty" rows, which clears the file box.
    QString path;
    if (file == "picture") {
        path = test::writePicture(f.path(QStringLiteral("chara.png")), {32, 32}, kRed);
    } else if (file == "missing") {
        path = f.path(QStringLiteral("gone.ico"));
    } else if (file == "text") {
        path = f.path(QStringLiteral("text.ico"));
        QFile t(path);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("not a picture");
    }
    // The main window shows some other picture beforehand, to see OK replace it.
    f.child<BoardView>("board")->setCharacterPicture(QPixmap(QStringLiteral(":/icon/tarvu.png")));
    bool closed = false;
    int result = -1;
    // Runs inside trigger(), while the dialog is up. What it sees is copied into locals and
    // checked afterwards, because the dialog is gone by then and a failing QCOMPARE in here would
    // leave only the lambda, not the test.
    f.platform.onModal = [&](QDialog* d) {
        const Parts p(*d);
        p.playerName->setText(name);
        p.soundOff->setChecked(tick);
        (external ? p.fromFile : p.builtIn)->click();
        p.file->setText(path);
        p.ok->click();
        closed = !d->isVisible();
        result = d->result();
    };
    f.trigger("settings");
    QVERIFY(closed);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(f.session->playerName(), name);
    QCOMPARE(f.session->warningSoundOff(), tick);
    // Stored in this order: the name, the switch, "" for the picture, then the usable path.
    std::vector<QString> writes{QStringLiteral("Option/PlayerName=") + name,
                                QStringLiteral("Option/BeepSw=") + (tick ? u'1' : u'0'),
                                QStringLiteral("Option/Character=")};
    // A usable path makes four writes, with Option/Character written twice; an unusable one stops
    // at three, with the empty value standing.
    if (usesFile)
        writes.push_back(QStringLiteral("Option/Character=") + path);
    QCOMPARE(f.store.writes, writes);
    const QImage img = characterShown(f);
    if (usesFile)
        QCOMPARE(QColor(img.pixel(16, 16)), kRed);
    else
        QCOMPARE(img, builtInCharacter().toImage().convertToFormat(QImage::Format_ARGB32));
    // Unlike the preview button, OK says nothing about a missing or unreadable picture file.
    QVERIFY(f.platform.messages.empty());

    // The next start agrees with what OK stored.
    f.start();
    QCOMPARE(f.session->playerName(), name);
    QCOMPARE(f.session->warningSoundOff(), tick);
    QCOMPARE(characterShown(f).pixel(16, 16), img.pixel(16, 16));
}

void TestSettingsDialog::okWithAFailingStore_data() {
    QTest::addColumn<bool>("external"); // the picture file is chosen; else the built-in picture
    QTest::newRow("back to the built-in picture") << false;
    QTest::newRow("a picture file") << true;
}

// A store that does not take the writes: OK still applies the settings for this run, hands every
// one of them to the store all the same (a later write may well succeed), and one box names the
// settings file.
void TestSettingsDialog::okWithAFailingStore() {
    // Also decides the starting picture, which is the opposite of the one chosen in the dialog, so
    // that OK has a visible change to make in both rows.
    QFETCH(bool, external);
    GameFixture f;
    const QString picture = test::writePicture(f.path(QStringLiteral("c.png")), {32, 32}, kRed);
    QVERIFY(!picture.isEmpty());
    startWith(f, external ? QString() : picture);
    const QImage builtIn = builtInCharacter().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(characterShown(f) == builtIn, external); // the other picture is shown beforehand
    // Turned off only after the start, so that just the writes made by OK fail.
    f.store.writable = false;
    bool closed = false;
    f.platform.onModal = [&](QDialog* d) {
        const Parts p(*d);
        p.playerName->setText(QStringLiteral("花子"));
        p.soundOff->setChecked(true);
        (external ? p.fromFile : p.builtIn)->click();
        p.file->setText(external ? picture : QString());
        p.ok->click();
        closed = !d->isVisible();
    };
    f.trigger("settings");
    QVERIFY(closed);
    QCOMPARE(f.session->playerName(), QStringLiteral("花子"));
    QVERIFY(f.session->warningSoundOff());
    // The list holds attempted writes, including the refused ones. The name is in it although it
    // did not change.
    std::vector<QString> writes{QStringLiteral("Option/PlayerName=花子"),
                                QStringLiteral("Option/BeepSw=1"),
                                QStringLiteral("Option/Character=")};
    if (external)
        writes.push_back(QStringLiteral("Option/Character=") + picture);
    QCOMPARE(f.store.writes, writes);
    if (external)
        QCOMPARE(QColor(characterShown(f).pixel(16, 16)), kRed);
    else
        QCOMPARE(characterShown(f), builtIn);
    // Three or four writes have failed by now, yet the player gets a single box for all of them.
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(f.platform.messages[0].title, QStringLiteral("エラー"));
    QVERIFY2(f.platform.messages[0].text.contains(f.store.location()),
             qPrintable(f.platform.messages[0].text));
}

void TestSettingsDialog::cancelAndCloseBoxChangeNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void TestSettingsDialog::cancelAndCloseBoxChangeNothing() {
    QFETCH(bool, closeBox);
    GameFixture f;
    startWith(f);
    // Taken before the dialog opens, as the reference for an unchanged main window.
    const QImage before = characterShown(f);
    const QString picture = test::writePicture(f.path(QStringLiteral("c.png")), {32, 32}, kRed);
    bool closed = false;
    int result = -1;
    f.platform.onModal = [&](QDialog* dlg) {
        auto* d = qobject_cast<SettingsDialog*>(dlg);
        QVERIFY(d);
        const Parts p(*d);
        p.playerName->setText(QStringLiteral("別人"));
        p.soundOff->setChecked(true);
        p.fromFile->click();
        p.file->setText(picture);
        // Previews as well, to show that the previewed picture stays inside the dialog and does
        // not reach the main window.
        p.previewButton->click();
        if (closeBox)
            QVERIFY(d->close());
        else
            p.cancel->click();
        closed = !d->isVisible();
        result = d->result();
        // choice() has to stay empty here, although each box was changed, so a caller has nothing
        // to apply.
        QVERIFY(!d->choice());
    };
    f.trigger("settings");
    QVERIFY(closed);
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(f.session->playerName(), QStringLiteral("花子"));
    QVERIFY(!f.session->warningSoundOff());
    QVERIFY(f.store.writes.empty());
    QCOMPARE(characterShown(f), before);
}

void TestSettingsDialog::browse() {
    GameFixture f;
    const QString first = test::writePicture(f.path(QStringLiteral("first.ico")), {32, 32}, kRed);
    auto d = open(f, first);
    const Parts p(*d);
    // This file is not created: browsing puts the chosen path into the box without asking whether
    // it exists.
    const QString chosen = f.path(QStringLiteral("chosen.ico"));
    // The answers are used in order, one for each browse; nullopt plays a file dialog that was
    // cancelled.
    f.platform.fileAnswers = {chosen, std::nullopt};

    p.browse->click();
    QCOMPARE(p.file->text(), chosen);
    QCOMPARE(f.platform.fileDialogTitles.back(),
             QStringLiteral(" キャラクタとして使うアイコンファイルの参照"));
    QCOMPARE(f.platform.fileDialogFilters.back(), QStringLiteral("アイコン (*.ico)"));

    // A cancelled browse leaves the box as it was (also at the first browse of an opening).
    p.browse->click();
    QCOMPARE(p.file->text(), chosen);
    // Built from the settings in force, so its box shows the first path. The path chosen in the
    // other dialog was not applied, since OK was not pressed there.
    SettingsDialog again(f.window->settingsInForce(), f.platform, f.window.get());
    const Parts q(again);
    q.browse->click();
    QCOMPARE(q.file->text(), first);
    QVERIFY(f.store.writes.empty());
}

void TestSettingsDialog::nameThatCannotBeStored_data() {
    // One bad character is enough to refuse a name, in the middle or, as in the last row, at the
    // very end.
    QTest::addColumn<QString>("name");
    QTest::newRow("double quote") << QStringLiteral("太\"郎");
    QTest::newRow("line feed") << QStringLiteral("太\n郎");
    QTest::newRow("carriage return") << QStringLiteral("太郎\r");
}

void TestSettingsDialog::nameThatCannotBeStored() {
    QFETCH(QString, name);
    GameFixture f;
    startWith(f);
    // These locals start with values that the checks below reject, so the test also fails if the
    // dialog does not open and the lambda does not run.
    bool stayedOpen = false;
    std::vector<test::ScriptedPlatform::Message> refusal;
    std::vector<QString> writesAfterRefusal{QStringLiteral("none yet")};
    QString nameAfterRefusal;
    bool soundOffAfterRefusal = true;
    bool closed = false;
    f.platform.onModal = [&](QDialog* d) {
        const Parts p(*d);
        p.playerName->setText(name);
        p.soundOff->setChecked(true);
        p.ok->click();
        stayedOpen = d->isVisible(); // the player can mend the name
        // Copied now, because the second OK adds writes and changes the session.
        refusal = f.platform.messages;
        writesAfterRefusal = f.store.writes;
        nameAfterRefusal = f.session->playerName();
        soundOffAfterRefusal = f.session->warningSoundOff();

        // The same dialog accepts a mended name, so a refusal leaves it fully usable.
        p.playerName->setText(QStringLiteral("太郎"));
        p.ok->click();
        closed = !d->isVisible();
    };
    f.trigger("settings");
    QVERIFY(stayedOpen);
    QCOMPARE(refusal.size(), std::size_t(1));
    QCOMPARE(refusal[0].title, QStringLiteral("エラー"));
    QVERIFY(refusal[0].text.contains(u'"'));
    QVERIFY(refusal[0].text.contains(QStringLiteral("改行")));
    QVERIFY(writesAfterRefusal.empty());
    QCOMPARE(nameAfterRefusal, QStringLiteral("花子"));
    // The box was ticked before the refused OK, so this shows that a bad name holds back the other
    // settings too, not just itself.
    QVERIFY(!soundOffAfterRefusal);

    QVERIFY(closed);
    QCOMPARE(f.session->playerName(), QStringLiteral("太郎"));
}

void TestSettingsDialog::keysPressNoButton() {
    GameFixture f;
    auto d = open(f);
    const Parts p(*d);
    // Key presses depend on where the focus is, so the window is activated before the name box
    // takes it.
    d->activateWindow();
    p.playerName->setFocus();
    p.playerName->setText(QStringLiteral("太郎"));
    // In an ordinary QDialog, Return in a text box can press the default button and Escape rejects
    // the dialog. Here neither may close it, whether the key goes to the box or to the dialog
    // itself.
    QTest::keyClick(p.playerName, Qt::Key_Return);
    QTest::keyClick(p.playerName, Qt::Key_Escape);
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QVERIFY(d->isVisible());
    QVERIFY(!d->choice());
    QVERIFY(f.store.writes.empty());
    // Enter on the focused button presses that button.
    p.cancel->setFocus();
    QTest::keyClick(p.cancel, Qt::Key_Return);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(f.store.writes.empty());
}

// The dialog alone merges nothing: a merge button asks for the folder and hands the answer on,
// and the records, the store and the boxes stay as they were.
void TestSettingsDialog::mergeButtonsOnlyAsk() {
    GameFixture f;
    auto d = open(f);
    const Parts p(*d);
    // A copy of the records, compared after the clicks to show that asking for a folder merges
    // nothing.
    const RecordTable before = f.session->records();
    QSignalSpy asked(d.get(), &SettingsDialog::mergeAsked);
    // One answer for each press, in the order of the clicks below: the fixture's folder for the
    // other installation, then a drive root for MS-DOS.
    f.platform.inputAnswers = {f.dir.path(), QStringLiteral("B:\\")};
    p.mergeOther->click();
    p.mergeMsdos->click();
    QCOMPARE(asked.count(), 2);
    QCOMPARE(asked[0][0].toString(), f.dir.path());
    QCOMPARE(asked[0][1].value<MergeSource>(), MergeSource::OtherInstallation);
    QCOMPARE(asked[1][0].toString(), QStringLiteral("B:\\"));
    QCOMPARE(asked[1][1].value<MergeSource>(), MergeSource::MsDos);
    QCOMPARE(f.platform.inputPrompts.size(), std::size_t(2));
    QVERIFY(d->isVisible());
    QVERIFY(f.session->records() == before);
    QVERIFY(f.store.writes.empty());
    QVERIFY(f.platform.messages.empty());
}

void TestSettingsDialog::openedByTheMenu() {
    // Does not use startWith, so no player name is stored and the dialog has to show the
    // platform's owner name instead.
    GameFixture f;
    f.copyShippedStages();
    MainWindow& w = f.start();
    w.show();
    // Moves the window off its default place, so that a dialog centred on the window can be told
    // from one placed by default.
    w.move(150, 120);
    QPoint expected;
    QString shownName;
    f.platform.onModal = [&](QDialog* dlg) {
        auto* d = qobject_cast<SettingsDialog*>(dlg);
        QVERIFY(d);
        QVERIFY(d->isModal());
        const QRect m = w.frameGeometry();
        const QSize s = d->frameGeometry().size();
        // Centres frame on frame, title bars included. For a main window 600 wide with its left
        // edge at 150 and a dialog 378 wide, the left edge is 150 + (600 - 378) / 2 = 261.
        expected = {m.left() + (m.width() - s.width()) / 2,
                    m.top() + (m.height() - s.height()) / 2};
        QCOMPARE(d->frameGeometry().topLeft(), expected);
        const Parts p(*d);
        shownName = p.playerName->text();
        p.playerName->setText(QStringLiteral("新しい名前"));
        QTest::mouseClick(p.ok, Qt::LeftButton);
    };
    f.trigger("settings");
    QCOMPARE(f.platform.modalTitles, std::vector<QString>{QStringLiteral(" 設 定")});
    QCOMPARE(shownName, f.platform.owner);
    QCOMPARE(f.session->playerName(), QStringLiteral("新しい名前"));
    // Built afresh each time and discarded afterwards.
    QVERIFY(w.findChildren<SettingsDialog*>().isEmpty());
}

// The name box takes the longest name the game writes and reads back, and no character more,
// typed or pasted; OK stores exactly that.
void TestSettingsDialog::nameLengthCapped() {
    GameFixture f;
    startWith(f);
    const QString longest = QString(kMaxNameLength, u'名');
    QString shownAfterTyping;
    f.platform.onModal = [&](QDialog* d) {
        const Parts p(*d);
        p.playerName->clear();
        // Inserts at the cursor, as a paste does, so the length limit of the box applies: the
        // first kMaxNameLength characters stay and "xyz" is dropped.
        p.playerName->insert(longest + QStringLiteral("xyz"));
        shownAfterTyping = p.playerName->text();
        p.ok->click();
    };
    f.trigger("settings");
    QCOMPARE(shownAfterTyping, longest);
    QCOMPARE(f.session->playerName(), longest);
    QVERIFY(f.store.values.value(QStringLiteral("Option/PlayerName")) == longest);
}

// Supplies main() with the QApplication that widgets and palettes need. The include after it
// brings in the meta-object code for the class, which is required because Q_OBJECT is used in a
// source file and not in a header.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
