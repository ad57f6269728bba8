// SPDX-License-Identifier: MIT
#include "ui/helpwindow.h"

#include "core/formats/textio.h"
#include "core/gamefolder.h"
#include "ui/characterpicture.h"
#include "ui/dialogs/dialogframe.h"
#include "ui/language.h"
#include "ui/programicon.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tarvu {

QString findHelpFile(const QString& dataFolder, bool japanese) {
    // A player who reads English gets the English document when it is there, and the Japanese
    // one only when there is no English one: some help beats none.
    const GameFolder folder(dataFolder);
    QStringList paths;
    if (!japanese)
        paths.append(folder.englishHelpFile());
    paths.append(folder.helpFile());
    for (const QString& path : std::as_const(paths)) {
        const QFileInfo fi(path);
        if (fi.exists())
            return fi.absoluteFilePath();
    }
    return {};
}

QString findHelpFile(const QString& dataFolder) {
    return findHelpFile(dataFolder, japaneseUi());
}

HtmlNesting htmlNesting(const QString& html) {
    // Elements without an end tag, and those whose end tag may be left out (the next one of the
    // kind, or the end of the parent, closes them), add no depth.
    static const QStringList kFlat = {
        QStringLiteral("area"),   QStringLiteral("base"),     QStringLiteral("br"),
        QStringLiteral("col"),    QStringLiteral("embed"),    QStringLiteral("hr"),
        QStringLiteral("img"),    QStringLiteral("input"),    QStringLiteral("link"),
        QStringLiteral("meta"),   QStringLiteral("param"),    QStringLiteral("source"),
        QStringLiteral("track"),  QStringLiteral("wbr"),      QStringLiteral("p"),
        QStringLiteral("li"),     QStringLiteral("dt"),       QStringLiteral("dd"),
        QStringLiteral("tr"),     QStringLiteral("td"),       QStringLiteral("th"),
        QStringLiteral("thead"),  QStringLiteral("tbody"),    QStringLiteral("tfoot"),
        QStringLiteral("option"), QStringLiteral("colgroup"), QStringLiteral("caption")};
    HtmlNesting deepest;
    // The open elements, innermost last, and how many of each name are open: an end tag whose
    // name is not open is passed over at once, and every element is closed at most once, so the
    // pass stays linear however the tags are mixed.
    QStringList open;
    QHash<QString, int> openCount;
    int tables = 0;
    const qsizetype n = html.size();
    // The next '>' from where the scan is; -1 once there is none left. Kept rather than searched
    // for at every '<', which would scan the rest of a text without '>' again and again.
    qsizetype nextClose = html.indexOf(u'>');
    for (qsizetype i = html.indexOf(u'<'); i >= 0 && i < n; i = html.indexOf(u'<', i + 1)) {
        if (QStringView(html).mid(i, 4) == QLatin1StringView("<!--")) {
            const qsizetype end = html.indexOf(QLatin1StringView("-->"), i + 4);
            if (end < 0)
                break;
            i = end;
            continue;
        }
        qsizetype j = i + 1;
        const bool closing = j < n && html.at(j) == u'/';
        if (closing)
            ++j;
        const qsizetype nameStart = j;
        while (j < n && (html.at(j).isLetterOrNumber()))
            ++j;
        if (j == nameStart)
            continue; // "<!DOCTYPE", "< ", a stray "<"
        const QString name = html.mid(nameStart, j - nameStart).toLower();
        if (nextClose >= 0 && nextClose < j)
            nextClose = html.indexOf(u'>', j);
        const bool selfClosing = nextClose > 0 && html.at(nextClose - 1) == u'/';
        if (!closing) {
            ++deepest.elements;
            if (name == u"td" || name == u"th")
                ++deepest.cells;
        }
        if (kFlat.contains(name) || selfClosing)
            continue;
        if (!closing) {
            open.append(name);
            ++openCount[name];
            if (name == u"table")
                ++tables;
            deepest.all = std::max(deepest.all, int(open.size()));
            deepest.tables = std::max(deepest.tables, tables);
            continue;
        }
        const auto count = openCount.find(name);
        if (count == openCount.end() || *count == 0)
            continue; // an end tag without its start closes nothing
        // It closes the innermost element of its name and every element inside that one.
        for (;;) {
            const QString inner = open.takeLast();
            --openCount[inner];
            if (inner == u"table")
                --tables;
            if (inner == name)
                break;
        }
    }
    return deepest;
}

namespace {

QString layoutProblem(const QString& html) {
    if (html.size() > kMaxHelpCharacters)
        return HelpWindow::tr("文書が長すぎます（%1 文字。上限は %2 文字です）")
            .arg(QString::number(html.size()), QString::number(kMaxHelpCharacters));
    const HtmlNesting n = htmlNesting(html);
    if (n.tables > kMaxTableNesting)
        return HelpWindow::tr("表が深く入れ子になりすぎています（%1 段。上限は %2 段です）")
            .arg(QString::number(n.tables), QString::number(kMaxTableNesting));
    if (n.all > kMaxHtmlNesting)
        return HelpWindow::tr("要素が深く入れ子になりすぎています（%1 段。上限は %2 段です）")
            .arg(QString::number(n.all), QString::number(kMaxHtmlNesting));
    if (n.elements > kMaxHelpElements)
        return HelpWindow::tr("要素が多すぎます（%1 個。上限は %2 個です）")
            .arg(QString::number(n.elements), QString::number(kMaxHelpElements));
    if (n.cells > kMaxHelpCells)
        return HelpWindow::tr("表のセルが多すぎます（%1 個。上限は %2 個です）")
            .arg(QString::number(n.cells), QString::number(kMaxHelpCells));
    return {};
}

} // namespace

QString helpDocumentProblem(const QString& path) {
    const Result<TextFile> f = readTextFile(path, kHelpFileLimit);
    if (f.status == Status::Missing)
        return HelpWindow::tr("ファイルがありません");
    if (f.status == Status::Unreadable)
        return f.error;
    return layoutProblem(f.value.text);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (!url.isLocalFile())
        return QTextBrowser::loadResource(type, name);
    const QString path = url.toLocalFile();
    const bool picture = type == QTextDocument::ImageResource;
    if (type == QTextDocument::HtmlResource)
        m_pictureBytes = 0; // a new document, whose pictures start the budget again
    const Result<TextFile> f = readTextFile(path, picture ? kPictureFileLimit : kHelpFileLimit);
    if (!f.ok())
        return {};
    if (!picture)
        return layoutProblem(f.value.text).isEmpty() ? QVariant(f.value.bytes) : QVariant();
    // The picture's own header gives its size before anything is decoded.
    QBuffer buffer;
    buffer.setData(f.value.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {};
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (m_pictureBytes + bytes > kHelpPictureBudget)
        return {};
    // Qt's limit on what its decoders allocate holds for the whole program, so the one before is
    // put back at once.
    const int before = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(kPictureAllocationLimitMb);
    const QImage image = reader.read();
    QImageReader::setAllocationLimit(before);
    // A picture of a deep format may take more than four bytes a pixel, so the budget counts the
    // bytes the decoded picture holds rather than its pixels.
    if (image.isNull() || m_pictureBytes + image.sizeInBytes() > kHelpPictureBudget)
        return {};
    m_pictureBytes += image.sizeInBytes();
    return image;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(tr("Tarvu for Windows ヘルプ"));
    setWindowIcon(programIcon());
    resize(680, 600);
    keepOnScreen(this);
    // It goes with the main window: closing that one by its close box still ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto tool = [this](const QString& caption) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    m_contents = tool(tr("目次"));
    m_contents->setObjectName(QStringLiteral("contents"));
    m_back = tool(tr("戻る"));
    m_back->setObjectName(QStringLiteral("back"));
    m_forward = tool(tr("進む"));
    m_forward->setObjectName(QStringLiteral("forward"));
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("document"));
    m_browser->setOpenExternalLinks(true);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_contents);
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addStretch();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->addLayout(bar);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    m_notice->hide(); // a hidden label takes no room: the window looks as it always has
    box->addWidget(m_notice);
    box->addWidget(m_browser);

    connect(m_contents, &QToolButton::clicked, m_browser, &QTextBrowser::home);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
}

QString HelpWindow::openDocument(const QString& dataFolder) {
    return openDocument(dataFolder, japaneseUi());
}

QString HelpWindow::openDocument(const QString& dataFolder, bool japanese) {
    const QString path = findHelpFile(dataFolder, japanese);
    const QString shownFolder = GameFolder::shown(dataFolder).toHtmlEscaped();
    m_notice->hide();
    if (path.isEmpty()) {
        m_browser->clearHistory();
        // A reader of English would have been given either document, so both are named.
        m_browser->setHtml(
            japanese ? tr("<h2>ヘルプファイルが見つかりません</h2>"
                          "<p>ヘルプファイル「%1」が、ゲームのフォルダ（%2）にありません。"
                          "</p>")
                           .arg(QString::fromLatin1(kHelpFileName), shownFolder)
                     : tr("<h2>ヘルプファイルが見つかりません</h2>"
                          "<p>ヘルプファイル「%1」も「%2」も、ゲームのフォルダ（%3）にありません。"
                          "</p>")
                           .arg(QString::fromLatin1(kEnglishHelpFileName),
                                QString::fromLatin1(kHelpFileName), shownFolder));
        m_contents->setEnabled(false);
        return {};
    }
    if (!japanese && QFileInfo(path).fileName() == QLatin1StringView(kHelpFileName)) {
        m_notice->setText(tr("英語のヘルプファイル「%1」がゲームのフォルダにないので、"
                             "日本語のヘルプを表示しています。")
                              .arg(QString::fromLatin1(kEnglishHelpFileName)));
        m_notice->show();
    }
    if (const QString why = helpDocumentProblem(path); !why.isEmpty()) {
        m_browser->clearHistory();
        m_browser->clear();
        m_contents->setEnabled(false);
        return tr("ヘルプファイル「%1」を開けません。\n（%2）").arg(GameFolder::shown(path), why);
    }
    m_contents->setEnabled(true);
    // The document begins with its contents and its index: its start is the topics overview.
    m_browser->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    m_browser->clearHistory();
    return {};
}

HelpWindow* showHelpWindow(QWidget* parent, const QString& dataFolder, QString* problem) {
    // One help window at a time; a second command brings it forward at the start again.
    static QPointer<HelpWindow> window;
    if (!window) {
        window = new HelpWindow(parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (const QString why = window->openDocument(dataFolder); !why.isEmpty()) {
        window->close();
        if (problem)
            *problem = why;
        return nullptr;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace tarvu
