// SPDX-License-Identifier: MIT
// The help command: the document in the program's own help window, where it is looked for,
// and what the window says when it is missing.
#include "core/formats/textio.h"
#include "support/gamefixture.h"
#include "ui/characterpicture.h"
#include "ui/fonts.h"
#include "ui/helpwindow.h"
#include "ui/language.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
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

QString shippedFile(const char* name) {
    return qEnvironmentVariable("TARVU_SOURCE_DIR") + QStringLiteral("/data/") +
           QString::fromLatin1(name);
}

QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The anchors as the help window's own HTML reader sees them, in the order of the document.
QStringList anchorsOf(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    QStringList names;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            names += it.fragment().charFormat().anchorNames();
    names.removeDuplicates();
    return names;
}

// The targets of the links within the document ("#name"), in the order of the document.
QStringList linksOf(const QString& html) {
    static const QRegularExpression href(QStringLiteral(R"re(href\s*=\s*"#([^"]*)")re"));
    QStringList targets;
    for (const QRegularExpressionMatch& m : href.globalMatch(html))
        targets += m.captured(1);
    return targets;
}

// The links of the contents list, the first list after the "mokuji" anchor.
QStringList contentsLinksOf(const QString& html) {
    const qsizetype start = html.indexOf(QStringLiteral("name=\"mokuji\""));
    const qsizetype end = html.indexOf(QStringLiteral("</ol>"), start);
    if (start < 0 || end < 0)
        return {};
    return linksOf(html.mid(start, end - start));
}

// Kana, the CJK ideographs and punctuation, and the full-width forms: what only Japanese text
// holds. The box-drawing shapes of the tiles and the arrows are not among them.
bool isJapanese(char32_t c) {
    return (c >= 0x3000 && c <= 0x30ff) || (c >= 0x3400 && c <= 0x4dbf) ||
           (c >= 0x4e00 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xff00 && c <= 0xffef);
}

// The first Japanese character of the text and a little of what surrounds it; empty when there
// is none.
QString firstJapanese(const QString& text) {
    const QList<uint> chars = text.toUcs4();
    for (qsizetype i = 0; i < chars.size(); ++i)
        if (isJapanese(char32_t(chars.at(i))))
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()) +
                                         std::max<qsizetype>(0, i - 20),
                                     std::min<qsizetype>(40, chars.size() - i + 20));
    return {};
}

// The English document without its table of Japanese captions, the one place where the
// Japanese words belong in it.
QString withoutWordTable(const QString& html) {
    const qsizetype start = html.indexOf(QStringLiteral("<table id=\"words\""));
    const qsizetype end = html.indexOf(QStringLiteral("</table>"), start);
    if (start < 0 || end < 0)
        return html;
    return html.left(start) + html.mid(end);
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup() { QDir::setCurrent(m_startFolder); }
    void menuAsksForHelp();
    void opensTheDocumentFromTheProgramFolder();
    void currentFolderIsNotRead();
    void missingDocumentSaysSo();
    void readerIsToldWhichDocumentIsMissing_data();
    void readerIsToldWhichDocumentIsMissing();
    void nesting_data();
    void nesting();
    void unusableDocument_data();
    void unusableDocument();
    void picturesAreChecked();
    void picturesBounded();
    void closingTheMainWindowStillEndsTheProgram();
    void uiLanguage_data();
    void uiLanguage();
    void documentForTheLanguage_data();
    void documentForTheLanguage();
    void followsTheSystemLanguage();
    void shippedDocument_data();
    void shippedDocument();
    void englishDocumentMatchesTheJapanese();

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
    QCOMPARE(f.platform.helpFolder, f.dir.path() + QDir::separator());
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

// Whatever lies in the folder the game was started from is never the help: only the game's own
// folder is looked in (the data folder of an installed game).
void TestHelpWindow::currentFolderIsNotRead() {
    GameFixture f;
    f.copyShippedStages();
    QTemporaryDir current;
    QVERIFY(QDir::setCurrent(current.path()));
    for (const char* name : {"tarvu.hlp", "tarvu_en.hlp"}) {
        QFile here(QDir(current.path()).filePath(QString::fromLatin1(name)));
        QVERIFY(here.open(QIODevice::WriteOnly));
        here.write("<html><body><h1>カレントフォルダのヘルプ</h1></body></html>");
    }
    MainWindow& w = f.start();
    QVERIFY(findHelpFile(f.session->folder().dataFolder()).isEmpty());
    QVERIFY(QFile::copy(m_document, f.path(QStringLiteral("tarvu.hlp"))));
    HelpWindow* h = showHelpWindow(&w, f.session->folder().dataFolder());
    QVERIFY(h);
    QVERIFY(!document(h)->toPlainText().contains(QStringLiteral("カレントフォルダのヘルプ")));
    QCOMPARE(findHelpFile(f.session->folder().dataFolder(), true),
             QFileInfo(f.path(QStringLiteral("tarvu.hlp"))).absoluteFilePath());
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

void TestHelpWindow::readerIsToldWhichDocumentIsMissing_data() {
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("shown");     // the document shown; empty for the missing page
    QTest::addColumn<QStringList>("named"); // the file names the page or the notice gives
    QTest::addColumn<bool>("notice");
    const QString ja = QStringLiteral("tarvu.hlp");
    const QString en = QStringLiteral("tarvu_en.hlp");
    QTest::newRow("English reader, both there")
        << false << QStringList{ja, en} << en << QStringList{} << false;
    QTest::newRow("English reader, only the Japanese")
        << false << QStringList{ja} << ja << QStringList{en} << true;
    QTest::newRow("English reader, neither")
        << false << QStringList{} << QString() << QStringList{en, ja} << false;
    QTest::newRow("Japanese reader, only the Japanese")
        << true << QStringList{ja} << ja << QStringList{} << false;
    QTest::newRow("Japanese reader, neither")
        << true << QStringList{} << QString() << QStringList{ja} << false;
}

void TestHelpWindow::readerIsToldWhichDocumentIsMissing() {
    QFETCH(bool, japanese);
    QFETCH(QStringList, present);
    QFETCH(QString, shown);
    QFETCH(QStringList, named);
    QFETCH(bool, notice);
    GameFixture f;
    f.copyShippedStages();
    for (const QString& name : std::as_const(present))
        QVERIFY(QFile::copy(shippedFile(qPrintable(name)), f.path(name)));
    HelpWindow h;
    QVERIFY(h.openDocument(f.dir.path() + u'/', japanese).isEmpty());
    auto* browser = h.findChild<QTextBrowser*>(QStringLiteral("document"));
    auto* label = h.findChild<QLabel*>(QStringLiteral("notice"));
    QVERIFY(browser && label);
    QCOMPARE(QFileInfo(browser->source().toLocalFile()).fileName(), shown);
    QCOMPARE(!label->isHidden(), notice);
    const QString said = shown.isEmpty() ? browser->toPlainText() : label->text();
    for (const QString& name : std::as_const(named))
        QVERIFY2(said.contains(name), qPrintable(said));
    if (!japanese && shown.isEmpty())
        QVERIFY2(said.indexOf(QStringLiteral("tarvu_en.hlp")) <
                     said.indexOf(QStringLiteral("tarvu.hlp")),
                 qPrintable(said)); // the one a reader of English is given first comes first
}

void TestHelpWindow::nesting_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("all");
    QTest::addColumn<int>("tables");
    QTest::addColumn<int>("elements"); // start tags of every kind
    QTest::addColumn<int>("cells");
    QTest::newRow("flat") << QStringLiteral("<html><body><p>a<p>b<br><img src=x></body></html>")
                          << 2 << 0 << 6 << 0;
    QTest::newRow("table in a table")
        << QStringLiteral("<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>")
        << 2 << 2 << 6 << 2;
    QTest::newRow("tables side by side")
        << QStringLiteral("<table><tr><td>a</table><table><tr><th>b</table>") << 1 << 1 << 6 << 2;
    QTest::newRow("unclosed lists")
        << QStringLiteral("<ul><li><ul><li><ul><li>x") << 3 << 0 << 6 << 0;
    QTest::newRow("end tags without starts")
        << QStringLiteral("</div></table><b>x</b>") << 1 << 0 << 1 << 0;
    QTest::newRow("an end tag closes what is inside it")
        << QStringLiteral("<div><b><i>x</div><span><u>y</u></span><b>z</b>") << 3 << 0 << 6 << 0;
    QTest::newRow("end tags of elements not open")
        << QStringLiteral("<b><b><b></i></i></i></b><b>x") << 3 << 0 << 4 << 0;
    QTest::newRow("a table closed from outside")
        << QStringLiteral("<div><table><tr><td><table><tr><td>x</div><table>") << 3 << 2 << 8 << 2;
    QTest::newRow("comments and doctype")
        << QStringLiteral("<!DOCTYPE html><!-- <table><table> --><div>x</div>") << 1 << 0 << 1 << 0;
    QTest::newRow("upper case") << QStringLiteral("<TABLE><TR><TD><TABLE></TABLE></TABLE>") << 2
                                << 2 << 4 << 1;
    QTest::newRow("no closing bracket")
        << QStringLiteral("<b><i x=1 <u y=2 <p") << 3 << 0 << 4 << 0;
    QTest::newRow("self-closing") << QStringLiteral("<div/><span/><b>x</b>") << 1 << 0 << 3 << 0;
}

void TestHelpWindow::nesting() {
    QFETCH(QString, html);
    QFETCH(int, all);
    QFETCH(int, tables);
    QFETCH(int, elements);
    QFETCH(int, cells);
    const HtmlNesting n = htmlNesting(html);
    QCOMPARE(n.all, all);
    QCOMPARE(n.tables, tables);
    QCOMPARE(n.elements, qsizetype(elements));
    QCOMPARE(n.cells, qsizetype(cells));
}

// A help file that would hang or crash the viewer is not opened: an "エラー" box names it and
// says why, and no help window stays open.
void TestHelpWindow::unusableDocument_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("deeply nested tables") << QStringLiteral("tables") << QStringLiteral("表が深く");
    QTest::newRow("deeply nested lists") << QStringLiteral("lists") << QStringLiteral("要素が深く");
    QTest::newRow("too large") << QStringLiteral("large") << QStringLiteral("大きすぎます");
    // Within the file's size limit, but more than the window lays out.
    QTest::newRow("too long") << QStringLiteral("long") << QStringLiteral("文書が長すぎます");
    QTest::newRow("too many elements")
        << QStringLiteral("elements") << QStringLiteral("要素が多すぎます");
    QTest::newRow("too many cells")
        << QStringLiteral("cells") << QStringLiteral("セルが多すぎます");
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
    } else if (kind == u"long" || kind == u"elements" || kind == u"cells") {
        QString body;
        if (kind == u"long")
            body = QStringLiteral("<p>") + QString(kMaxHelpCharacters, u'x');
        else if (kind == u"elements")
            body = QStringLiteral("<br>").repeated(kMaxHelpElements);
        else
            body = QStringLiteral("<table><tr>") + QStringLiteral("<td>x").repeated(kMaxHelpCells) +
                   QStringLiteral("<td>y</table>");
        QFile d(path);
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.write(("<html><body>" + body + "</body></html>").toUtf8());
        QVERIFY(d.size() < kHelpFileLimit);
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
    QCOMPARE(b.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("ok.png")))
                 .value<QImage>()
                 .size(),
             QSize(8, 8));
    QVERIFY(
        !b.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pipe.png"))).isValid());
}

// A picture is decoded only when its header says it is within the character picture's sides,
// and a document's pictures together within their budget: one large picture named many times
// over (each name with its own query, so that none is taken from the cache) stops at the budget.
void TestHelpWindow::picturesBounded() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString doc = dir.filePath(QStringLiteral("tarvu.hlp"));
    QFile d(doc);
    QVERIFY(d.open(QIODevice::WriteOnly));
    d.write("<html><body><p>pictures</p></body></html>");
    d.close();
    QVERIFY(!test::writePicture(dir.filePath(QStringLiteral("huge.png")), {2000, 2000}, Qt::red)
                 .isEmpty());
    QVERIFY(!test::writePicture(dir.filePath(QStringLiteral("wide.png")), {4000, 10}, Qt::red)
                 .isEmpty());
    QVERIFY(!test::writePicture(dir.filePath(QStringLiteral("big.png")),
                                {kMaxPictureSide, kMaxPictureSide}, Qt::blue)
                 .isEmpty());
    HelpBrowser b;
    b.setSource(QUrl::fromLocalFile(doc));
    for (const char* name : {"huge.png", "wide.png"})
        QVERIFY2(!b.loadResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(name)))
                      .isValid(),
                 name);
    QCOMPARE(b.pictureBytes(), 0);
    const qint64 one = qint64(kMaxPictureSide) * kMaxPictureSide * 4;
    const int fit = int(kHelpPictureBudget / one);
    int decoded = 0;
    for (int i = 0; i < fit + 5; ++i) {
        const QUrl name(QStringLiteral("big.png?%1").arg(i));
        if (b.loadResource(QTextDocument::ImageResource, name).value<QImage>().width() ==
            kMaxPictureSide)
            ++decoded;
    }
    QCOMPARE(decoded, fit);
    QVERIFY(b.pictureBytes() <= kHelpPictureBudget);
    // Another document starts its own budget.
    const QString other = dir.filePath(QStringLiteral("other.hlp"));
    QVERIFY(QFile::copy(doc, other));
    b.setSource(QUrl::fromLocalFile(other));
    QCOMPARE(b.pictureBytes(), 0);
    QCOMPARE(b.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("big.png?x")))
                 .value<QImage>()
                 .width(),
             kMaxPictureSide);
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

void TestHelpWindow::uiLanguage_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<bool>("cLocale");
    QTest::addColumn<bool>("japanese");
    const auto list = [](const char* l) { return QString::fromLatin1(l).split(u','); };
    QTest::newRow("ja_JP") << list("ja-JP,ja-Jpan-JP,ja") << false << true;
    QTest::newRow("bare ja") << list("ja") << false << true;
    QTest::newRow("ja with underscore") << list("ja_JP") << false << true;
    QTest::newRow("C") << list("C") << true << true;
    QTest::newRow("POSIX by name") << list("POSIX") << false << true;
    QTest::newRow("nothing asked for") << QStringList() << false << true;
    QTest::newRow("en_US") << list("en-US,en-Latn-US,en") << false << false;
    QTest::newRow("de_DE") << list("de-DE,de-Latn-DE,de") << false << false;
    QTest::newRow("English first, Japanese second") << list("en-GB,ja-JP,ja") << false << false;
    QTest::newRow("Japanese first, English second") << list("ja,en-US") << false << true;
    QTest::newRow("C locale with LANGUAGE=en") << list("en,en-Latn-US") << true << true;
    // Javanese ("jv") and Jamaican ("jam") are not Japanese.
    QTest::newRow("jam") << list("jam-JM") << false << false;
    QTest::newRow("jv") << list("jv-ID") << false << false;
}

void TestHelpWindow::uiLanguage() {
    QFETCH(QStringList, languages);
    QFETCH(bool, cLocale);
    QFETCH(bool, japanese);
    QCOMPARE(japaneseUi(languages, cLocale), japanese);
}

// Which document the window opens: the English one for a player who reads English, wherever it
// is found, and the Japanese one when there is no English one.
void TestHelpWindow::documentForTheLanguage_data() {
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QStringList>("inCurrent"); // the documents in the current folder
    QTest::addColumn<QStringList>("inProgram"); // and in the program folder
    QTest::addColumn<QString>("expected");      // "program/NAME" or empty
    const QString ja = QStringLiteral("tarvu.hlp");
    const QString en = QStringLiteral("tarvu_en.hlp");
    QTest::newRow("English, both shipped")
        << false << QStringList() << QStringList{ja, en} << "program/" + en;
    QTest::newRow("Japanese, both shipped")
        << true << QStringList() << QStringList{ja, en} << "program/" + ja;
    QTest::newRow("English, only the Japanese shipped")
        << false << QStringList() << QStringList{ja} << "program/" + ja;
    QTest::newRow("English, never the current folder")
        << false << QStringList{en} << QStringList{ja, en} << "program/" + en;
    QTest::newRow("English, only in the current folder")
        << false << QStringList{ja, en} << QStringList() << QString();
    QTest::newRow("Japanese, only in the current folder")
        << true << QStringList{ja} << QStringList() << QString();
    QTest::newRow("English beats the Japanese in the current folder")
        << false << QStringList{ja} << QStringList{en} << "program/" + en;
    QTest::newRow("Japanese ignores an English document")
        << true << QStringList{en} << QStringList{ja} << "program/" + ja;
    QTest::newRow("Japanese, only the English there")
        << true << QStringList() << QStringList{en} << QString();
    QTest::newRow("English, none") << false << QStringList() << QStringList() << QString();
}

void TestHelpWindow::documentForTheLanguage() {
    QFETCH(bool, japanese);
    QFETCH(QStringList, inCurrent);
    QFETCH(QStringList, inProgram);
    QFETCH(QString, expected);
    QTemporaryDir current;
    QTemporaryDir program;
    QVERIFY(current.isValid() && program.isValid());
    for (const QString& name : std::as_const(inCurrent))
        QVERIFY(QFile::copy(m_document, QDir(current.path()).filePath(name)));
    for (const QString& name : std::as_const(inProgram))
        QVERIFY(QFile::copy(m_document, QDir(program.path()).filePath(name)));
    QVERIFY(QDir::setCurrent(current.path()));
    QString want;
    if (expected.startsWith(u"program/"))
        want = QDir(program.path()).filePath(expected.mid(8));
    const QString found = findHelpFile(program.path() + u'/', japanese);
    QCOMPARE(found.isEmpty() ? QString() : QFileInfo(found).canonicalFilePath(),
             want.isEmpty() ? QString() : QFileInfo(want).canonicalFilePath());
}

// Run by the test command under LC_ALL=en_US.UTF-8, ja_JP.UTF-8 and C, each with the document
// the window must open there; skipped when run without that.
void TestHelpWindow::followsTheSystemLanguage() {
    QString expected = qEnvironmentVariable("TARVU_EXPECTED_HELP");
    if (expected.isEmpty())
        QSKIP("run by the test command under a given locale");
#ifdef Q_OS_WIN
    // Windows chooses by the user's display language, asked of Windows itself here.
    if (expected == u"windows")
        expected = PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE
                       ? QStringLiteral("tarvu.hlp")
                       : QStringLiteral("tarvu_en.hlp");
#endif
    GameFixture f;
    f.copyShippedStages();
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    QVERIFY(QFile::copy(shippedFile("tarvu.hlp"), f.path(QStringLiteral("tarvu.hlp"))));
    QVERIFY(QFile::copy(shippedFile("tarvu_en.hlp"), f.path(QStringLiteral("tarvu_en.hlp"))));
    MainWindow& w = f.start();
    HelpWindow* h = showHelpWindow(&w, f.session->folder().dataFolder());
    QVERIFY(h);
    QCOMPARE(QFileInfo(document(h)->source().toLocalFile()).fileName(), expected);
    const QString title = expected == u"tarvu_en.hlp" ? QStringLiteral("Tarvu for Windows Help")
                                                      : QStringLiteral("Tarvu for Windows ヘルプ");
    QVERIFY2(document(h)->toPlainText().startsWith(title), qPrintable(QLocale::system().name()));
}

// The documents that ship: within the reader's limits, every link within the document leads to
// an anchor the help window's reader finds, and the contents list every topic.
void TestHelpWindow::shippedDocument_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("english");
    QTest::newRow("Japanese") << QStringLiteral("tarvu.hlp") << false;
    QTest::newRow("English") << QStringLiteral("tarvu_en.hlp") << true;
}

void TestHelpWindow::shippedDocument() {
    QFETCH(QString, name);
    QFETCH(bool, english);
    const QString path = shippedFile(name.toLatin1().constData());
    QVERIFY2(helpDocumentProblem(path).isEmpty(), qPrintable(helpDocumentProblem(path)));
    QVERIFY(QFileInfo(path).size() < kHelpFileLimit / 16); // far from the limit
    const QString html = readAll(path);
    const HtmlNesting nesting = htmlNesting(html);
    QVERIFY(nesting.all <= 8);
    QVERIFY(nesting.tables <= 1);

    const QStringList anchors = anchorsOf(html);
    for (const QString& target : linksOf(html))
        QVERIFY2(anchors.contains(target), qPrintable(target));
    // Every topic is listed in the contents, and the contents name each topic once.
    const QStringList contents = contentsLinksOf(html);
    QVERIFY(!contents.isEmpty());
    QCOMPARE(QSet<QString>(contents.begin(), contents.end()).size(), contents.size());
    static const QRegularExpression heading(QStringLiteral(R"re(<h2><a name="([^"]*)">)re"));
    for (const QRegularExpressionMatch& m : heading.globalMatch(html))
        if (m.captured(1) != u"mokuji")
            QVERIFY2(contents.contains(m.captured(1)), qPrintable(m.captured(1)));

    if (english) {
        QVERIFY(html.contains(QStringLiteral("<html lang=\"en\">")));
        const QString outside = firstJapanese(withoutWordTable(html));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        // The word table is there, and it is where the Japanese words are.
        QVERIFY(!firstJapanese(html).isEmpty());
    }
}

// The English document is the same document: the same anchors in the same order, the same
// contents, and links to the same places.
void TestHelpWindow::englishDocumentMatchesTheJapanese() {
    const QString japanese = readAll(shippedFile("tarvu.hlp"));
    const QString english = readAll(shippedFile("tarvu_en.hlp"));
    QVERIFY(!japanese.isEmpty() && !english.isEmpty());
    QCOMPARE(anchorsOf(english), anchorsOf(japanese));
    QCOMPARE(contentsLinksOf(english), contentsLinksOf(japanese));
    // Outside the index, whose entries follow each language's alphabet, the links run alike.
    const auto bodyLinks = [](const QString& html) {
        const qsizetype body = html.indexOf(QStringLiteral("name=\"asobikata\">1."));
        return linksOf(html.mid(body));
    };
    QCOMPARE(bodyLinks(english), bodyLinks(japanese));
    const auto indexTargets = [](const QString& html) {
        const qsizetype start = html.indexOf(QStringLiteral("name=\"sakuin\""));
        const qsizetype end = html.indexOf(QStringLiteral("name=\"asobikata\""));
        QStringList t = linksOf(html.mid(start, end - start));
        t.removeDuplicates();
        t.sort();
        return t;
    };
    // The English index leads to every place the Japanese one does (and to the word table too).
    const QStringList englishIndex = indexTargets(english);
    for (const QString& target : indexTargets(japanese))
        QVERIFY2(englishIndex.contains(target), qPrintable(target));
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
