// SPDX-License-Identifier: MIT
// The help command: the document in the program's own help window, where it is looked for,
// and what the window says when it is missing.
#include "core/formats/textio.h"
#include "support/gamefixture.h"
#include "ui/fonts.h"
#include "ui/helpwindow.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QToolButton>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace tarvu;
using tarvu::test::GameFixture;
namespace test = tarvu::test;

namespace {

HelpBrowser* document(const HelpWindow* h) {
    return h->findChild<HelpBrowser*>(QStringLiteral("document"));
}
QToolButton* button(const HelpWindow* h, const char* name) {
    return h->findChild<QToolButton*>(QString::fromLatin1(name));
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup() { QDir::setCurrent(m_startFolder); }
    void menuAsksForHelp();
    void opensTheDocumentFromTheProgramFolder();
    void currentFolderComesFirst();
    void missingDocumentSaysSo();
    void nesting_data();
    void nesting();
    void unusableDocument_data();
    void unusableDocument();
    void picturesAreChecked();
    void closingTheMainWindowStillEndsTheProgram();

private:
    QString m_startFolder;
    QString m_document;
};

void TestHelpWindow::initTestCase() {
    installFontSubstitutions();
    m_startFolder = QDir::currentPath();
    m_document = qEnvironmentVariable("TARVU_SOURCE_DIR") + QStringLiteral("/data/tarvu.hlp");
    QVERIFY(QFileInfo::exists(m_document));
}

void TestHelpWindow::menuAsksForHelp() {
    GameFixture f;
    f.copyShippedStages();
    f.start();
    f.trigger("openHelp");
    QCOMPARE(f.platform.helpOpened, 1);
    QCOMPARE(f.platform.helpFolder, f.dir.path() + u'/');
    QVERIFY(f.platform.modalTitles.empty()); // not modal
}

void TestHelpWindow::opensTheDocumentFromTheProgramFolder() {
    GameFixture f;
    f.copyShippedStages();
    QTemporaryDir elsewhere; // the current folder holds no help file
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    QVERIFY(QFile::copy(m_document, f.path(QStringLiteral("tarvu.hlp"))));
    MainWindow& w = f.start();
    w.show();
    HelpWindow* h = showHelpWindow(&w, f.session->folder().dataFolder());
    QVERIFY(h);
    QVERIFY(h->isVisible());
    QVERIFY(h->isWindow());
    QVERIFY(!h->isModal());
    QCOMPARE(h->windowTitle(), QStringLiteral("Tarvu for Windows ヘルプ"));
    QCOMPARE(QFileInfo(document(h)->source().toLocalFile()).canonicalFilePath(),
             QFileInfo(f.path(QStringLiteral("tarvu.hlp"))).canonicalFilePath());
    // Opened at its start, where the contents and the index are offered.
    const QString text = document(h)->toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("Tarvu for Windows ヘルプ")));
    QVERIFY(text.indexOf(QStringLiteral("目次")) < text.indexOf(QStringLiteral("索引")));
    QCOMPARE(document(h)->verticalScrollBar()->value(), 0);

    // A link leads into the document; "目次" leads back to its start.
    document(h)->setSource(QUrl(QStringLiteral("#settei")));
    QVERIFY(button(h, "back")->isEnabled());
    button(h, "contents")->click();
    QCOMPARE(document(h)->source().fragment(), QString());
    QCOMPARE(document(h)->verticalScrollBar()->value(), 0);

    // A second command brings the same window forward.
    QCOMPARE(showHelpWindow(&w, f.session->folder().dataFolder()), h);
}

void TestHelpWindow::currentFolderComesFirst() {
    GameFixture f;
    f.copyShippedStages();
    QTemporaryDir current;
    QVERIFY(QDir::setCurrent(current.path()));
    QFile here(QDir(current.path()).filePath(QStringLiteral("tarvu.hlp")));
    QVERIFY(here.open(QIODevice::WriteOnly));
    here.write("<html><body><h1>カレントフォルダのヘルプ</h1></body></html>");
    here.close();
    QVERIFY(QFile::copy(m_document, f.path(QStringLiteral("tarvu.hlp"))));
    MainWindow& w = f.start();
    HelpWindow* h = showHelpWindow(&w, f.session->folder().dataFolder());
    QVERIFY(document(h)->toPlainText().contains(QStringLiteral("カレントフォルダのヘルプ")));
    QCOMPARE(findHelpFile(f.session->folder().dataFolder()), QFileInfo(here).absoluteFilePath());
}

void TestHelpWindow::missingDocumentSaysSo() {
    GameFixture f;
    f.copyShippedStages();
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    MainWindow& w = f.start();
    QVERIFY(findHelpFile(f.session->folder().dataFolder()).isEmpty());
    HelpWindow* h = showHelpWindow(&w, f.session->folder().dataFolder());
    QVERIFY(h->isVisible());
    const QString text = document(h)->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("tarvu.hlp")) &&
                 text.contains(QStringLiteral("見つかりません")),
             qPrintable(text));
    QVERIFY(!button(h, "contents")->isEnabled());
    QVERIFY(f.platform.messages.empty()); // the window itself says so; no message box
}

void TestHelpWindow::nesting_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("all");
    QTest::addColumn<int>("tables");
    QTest::newRow("flat") << QStringLiteral("<html><body><p>a<p>b<br><img src=x></body></html>")
                          << 2 << 0;
    QTest::newRow("table in a table")
        << QStringLiteral("<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>")
        << 2 << 2;
    QTest::newRow("tables side by side")
        << QStringLiteral("<table><tr><td>a</table><table><tr><td>b</table>") << 1 << 1;
    QTest::newRow("unclosed lists") << QStringLiteral("<ul><li><ul><li><ul><li>x") << 3 << 0;
    QTest::newRow("end tags without starts") << QStringLiteral("</div></table><b>x</b>") << 1 << 0;
    QTest::newRow("comments and doctype")
        << QStringLiteral("<!DOCTYPE html><!-- <table><table> --><div>x</div>") << 1 << 0;
    QTest::newRow("upper case") << QStringLiteral("<TABLE><TR><TD><TABLE></TABLE></TABLE>") << 2
                                << 2;
}

void TestHelpWindow::nesting() {
    QFETCH(QString, html);
    QFETCH(int, all);
    QFETCH(int, tables);
    const HtmlNesting n = htmlNesting(html);
    QCOMPARE(n.all, all);
    QCOMPARE(n.tables, tables);
}

// A help file that would hang or crash the viewer is not opened: an "エラー" box names it and
// says why, and no help window stays open.
void TestHelpWindow::unusableDocument_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("deeply nested tables") << QStringLiteral("tables") << QStringLiteral("表が深く");
    QTest::newRow("deeply nested lists") << QStringLiteral("lists") << QStringLiteral("要素が深く");
    QTest::newRow("too large") << QStringLiteral("large") << QStringLiteral("大きすぎます");
    QTest::newRow("a folder") << QStringLiteral("folder")
                              << QStringLiteral("通常のファイルではありません");
#ifdef Q_OS_UNIX
    QTest::newRow("a pipe") << QStringLiteral("pipe")
                            << QStringLiteral("通常のファイルではありません");
#endif
}

void TestHelpWindow::unusableDocument() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    GameFixture f;
    f.copyShippedStages();
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QString path = f.path(QStringLiteral("tarvu.hlp"));
    if (kind == u"tables" || kind == u"lists") {
        const QString open =
            kind == u"tables" ? QStringLiteral("<table><tr><td>") : QStringLiteral("<ul><li>");
        QFile d(path);
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.write(("<html><body>" + open.repeated(3000) + "x</body></html>").toUtf8());
    } else if (kind == u"large") {
        QFile d(path);
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.write("<html><body><p>x</p>");
        QVERIFY(d.resize(kHelpFileLimit + 1));
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
#ifdef Q_OS_UNIX
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    }
    MainWindow& w = f.start();
    QString problem;
    QVERIFY(!showHelpWindow(&w, f.session->folder().dataFolder(), &problem));
    QVERIFY2(problem.contains(QStringLiteral("tarvu.hlp")) && problem.contains(why),
             qPrintable(problem));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<HelpWindow*>(top) || !top->isVisible());
}

// A picture the document names is read only when it is a regular file within the limit.
void TestHelpWindow::picturesAreChecked() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString doc = dir.filePath(QStringLiteral("tarvu.hlp"));
    QFile d(doc);
    QVERIFY(d.open(QIODevice::WriteOnly));
    d.write("<html><body><img src=\"ok.png\"><img src=\"pipe.png\"></body></html>");
    d.close();
    QVERIFY(!test::writePicture(dir.filePath(QStringLiteral("ok.png")), {8, 8}, Qt::red).isEmpty());
#ifdef Q_OS_UNIX
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.png"))).constData(), 0600),
             0);
#endif
    HelpBrowser b;
    b.setSource(QUrl::fromLocalFile(doc)); // returns: the pipe is never opened
    QVERIFY(!b.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("ok.png")))
                 .toByteArray()
                 .isEmpty());
    QVERIFY(
        !b.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pipe.png"))).isValid());
}

void TestHelpWindow::closingTheMainWindowStillEndsTheProgram() {
    // An open help window must not keep the program running once the main window is closed.
    GameFixture f;
    f.copyShippedStages();
    MainWindow& w = f.start();
    w.show();
    HelpWindow* h = showHelpWindow(&w, f.session->folder().dataFolder());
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
    QVERIFY(f.store.writes.size() <= 1); // the close box stores nothing
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
