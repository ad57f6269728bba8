#include "app/helpwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>

namespace tarvu {

void showHelpWindow(QWidget* parent, const QString& appPath) {
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = new QTextBrowser(parent);
        window->setWindowFlag(Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QStringLiteral("Tarvu for Windows ヘルプ"));
        window->resize(640, 560);
    }
    QString path = QStringLiteral("tarvu.hlp");
    if (!QFileInfo::exists(path))
        path = appPath + QStringLiteral("tarvu.hlp");
    if (QFileInfo::exists(path))
        window->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()),
                          QTextDocument::HtmlResource);
    else
        window->setHtml(QStringLiteral("<p>ヘルプファイル「tarvu.hlp」が見つかりません。</p>"));
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace tarvu
