/*
 * Finds the help file and shows it in a small browser window, of which one at most is kept.
 * showHelpWindow creates or reuses the window and calls openDocument, which searches again each
 * time and shows either the document or a notice. The browser's own history signals switch the
 * back and forward buttons.
 */
#include "app/helpwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvu {

// The bare name is resolved against the current folder. appPath is joined as it is, so it must end
// in a separator. The absolute result stays valid if the current folder changes later.
QString findHelpFile(const QString& appPath) {
    const QString name = QString::fromLatin1(kHelpFileName);
    for (const QString& candidate : {name, appPath + name}) {
        const QFileInfo fi(candidate);
        if (fi.isFile())
            return fi.absoluteFilePath();
    }
    return {};
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Tarvu for Windows ヘルプ"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/tarvu.png")));
    resize(680, 600);
    // It goes with the main window: closing that one by its close box still ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto tool = [this](const QString& caption) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    cmdMokuji = tool(QStringLiteral("目次"));
    cmdBack = tool(QStringLiteral("戻る"));
    cmdForward = tool(QStringLiteral("進む"));
    cmdBack->setEnabled(false);
    cmdForward->setEnabled(false);

    browser = new QTextBrowser(this);
    browser->setOpenExternalLinks(true);

    auto* bar = new QHBoxLayout;
    bar->addWidget(cmdMokuji);
    bar->addWidget(cmdBack);
    bar->addWidget(cmdForward);
    bar->addStretch();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->addLayout(bar);
    box->addWidget(browser);

    connect(cmdMokuji, &QToolButton::clicked, browser, &QTextBrowser::home);
    connect(cmdBack, &QToolButton::clicked, browser, &QTextBrowser::backward);
    connect(cmdForward, &QToolButton::clicked, browser, &QTextBrowser::forward);
    connect(browser, &QTextBrowser::backwardAvailable, cmdBack, &QToolButton::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, cmdForward, &QToolButton::setEnabled);
}

// The resource type is passed explicitly because the ending .hlp does not mark the file as HTML.
void HelpWindow::openDocument(const QString& appPath) {
    const QString path = findHelpFile(appPath);
    if (path.isEmpty()) {
        // Without this, Back could lead from the notice to a document shown earlier.
        browser->clearHistory();
        // The folder is escaped because & or < in its name would be read as markup.
        browser->setHtml(
            QStringLiteral("<h2>ヘルプファイルが見つかりません</h2>"
                           "<p>ヘルプファイル「%1」が、現在のフォルダにもプログラムのフォルダ"
                           "（%2）にもありません。</p>")
                .arg(QString::fromLatin1(kHelpFileName),
                     QDir::toNativeSeparators(appPath).toHtmlEscaped()));
        cmdMokuji->setEnabled(false);
        return;
    }
    // Undoes the disabling left by an earlier failed search in the same window.
    cmdMokuji->setEnabled(true);
    // The document begins with its contents and its index: its start is the topics overview.
    browser->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    browser->clearHistory();
}

HelpWindow* showHelpWindow(QWidget* parent, const QString& appPath) {
    // One help window at a time; a second command brings it forward at the start again.
    static QPointer<HelpWindow> window;
    // Closing deletes the window and the QPointer turns null, so the next command builds a new
    // one. The parent counts only then; for an existing window it is ignored.
    if (!window) {
        window = new HelpWindow(parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->openDocument(appPath);
    window->show();
    // show() does nothing for a window already visible, so raising and activating bring it
    // forward.
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace tarvu
