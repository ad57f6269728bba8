// SPDX-License-Identifier: MIT
// The version dialog: its line, its look, its place over the main window and its keys.
#include "support/gamefixture.h"
#include "ui/dialogs/aboutdialog.h"
#include "ui/fonts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>

using namespace tarvu;
using tarvu::test::GameFixture;

// Checks the version dialog both by itself and as the main window opens it. Most tests copy the
// stages into a fresh GameFixture, start it, and build the dialog on the stack with the returned
// main window as parent, finding its widgets by object name. The last one instead triggers the
// menu action and drives the dialog from the fixture's modal hook. The fonts are substituted once,
// before the first test.
class TestAboutDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void versionLine();
    void layout();
    void centredOverTheMainWindow_data();
    void centredOverTheMainWindow();
    void enterClosesEscDoesNothing();
};

void TestAboutDialog::versionLine() {
    // Two blanks before "Ver.", one after; ".exe" whatever the running file is called.
    QCOMPARE(AboutDialog::versionLine(QStringLiteral("tarvu")),
             QStringLiteral("tarvu.exe  Ver. 1.1.0"));
    // completeBaseName() drops only the last suffix, so "a.b.exe" would give "a.b".
    const QString running = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QCOMPARE(AboutDialog::programFileName(), running);

    // Declared before the dialogs, so they are destroyed first and have left their parent window
    // by the time the fixture goes.
    GameFixture f;
    f.copyShippedStages();
    MainWindow& w = f.start();
    // Without a file name the dialog names the running program.
    AboutDialog d(&w);
    QCOMPARE(d.findChild<QLabel*>(QStringLiteral("version"))->text(),
             running + QStringLiteral(".exe  Ver. 1.1.0"));
    AboutDialog installed(&w, QStringLiteral("tarvu"));
    QCOMPARE(installed.findChild<QLabel*>(QStringLiteral("version"))->text(),
             QStringLiteral("tarvu.exe  Ver. 1.1.0"));
    QCOMPARE(installed.findChild<QLabel*>(QStringLiteral("title"))->text(),
             QStringLiteral("Tarvu for Windows"));
}

void TestAboutDialog::layout() {
    GameFixture f;
    f.copyShippedStages();
    MainWindow& w = f.start();
    AboutDialog d(&w, QStringLiteral("tarvu"));
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("  バ ー ジ ョ ン"));
    QCOMPARE(d.size(), QSize(270, 157));
    // Equal limits mean that the player cannot resize the dialog.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(!(d.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                 Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint)));
    // The two sampled points lie clear of the icon and the button, so they show the dialog's bare
    // ground.
    const QImage ground = d.grab().toImage();
    QCOMPARE(QColor(ground.pixel(5, 5)), QColor(255, 255, 192));
    QCOMPARE(QColor(ground.pixel(260, 100)), QColor(255, 255, 192));

    auto* icon = d.findChild<QLabel*>(QStringLiteral("icon"));
    QVERIFY(icon);
    QCOMPARE(icon->geometry(), QRect(16, 24, 32, 32));
    const QImage picture = test::shown(icon);
    QCOMPARE(picture.size(), QSize(32, 32));
    // QImage equality also compares the pixel format, hence the conversion of the resource.
    QCOMPARE(picture,
             QImage(QStringLiteral(":/icon/tarvu.png")).convertToFormat(QImage::Format_ARGB32));

    // The lookups may yield null here; the loop verifies each pointer before using it.
    const struct {
        QLabel* l;
        QPoint at;
        qreal points;
    } labels[] = {{d.findChild<QLabel*>(QStringLiteral("title")), {64, 24}, 11.25},
                  {d.findChild<QLabel*>(QStringLiteral("version")), {78, 48}, 12}};
    for (const auto& c : labels) {
        QVERIFY(c.l);
        QCOMPARE(c.l->pos(), c.at);
        QCOMPARE(c.l->size(), c.l->sizeHint()); // sized to its text
        QCOMPARE(c.l->font().pointSizeF(), c.points);
        QVERIFY(c.l->font().bold());
        QCOMPARE(c.l->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(!c.l->autoFillBackground());
    }
    auto* close = d.findChild<QPushButton*>(QStringLiteral("close"));
    QVERIFY(close);
    QCOMPARE(close->geometry(), QRect(156, 120, 79, 27));
    QCOMPARE(close->text(), QStringLiteral("閉じる"));
    QVERIFY(close->isDefault());
    QCOMPARE(close->font().pointSizeF(), 9.75);
    QVERIFY(close->font().bold());
}

void TestAboutDialog::centredOverTheMainWindow_data() {
    QTest::addColumn<QPoint>("mainAt");
    QTest::newRow("top left") << QPoint(0, 0);
    QTest::newRow("elsewhere") << QPoint(310, 170);
}

void TestAboutDialog::centredOverTheMainWindow() {
    QFETCH(QPoint, mainAt);
    GameFixture f;
    f.copyShippedStages();
    MainWindow& w = f.start();
    w.show();
    w.move(mainAt);
    // Read after show() and move(), since the expected position is derived from where the window
    // is now.
    const QRect m = w.frameGeometry();
    // The spare space is halved on each axis: a window at left 310 and 500 wide with a dialog 270
    // wide gives 310 + 230 / 2 = 425. The dialog's frame is read at the call, so call this only
    // after it is shown.
    auto centred = [&m](const QWidget& dlg) {
        const QSize s = dlg.frameGeometry().size();
        return QPoint(m.left() + (m.width() - s.width()) / 2,
                      m.top() + (m.height() - s.height()) / 2);
    };
    AboutDialog d(&w);
    // Centred once shown with its frame.
    d.show();
    QCOMPARE(d.frameGeometry().topLeft(), centred(d));
    QVERIFY(m.contains(d.frameGeometry()));
}

void TestAboutDialog::enterClosesEscDoesNothing() {
    GameFixture f;
    f.copyShippedStages();
    MainWindow& w = f.start();
    w.show();
    bool stayedAfterEsc = false;
    bool closedByEnter = false;
    // Must be set before the trigger that opens the dialog. A failed QVERIFY in here leaves only
    // the lambda, so the outcomes go into flags that start false and are checked afterwards.
    f.platform.onModal = [&](QDialog* dlg) {
        QVERIFY(qobject_cast<AboutDialog*>(dlg));
        dlg->activateWindow();
        QTest::keyClick(dlg, Qt::Key_Escape);
        // Escape comes first, while the dialog is still open; QDialog would by default reject and
        // hide on it.
        stayedAfterEsc = dlg->isVisible();
        QTest::keyClick(dlg, Qt::Key_Return);
        // Being hidden is not enough: the result must be Accepted, which a rejected dialog would
        // not give.
        closedByEnter = !dlg->isVisible() && dlg->result() == QDialog::Accepted;
    };
    f.trigger("version");
    QCOMPARE(f.platform.modalTitles, std::vector<QString>{QStringLiteral("  バ ー ジ ョ ン")});
    QVERIFY(stayedAfterEsc);
    QVERIFY(closedByEnter);
    // No dialog may stay behind as a child of the main window, or each opening would add another.
    QVERIFY(w.findChildren<AboutDialog*>().isEmpty());
    QVERIFY(f.store.writes.size() <= 1); // at most the first run's player name
}

QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
