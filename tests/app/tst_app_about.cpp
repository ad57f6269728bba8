// The version dialog: its line, its look, its place over the main window and its keys.
#include "app/fonts.h"
#include "app/frmAbout.h"
#include "appfixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>

using namespace tarvu;
using tarvu::test::AppFixture;

// Checks the version dialog in two ways: built directly over a started main window, and opened as
// a modal dialog by the menu command. Form_Load fills in the texts from fileName, so a test that
// wants another name sets that field before the call and reads the labels after it. The tests that
// need a window make their own AppFixture, so no folder, store or window carries over from one to
// the next.
class TestAbout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void versionLine();
    void layout();
    void centredOverTheMainWindow_data();
    void centredOverTheMainWindow();
    void enterClosesEscDoesNothing();
};

void TestAbout::versionLine() {
    // Two blanks before "Ver.", one after; ".exe" whatever the running file is called.
    QCOMPARE(frmAbout::versionLine(QStringLiteral("tarvu")),
             QStringLiteral("tarvu.exe  Ver. 1.1.0"));
    // The running file here is the test program, so its name is worked out instead of written
    // down. completeBaseName() drops only the last suffix.
    const QString running = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QCOMPARE(frmAbout::programFileName(), running);

    AppFixture f;
    frmMain& w = f.start();
    frmAbout d(w);
    QCOMPARE(d.fileName, running);
    d.Form_Load();
    QCOMPARE(d.Label3->text(), running + QStringLiteral(".exe  Ver. 1.1.0"));
    // A second dialog, given another name before Form_Load, shows that the label is built from the
    // field and not from the running file.
    frmAbout installed(w);
    installed.fileName = QStringLiteral("tarvu");
    installed.Form_Load();
    QCOMPARE(installed.Label3->text(), QStringLiteral("tarvu.exe  Ver. 1.1.0"));
    QCOMPARE(installed.Label1->text(), QStringLiteral("Tarvu for Windows"));
}

void TestAbout::layout() {
    AppFixture f;
    frmMain& w = f.start();
    frmAbout d(w);
    d.fileName = QStringLiteral("tarvu");
    d.Form_Load();
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("  バ ー ジ ョ ン"));
    QCOMPARE(d.size(), QSize(270, 157));
    // Equal minimum and maximum sizes keep the dialog from being resized.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(!(d.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                 Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint)));
    const QImage ground = d.grab().toImage();
    // Both points lie clear of the icon and the button, so they show the dialog's own ground.
    QCOMPARE(QColor(ground.pixel(5, 5)), QColor(255, 255, 192));
    QCOMPARE(QColor(ground.pixel(260, 100)), QColor(255, 255, 192));

    QCOMPARE(d.Image1->geometry(), QRect(16, 24, 32, 32));
    const QImage icon = test::shown(d.Image1);
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon,
             QImage(QStringLiteral(":/icon/tarvu.png")).convertToFormat(QImage::Format_ARGB32));

    const struct {
        QLabel* l;
        QPoint at;
        qreal points;
    } labels[] = {{d.Label1, {64, 24}, 11.25}, {d.Label3, {78, 48}, 12}};
    for (const auto& c : labels) {
        QCOMPARE(c.l->pos(), c.at);
        QCOMPARE(c.l->size(), c.l->sizeHint()); // sized to its text
        QCOMPARE(c.l->font().pointSizeF(), c.points);
        QVERIFY(c.l->font().bold());
        QCOMPARE(c.l->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(!c.l->autoFillBackground());
    }
    QCOMPARE(d.cmdOK->geometry(), QRect(156, 120, 79, 27));
    QCOMPARE(d.cmdOK->text(), QStringLiteral("閉じる"));
    QVERIFY(d.cmdOK->isDefault());
    QCOMPARE(d.cmdOK->font().pointSizeF(), 9.75);
    QVERIFY(d.cmdOK->font().bold());
}

void TestAbout::centredOverTheMainWindow_data() {
    QTest::addColumn<QPoint>("mainAt");
    QTest::newRow("top left") << QPoint(0, 0);
    QTest::newRow("elsewhere") << QPoint(310, 170);
}

void TestAbout::centredOverTheMainWindow() {
    QFETCH(QPoint, mainAt);
    AppFixture f;
    frmMain& w = f.start();
    w.show();
    w.move(mainAt);
    frmAbout d(w);
    const QRect m = w.frameGeometry();
    // Reads the dialog's size at the time of the call, because the frame counts only once the
    // window is shown. With a main window 400 wide at left 100 and a dialog 270 wide, the left
    // edge is 100 + 130 / 2 = 165.
    auto centred = [&m](const QWidget& dlg) {
        const QSize s = dlg.frameGeometry().size();
        return QPoint(m.left() + (m.width() - s.width()) / 2,
                      m.top() + (m.height() - s.height()) / 2);
    };
    d.Form_Load();
    // Centred once shown with its frame.
    d.show();
    QCOMPARE(d.frameGeometry().topLeft(), centred(d));
    QVERIFY(m.contains(d.frameGeometry()));
}

void TestAbout::enterClosesEscDoesNothing() {
    AppFixture f;
    frmMain& w = f.start();
    w.show();
    bool stayedAfterEsc = false;
    bool closedByEnter = false;
    // Set before the menu command, since the dialog is gone once trigger() returns. The two flags
    // carry the findings out; they start false, so a hook that never runs or returns early fails
    // the checks below.
    f.platform.onModal = [&](QDialog* dlg) {
        QVERIFY(qobject_cast<frmAbout*>(dlg));
        dlg->activateWindow();
        QTest::keyClick(dlg, Qt::Key_Escape);
        stayedAfterEsc = dlg->isVisible();
        QTest::keyClick(dlg, Qt::Key_Return);
        // The result is checked too, because being hidden alone would not tell accepting from
        // cancelling.
        closedByEnter = !dlg->isVisible() && dlg->result() == QDialog::Accepted;
    };
    w.mnuVer->trigger();
    QCOMPARE(f.platform.modalTitles, std::vector<QString>{QStringLiteral("  バ ー ジ ョ ン")});
    QVERIFY(stayedAfterEsc);
    QVERIFY(closedByEnter);
    QVERIFY(w.findChildren<frmAbout*>().isEmpty());
    QVERIFY(f.platform.storeWrites.size() <= 1); // at most the first run's player name
}

QTEST_MAIN(TestAbout)
#include "tst_app_about.moc"
