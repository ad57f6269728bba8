// SPDX-License-Identifier: MIT
#include "ui/helpwindow.h"

#include "core/formats/textio.h"
#include "core/gamefolder.h"
#include "ui/dialogframe.h"
#include "ui/programicon.h"
#include "ui/uilanguage.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tarvu {

QString findHelpFile(const QString& programFolder, bool japanese) {
    // A player who reads English gets the English document wherever it is found, and the
    // Japanese one only when there is no English one at all: some help beats none.
    QStringList names;
    if (!japanese)
        names.append(QString::fromLatin1(kEnglishHelpFileName));
    names.append(QString::fromLatin1(kHelpFileName));
    for (const QString& name : std::as_const(names)) {
        for (const QString& candidate : {name, programFolder + name}) {
            const QFileInfo fi(candidate);
            if (fi.exists())
                return fi.absoluteFilePath();
        }
    }
    return {};
}

QString findHelpFile(const QString& programFolder) {
    return findHelpFile(programFolder, japaneseUi());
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
    QStringList open;
    int tables = 0;
    const qsizetype n = html.size();
    for (qsizetype i = html.indexOf(u'<'); i >= 0 && i < n; i = html.indexOf(u'<', i + 1)) {
        if (html.mid(i, 4) == QLatin1StringView("<!--")) {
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
        const qsizetype close = html.indexOf(u'>', j);
        const bool selfClosing = close > 0 && html.at(close - 1) == u'/';
        if (kFlat.contains(name) || selfClosing)
            continue;
        if (!closing) {
            open.append(name);
            if (name == u"table")
                ++tables;
            deepest.all = std::max(deepest.all, int(open.size()));
            deepest.tables = std::max(deepest.tables, tables);
            continue;
        }
        const qsizetype at = open.lastIndexOf(name);
        if (at < 0)
            continue; // an end tag without its start closes nothing
        for (qsizetype k = at; k < open.size(); ++k)
            if (open.at(k) == u"table")
                --tables;
        open.resize(at);
    }
    return deepest;
}

namespace {

QString nestingProblem(const QString& html) {
    const HtmlNesting n = htmlNesting(html);
    if (n.tables > kMaxTableNesting)
        return HelpWindow::tr("表が深く入れ子になりすぎています（%1 段。上限は %2 段です）")
            .arg(QString::number(n.tables), QString::number(kMaxTableNesting));
    if (n.all > kMaxHtmlNesting)
        return HelpWindow::tr("要素が深く入れ子になりすぎています（%1 段。上限は %2 段です）")
            .arg(QString::number(n.all), QString::number(kMaxHtmlNesting));
    return {};
}

} // namespace

QString helpDocumentProblem(const QString& path) {
    const Result<TextFile> f = readTextFile(path, kHelpFileLimit);
    if (f.status == Status::Missing)
        return HelpWindow::tr("ファイルがありません");
    if (f.status == Status::Unreadable)
        return f.error;
    return nestingProblem(f.value.text);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (!url.isLocalFile())
        return QTextBrowser::loadResource(type, name);
    const QString path = url.toLocalFile();
    const bool picture = type == QTextDocument::ImageResource;
    const Result<TextFile> f = readTextFile(path, picture ? kPictureFileLimit : kHelpFileLimit);
    if (!f.ok())
        return {};
    if (!picture && !nestingProblem(f.value.text).isEmpty())
        return {};
    return f.value.bytes;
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
    box->addWidget(m_browser);

    connect(m_contents, &QToolButton::clicked, m_browser, &QTextBrowser::home);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
}

QString HelpWindow::openDocument(const QString& programFolder) {
    const QString path = findHelpFile(programFolder);
    if (path.isEmpty()) {
        m_browser->clearHistory();
        m_browser->setHtml(tr("<h2>ヘルプファイルが見つかりません</h2>"
                              "<p>ヘルプファイル「%1」が、現在のフォルダにもゲームのフォルダ"
                              "（%2）にもありません。</p>")
                               .arg(QString::fromLatin1(kHelpFileName),
                                    GameFolder::shown(programFolder).toHtmlEscaped()));
        m_contents->setEnabled(false);
        return {};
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

HelpWindow* showHelpWindow(QWidget* parent, const QString& programFolder, QString* problem) {
    // One help window at a time; a second command brings it forward at the start again.
    static QPointer<HelpWindow> window;
    if (!window) {
        window = new HelpWindow(parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (const QString why = window->openDocument(programFolder); !why.isEmpty()) {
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
