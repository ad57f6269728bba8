// The help command: the document in the program's own help window, where it is looked for,
// and what the window says when it is missing.
#include "app/fonts.h"
#include "app/helpwindow.h"
#include "appfixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QToolButton>

using namespace tarvu;
using tarvu::test::AppFixture;

class TestHelp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup() { QDir::setCurrent(m_startFolder); }
    void menuAsksForHelp();
    void opensTheDocumentFromTheProgramFolder();
    void currentFolderComesFirst();
    void missingDocumentSaysSo();
    void closingTheMainWindowStillEndsTheProgram();

private:
    QString m_startFolder;
    QString m_document;
};

void TestHelp::initTestCase() {
    installFontSubstitutions();
    m_startFolder = QDir::currentPath();
    m_document = qEnvironmentVariable("TARVU_SOURCE_DIR") + QStringLiteral("/data/tarvu.hlp");
    QVERIFY(QFileInfo::exists(m_document));
}

void TestHelp::menuAsksForHelp() {
    AppFixture f;
    frmMain& w = f.start();
    w.mnuHelpOpen->trigger();
    QCOMPARE(f.platform.helpOpened, 1);
    QCOMPARE(f.platform.helpAppPath, f.game.appPath);
    QVERIFY(f.platform.modalTitles.empty()); // not modal
}

void TestHelp::opensTheDocumentFromTheProgramFolder() {
    AppFixture f;
    QTemporaryDir elsewhere; // the current folder holds no help file
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    QVERIFY(QFile::copy(m_document, f.path(QStringLiteral("tarvu.hlp"))));
    frmMain& w = f.start();
    w.show();
    HelpWindow* h = showHelpWindow(&w, f.game.appPath);
    QVERIFY(h);
    QVERIFY(h->isVisible());
    QVERIFY(h->isWindow());
    QVERIFY(!h->isModal());
    QCOMPARE(h->windowTitle(), QStringLiteral("Tarvu for Windows ヘルプ"));
    QCOMPARE(QFileInfo(h->browser->source().toLocalFile()).canonicalFilePath(),
             QFileInfo(f.path(QStringLiteral("tarvu.hlp"))).canonicalFilePath());
    // Opened at its start, where the contents and the index are offered.
    const QString text = h->browser->toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("Tarvu for Windows ヘルプ")));
    QVERIFY(text.indexOf(QStringLiteral("目次")) < text.indexOf(QStringLiteral("索引")));
    QCOMPARE(h->browser->verticalScrollBar()->value(), 0);

    // A link leads into the document; "目次" leads back to its start.
    h->browser->setSource(QUrl(QStringLiteral("#settei")));
    QVERIFY(h->cmdBack->isEnabled());
    h->cmdMokuji->click();
    QCOMPARE(h->browser->source().fragment(), QString());
    QCOMPARE(h->browser->verticalScrollBar()->value(), 0);

    // A second command brings the same window forward.
    QCOMPARE(showHelpWindow(&w, f.game.appPath), h);
}

void TestHelp::currentFolderComesFirst() {
    AppFixture f;
    QTemporaryDir current;
    QVERIFY(QDir::setCurrent(current.path()));
    QFile here(QDir(current.path()).filePath(QStringLiteral("tarvu.hlp")));
    QVERIFY(here.open(QIODevice::WriteOnly));
    here.write("<html><body><h1>カレントフォルダのヘルプ</h1></body></html>");
    here.close();
    QVERIFY(QFile::copy(m_document, f.path(QStringLiteral("tarvu.hlp"))));
    frmMain& w = f.start();
    HelpWindow* h = showHelpWindow(&w, f.game.appPath);
    QVERIFY(h->browser->toPlainText().contains(QStringLiteral("カレントフォルダのヘルプ")));
    QCOMPARE(findHelpFile(f.game.appPath), QFileInfo(here).absoluteFilePath());
}

void TestHelp::missingDocumentSaysSo() {
    AppFixture f;
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    frmMain& w = f.start();
    QVERIFY(findHelpFile(f.game.appPath).isEmpty());
    HelpWindow* h = showHelpWindow(&w, f.game.appPath);
    QVERIFY(h->isVisible());
    const QString text = h->browser->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("tarvu.hlp")) &&
                 text.contains(QStringLiteral("見つかりません")),
             qPrintable(text));
    QVERIFY(!h->cmdMokuji->isEnabled());
    QVERIFY(f.platform.messages.empty()); // the window itself says so; no message box
}

void TestHelp::closingTheMainWindowStillEndsTheProgram() {
    // An open help window must not keep the program running once the main window is closed.
    AppFixture f;
    frmMain& w = f.start();
    w.show();
    HelpWindow* h = showHelpWindow(&w, f.game.appPath);
    QVERIFY(h->isVisible());
    // The test runner switches quitting off; the signal is given only inside the event loop.
    const bool wasOn = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, &w, [&w] {
        w.close();
        QCoreApplication::quit(); // in any case, so the loop ends
    });
    QCoreApplication::exec();
    QGuiApplication::setQuitOnLastWindowClosed(wasOn);
    QCOMPARE(lastClosed.count(), 1);
    QVERIFY(f.platform.storeWrites.size() <= 1); // the close box stores nothing
}

QTEST_MAIN(TestHelp)
#include "tst_app_help.moc"
