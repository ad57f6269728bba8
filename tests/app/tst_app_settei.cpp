// The settings dialog: its opening states, the options, browse, preview, OK and Cancel.
#include "app/character.h"
#include "app/fonts.h"
#include "app/frmSettei.h"
#include "appfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tarvu;
using tarvu::test::AppFixture;

namespace {

// Drives the settings dialog mostly by calling its handlers directly, with real clicks and keys
// where the signal path itself matters. A test fills the scripted store, starts the main window,
// opens the dialog over it and then compares four things: the widgets, the game's fields, the
// picture in the main window and the list of store writes. Order matters throughout: settings go
// into the store before the start that reads them, and the write list is emptied once the dialog
// is open, so what it holds afterwards comes from the dialog. This red marks pictures made by the
// tests, so one pixel is enough to recognise them.
const QColor kRed(200, 0, 0);

// The box's look is judged by its palette and compared with the application's own colours, so the
// tests hold under whatever style they run with.
QColor fileBoxGround(const frmSettei& d) {
    return d.txtFile->palette().color(QPalette::Base);
}
QColor systemWindowGround() {
    return QApplication::palette().color(QPalette::Base);
}
QColor systemButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
// row, so the two names must change together.
class TestSettei : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void layout();
    void opensWithBuiltInPicture_data();
    void opensWithBuiltInPicture();
    void opensWithIconFile();
    void optionClicks();
    void preview();
    void ok_data();
    void ok();
    void okWithAFailingStore();
    void cancelAndCloseBoxChangeNothing_data();
    void cancelAndCloseBoxChangeNothing();
    void browse();
    void nameThatCannotBeStored_data();
    void nameThatCannotBeStored();
    void keysPressNoButton();
    void openedByTheMenu();

private:
    // Starts the main window, with an optional Character setting, and opens a fresh dialog.
    std::unique_ptr<frmSettei> open(AppFixture& f, const QString& character = QString());
};

void TestSettei::initTestCase() {
    installFontSubstitutions();
    // Qt's palette for a text box and a button face must differ, or the colour tests say
    // nothing.
    QVERIFY(systemWindowGround() != systemButtonFace());
}

// The store is filled first because start() and Form_Load read it. The dialog is a child of the
// main window although the caller owns it, so it must be destroyed before that window: callers
// declare it after the fixture, which gives that order by itself, or reset it before starting
// again.
std::unique_ptr<frmSettei> TestSettei::open(AppFixture& f, const QString& character) {
    f.platform.store.insert(QStringLiteral("Option/PlayerName"), QStringLiteral("花子"));
    // A null string leaves the key out of the store altogether, which is not the same as storing
    // an empty path.
    if (!character.isNull())
        f.platform.store.insert(QStringLiteral("Option/Character"), character);
    f.start();
    f.w->show();
    auto d = std::make_unique<frmSettei>(*f.w);
    d->Form_Load();
    d->show();
    // Start-up may write to the store as well; clearing here leaves the tests only the dialog's
    // own writes.
    f.platform.storeWrites.clear();
    return d;
}

void TestSettei::layout() {
    AppFixture f;
    auto d = open(f);
    QCOMPARE(d->windowTitle(), QStringLiteral(" 設 定"));
    QCOMPARE(d->size(), QSize(378, 279));
    QCOMPARE(d->minimumSize(), d->maximumSize());
    QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    const struct {
        QWidget* w;
        QRect r;
        QWidget* parent;
    } cases[] = {
        {d->txtPlayerName, {96, 12, 115, 18}, d.get()},
        {d->chkBeepSw, {240, 12, 127, 19}, d.get()},
        {d->Frame1, {6, 42, 367, 121}, d.get()},
        {d->optNaizou, {12, 18, 259, 19}, d->Frame1},
        {d->optGaibu, {12, 36, 349, 19}, d->Frame1},
        {d->txtFile, {78, 60, 223, 18}, d->Frame1},
        {d->cmdSanshou, {312, 60, 43, 19}, d->Frame1},
        {d->cmdPreview, {30, 90, 67, 19}, d->Frame1},
        {d->Frame2, {6, 168, 367, 69}, d.get()},
        {d->cmdTaki, {12, 18, 343, 19}, d->Frame2},
        {d->cmdMSDOS, {12, 42, 343, 19}, d->Frame2},
        {d->cmdOK, {186, 246, 79, 25}, d.get()},
        {d->cmdCancel, {276, 246, 79, 25}, d.get()},
    };
    // Positions are relative to the parent, so the parent is checked along with them: txtFile at
    // (78, 60) inside Frame1 at (6, 42) lies at (84, 102) in the dialog.
    for (const auto& c : cases) {
        QCOMPARE(c.w->geometry(), c.r);
        QCOMPARE(c.w->parentWidget(), c.parent);
    }
    QCOMPARE(d->Label2->pos(), QPoint(12, 15));
    QCOMPARE(d->Label1->pos(), QPoint(30, 63));
    QCOMPARE(d->Label2->text(), QStringLiteral("プレイヤー名："));
    QCOMPARE(d->Frame1->title(), QStringLiteral("キャラクタの設定"));
    QCOMPARE(d->Frame2->title(), QStringLiteral("記録ファイルの併合"));
    QCOMPARE(d->cmdOK->text(), QStringLiteral("O K"));
    for (QPushButton* b : {d->cmdOK, d->cmdCancel}) {
        QVERIFY(b->font().bold());
        QCOMPARE(b->font().pointSizeF(), 9.75);
        QCOMPARE(b->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    }
    QVERIFY(!d->txtPlayerName->font().bold());
}

// The switch is stored the other way round from what one might expect: 1 means the sound is off,
// and that ticks the box.
void TestSettei::opensWithBuiltInPicture_data() {
    QTest::addColumn<int>("beepSw");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("sound on") << 0 << false;
    QTest::newRow("sound off") << 1 << true;
}

void TestSettei::opensWithBuiltInPicture() {
    QFETCH(int, beepSw);
    QFETCH(bool, ticked);
    AppFixture f;
    // Inserted before open(), which starts the main window and so reads the setting.
    f.platform.store.insert(QStringLiteral("Option/BeepSw"), QString::number(beepSw));
    auto d = open(f);
    QCOMPARE(d->txtPlayerName->text(), QStringLiteral("花子"));
    QCOMPARE(d->chkBeepSw->isChecked(), ticked);
    QVERIFY(d->optNaizou->isChecked());
    QVERIFY(!d->optGaibu->isChecked());
    QVERIFY(d->txtFile->text().isEmpty());
    QCOMPARE(fileBoxGround(*d), systemButtonFace());
    // Only the colour makes the box look switched off. It still takes typing with the built-in
    // picture chosen, while the two buttons beside it are really disabled.
    QVERIFY(d->txtFile->isEnabled());
    QVERIFY(!d->txtFile->isReadOnly());
    QVERIFY(!d->cmdSanshou->isEnabled());
    QVERIFY(!d->cmdPreview->isEnabled());
    QVERIFY(d->Image1->pixmap().isNull());
}

void TestSettei::opensWithIconFile() {
    AppFixture f;
    const QString icon = test::writePicture(f.path(QStringLiteral("chara.ico")), {32, 32}, kRed);
    // An empty path means the picture could not be saved, for instance where no image plugin
    // writes the ICO format. Without this check the failure would show up further down as a wrong
    // opening state.
    QVERIFY(!icon.isEmpty());
    auto d = open(f, icon);
    QVERIFY(d->optGaibu->isChecked());
    QCOMPARE(d->txtFile->text(), icon);
    QCOMPARE(fileBoxGround(*d), systemWindowGround());
    QVERIFY(d->cmdSanshou->isEnabled());
    QVERIFY(d->cmdPreview->isEnabled());
    const QImage img = test::shown(d->Image1);
    QCOMPARE(img.size(), QSize(32, 32));
    QCOMPARE(QColor(img.pixel(16, 16)), kRed);
    QVERIFY(f.platform.messages.empty());
}

void TestSettei::optionClicks() {
    AppFixture f;
    const QString icon = test::writePicture(f.path(QStringLiteral("chara.png")), {24, 24}, kRed);
    auto d = open(f, icon);
    // Shows that a picture was there on opening, so that its absence after the click is the
    // click's doing.
    QVERIFY(!d->Image1->pixmap().isNull());

    QTest::mouseClick(d->optNaizou, Qt::LeftButton); // through the signal, as the player does
    QVERIFY(d->optNaizou->isChecked());
    QCOMPARE(fileBoxGround(*d), systemButtonFace());
    QVERIFY(!d->cmdSanshou->isEnabled());
    QVERIFY(!d->cmdPreview->isEnabled());
    QVERIFY(d->Image1->pixmap().isNull());
    QCOMPARE(d->txtFile->text(), icon); // the path stays
    QVERIFY(d->txtFile->isEnabled());

    QTest::mouseClick(d->optGaibu, Qt::LeftButton);
    QCOMPARE(fileBoxGround(*d), systemWindowGround());
    QVERIFY(d->cmdSanshou->isEnabled());
    QVERIFY(d->cmdPreview->isEnabled());
    QVERIFY(d->Image1->pixmap().isNull()); // empty until the next preview
    d->cmdPreview_Click();
    // A picture smaller than the preview area keeps its size: 24 by 24 is not enlarged to 32.
    QCOMPARE(test::shown(d->Image1).size(), QSize(24, 24));
    QVERIFY(f.platform.storeWrites.empty());
}

void TestSettei::preview() {
    AppFixture f;
    const QString big = test::writePicture(f.path(QStringLiteral("big.png")), {48, 64}, kRed);
    auto d = open(f, big);
    // A large picture shows scaled down, at its own size.
    QCOMPARE(test::shown(d->Image1).size(), QSize(24, 32));
    QCOMPARE(d->Image1->size(), QSize(24, 32));

    d->txtFile->setText(f.path(QStringLiteral("missing.ico")));
    d->cmdPreview_Click();
    // The failed preview also clears the picture shown before, so the old one cannot be taken for
    // the missing file.
    QVERIFY(d->Image1->pixmap().isNull());
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(f.platform.messages[0].text, QStringLiteral("指定のファイルは存在しません。"));
    QCOMPARE(f.platform.messages[0].title, QStringLiteral("エラー"));
    QVERIFY(!f.platform.messages[0].yesNo);
    QVERIFY(d->isVisible());
    QVERIFY(f.platform.storeWrites.empty());
}

// The file column names a kind of file, not a path, because the temporary folder exists only once
// the test runs. The last column is true just where the external option meets a readable picture;
// in the other rows the built-in one is expected.
void TestSettei::ok_data() {
    QTest::addColumn<bool>("external");
    QTest::addColumn<QString>("file"); // "picture", "missing", "empty", "text"
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usesFile");
    QTest::newRow("external, valid path") << true << "picture" << true << "太郎" << true;
    QTest::newRow("built-in with a valid path in the box")
        << false << "picture" << false << "太郎" << false;
    QTest::newRow("external, missing file") << true << "missing" << false << "太郎" << false;
    QTest::newRow("external, empty path") << true << "empty" << true << "太郎" << false;
    QTest::newRow("external, not a picture") << true << "text" << false << "太郎" << false;
    QTest::newRow("name with blanks kept") << true << "picture" << false << "  太郎 " << true;
    QTest::newRow("empty name") << false << "empty" << false << "" << false;
}

// Sets the dialog up from the row, presses OK and follows the result through the game's fields,
// the store writes, the main window's picture and a second start.
void TestSettei::ok() {
    QFETCH(bool, external);
    QFETCH(QString, file);
    QFETCH(bool, tick);
    QFETCH(QString, name);
    QFETCH(bool, usesFile);
    AppFixture f;
    auto d = open(f);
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
    f.w->setCharacterPicture(QPixmap(QStringLiteral(":/icon/tarvu.png")));
    d->txtPlayerName->setText(name);
    d->chkBeepSw->setChecked(tick);
    (external ? d->optGaibu : d->optNaizou)->setChecked(true);
    // setChecked() does not emit clicked, so the click handler is called by hand to bring the
    // colour and the buttons into line with the option.
    external ? d->optGaibu_Click() : d->optNaizou_Click();
    d->txtFile->setText(path);

    d->cmdOK_Click();
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(f.game.playerName, name);
    QCOMPARE(f.game.beepSw, tick ? 1 : 0);
    // Stored in this order: the name, the switch, "" for the picture, then the usable path.
    std::vector<QString> writes{QStringLiteral("Option/PlayerName=") + name,
                                QStringLiteral("Option/BeepSw=") + (tick ? u'1' : u'0'),
                                QStringLiteral("Option/Character=")};
    // The picture setting is written twice when the file is usable. The first row gives four
    // writes, ending in an empty Character and then one with the path; a row with a missing file
    // stops after the empty one.
    if (usesFile)
        writes.push_back(QStringLiteral("Option/Character=") + path);
    QCOMPARE(f.platform.storeWrites, writes);
    const QImage img = test::shown(f.w->Image2);
    // The point (16, 16) is the middle of the 32 by 32 picture. The built-in picture is compared
    // whole, since no single colour identifies it.
    if (usesFile)
        QCOMPARE(QColor(img.pixel(16, 16)), kRed);
    else
        QCOMPARE(img, builtInCharacter().toImage().convertToFormat(QImage::Format_ARGB32));
    // OK falls back to the built-in picture without a word, unlike the preview button, which
    // reports a missing file.
    QVERIFY(f.platform.messages.empty());

    // The next start agrees with what OK stored.
    d.reset(); // a child of the main window being replaced
    // The platform and its store live on in the fixture, so this start reads back what OK has just
    // written.
    f.start();
    QCOMPARE(f.game.playerName, name);
    QCOMPARE(f.game.beepSw, tick ? 1 : 0);
    QCOMPARE(test::shown(f.w->Image2).pixel(16, 16), img.pixel(16, 16));
}

// A store that does not take the writes: OK still applies the settings for this run, and one box
// names the settings file.
void TestSettei::okWithAFailingStore() {
    AppFixture f;
    auto d = open(f);
    // Switched off only after open(), so that the start-up itself meets a working store.
    f.platform.storeWritable = false;
    d->txtPlayerName->setText(QStringLiteral("花子"));
    d->chkBeepSw->setChecked(true);
    d->cmdOK_Click();
    QVERIFY(!d->isVisible());
    QCOMPARE(f.game.playerName, QStringLiteral("花子"));
    // The name typed above equals the one already in use, so it is this switch, going from 0 to 1,
    // that proves the settings were applied.
    QCOMPARE(f.game.beepSw, 1);
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(f.platform.messages[0].title, QStringLiteral("エラー"));
    QVERIFY2(f.platform.messages[0].text.contains(f.platform.settingsLocation()),
             qPrintable(f.platform.messages[0].text));
}

void TestSettei::cancelAndCloseBoxChangeNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

// Changes every kind of setting before leaving, so that anything applied early would show up in
// the game, the store or the main window.
void TestSettei::cancelAndCloseBoxChangeNothing() {
    QFETCH(bool, closeBox);
    AppFixture f;
    auto d = open(f);
    const QImage before = test::shown(f.w->Image2);
    const QString picture = test::writePicture(f.path(QStringLiteral("c.png")), {32, 32}, kRed);
    d->txtPlayerName->setText(QStringLiteral("別人"));
    d->chkBeepSw->setChecked(true);
    d->optGaibu->setChecked(true);
    d->optGaibu_Click();
    d->txtFile->setText(picture);
    // Previewing first makes sure that a picture loaded for the preview stays in the dialog and
    // does not reach the main window.
    d->cmdPreview_Click();
    if (closeBox)
        QVERIFY(d->close());
    else
        d->cmdCancel_Click();
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(f.game.playerName, QStringLiteral("花子"));
    QCOMPARE(f.game.beepSw, 0);
    QVERIFY(f.platform.storeWrites.empty());
    QCOMPARE(test::shown(f.w->Image2), before);
}

void TestSettei::browse() {
    AppFixture f;
    const QString first = test::writePicture(f.path(QStringLiteral("first.ico")), {32, 32}, kRed);
    auto d = open(f, first);
    const QString chosen = f.path(QStringLiteral("chosen.ico"));
    // The answers in order of use: a chosen path, then nullopt, which stands for a cancelled file
    // dialog.
    f.platform.fileAnswers = {chosen, std::nullopt};

    d->cmdSanshou_Click();
    QCOMPARE(d->txtFile->text(), chosen);
    QCOMPARE(f.platform.fileDialogTitles.back(),
             QStringLiteral(" キャラクタとして使うアイコンファイルの参照"));
    QCOMPARE(f.platform.fileDialogFilters.back(), QStringLiteral("アイコン (*.ico)"));

    // A cancelled browse leaves the box as it was (also at the first browse of an opening).
    d->cmdSanshou_Click();
    QCOMPARE(d->txtFile->text(), chosen);
    auto again = std::make_unique<frmSettei>(*f.w);
    again->Form_Load();
    again->cmdSanshou_Click();
    // The new dialog shows the first path again, because the browsed one was never confirmed with
    // OK.
    QCOMPARE(again->txtFile->text(), first);
    QVERIFY(f.platform.storeWrites.empty());
}

// Each row holds one character that the dialog refuses, in the middle of the name or at its very
// end.
void TestSettei::nameThatCannotBeStored_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("double quote") << QStringLiteral("太\"郎");
    QTest::newRow("line feed") << QStringLiteral("太\n郎");
    QTest::newRow("carriage return") << QStringLiteral("太郎\r");
}

void TestSettei::nameThatCannotBeStored() {
    QFETCH(QString, name);
    AppFixture f;
    auto d = open(f);
    d->txtPlayerName->setText(name);
    d->chkBeepSw->setChecked(true);
    d->cmdOK_Click();
    QVERIFY(d->isVisible()); // the player can mend the name
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(f.platform.messages[0].title, QStringLiteral("エラー"));
    QVERIFY(f.platform.messages[0].text.contains(u'"'));
    QVERIFY(f.platform.messages[0].text.contains(QStringLiteral("改行")));
    // The ticked switch was valid, yet it is not stored either: the name is checked before
    // anything is written or applied, so a refusal leaves no half-saved settings.
    QVERIFY(f.platform.storeWrites.empty());
    QCOMPARE(f.game.playerName, QStringLiteral("花子"));
    QCOMPARE(f.game.beepSw, 0);

    // The same dialog must accept a mended name, which shows that the refusal left it usable.
    d->txtPlayerName->setText(QStringLiteral("太郎"));
    d->cmdOK_Click();
    QVERIFY(!d->isVisible());
    QCOMPARE(f.game.playerName, QStringLiteral("太郎"));
}

void TestSettei::keysPressNoButton() {
    AppFixture f;
    auto d = open(f);
    // A widget gets the keyboard focus only in the active window, so this has to come before
    // setFocus().
    d->activateWindow();
    d->txtPlayerName->setFocus();
    d->txtPlayerName->setText(QStringLiteral("太郎"));
    QTest::keyClick(d->txtPlayerName, Qt::Key_Return);
    QTest::keyClick(d->txtPlayerName, Qt::Key_Escape);
    // Sent to the dialog itself as well, since a text box could have swallowed the key before it
    // got there.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QVERIFY(d->isVisible());
    QVERIFY(f.platform.storeWrites.empty());
    // Enter on the focused button presses that button.
    d->cmdCancel->setFocus();
    QTest::keyClick(d->cmdCancel, Qt::Key_Return);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(f.platform.storeWrites.empty());
}

void TestSettei::openedByTheMenu() {
    AppFixture f;
    frmMain& w = f.start();
    w.show();
    w.move(150, 120);
    QPoint expected;
    QString shownName;
    // Runs while the dialog is open and has to close it, here by a real click on OK. What is
    // checked afterwards is copied into the outer variables, because the dialog no longer exists
    // when trigger() returns.
    f.platform.onModal = [&](QDialog* dlg) {
        auto* d = qobject_cast<frmSettei*>(dlg);
        QVERIFY(d);
        QVERIFY(d->isModal());
        const QRect m = w.frameGeometry();
        const QSize s = d->frameGeometry().size();
        // Computed from the frames as they are while the dialog is shown. With a main window 500
        // wide at left 150 and a dialog 378 wide, the left edge is 150 + 122 / 2 = 211.
        expected = {m.left() + (m.width() - s.width()) / 2,
                    m.top() + (m.height() - s.height()) / 2};
        QCOMPARE(d->frameGeometry().topLeft(), expected);
        shownName = d->txtPlayerName->text();
        d->txtPlayerName->setText(QStringLiteral("新しい名前"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    };
    w.mnuSettei->trigger();
    QCOMPARE(f.platform.modalTitles, std::vector<QString>{QStringLiteral(" 設 定")});
    // This test does not go through open(), so no player name was put into the store and the
    // dialog shows the platform's owner name instead.
    QCOMPARE(shownName, f.platform.owner);
    QCOMPARE(f.game.playerName, QStringLiteral("新しい名前"));
    // Built afresh each time and discarded afterwards.
    QVERIFY(w.findChildren<frmSettei*>().isEmpty());
}

QTEST_MAIN(TestSettei)
#include "tst_app_settei.moc"
