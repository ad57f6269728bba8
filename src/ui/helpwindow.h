// SPDX-License-Identifier: MIT
#pragma once
// The program's own help window: the help document "tarvu.hlp" (HTML), or its English edition
// "tarvu_en.hlp", opened at its start, where the contents and the index are.
#include <QString>
#include <QTextBrowser>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace tarvu {

// The help file as the player's viewer would find it from its bare name: in the current folder,
// then in the program folder. Empty when it is in neither. A player who does not read Japanese
// is given the English document "tarvu_en.hlp", looked for the same way, and the Japanese one
// when the English one is in neither folder.
QString findHelpFile(const QString& programFolder, bool japanese);
// The same for the language of the running system (see uilanguage.h).
QString findHelpFile(const QString& programFolder);

// How deeply the elements of an HTML text nest: `all` counts every element that needs its end
// tag, `tables` the tables alone. Laying out a document grows steeply with its nesting (each
// level of tables about doubles the time), so the help window refuses documents nested deeper
// than any real help needs.
struct HtmlNesting {
    int all = 0;
    int tables = 0;
};
HtmlNesting htmlNesting(const QString& html);
inline constexpr int kMaxHtmlNesting = 100;
inline constexpr int kMaxTableNesting = 8;

// Why the help document at `path` (or a picture of it) cannot be shown: not a regular file, too
// large, nested too deeply. Empty when it can.
QString helpDocumentProblem(const QString& path);

// The browser of the help window: it opens only regular files within the size limits, so that
// no link in a document can hang the program on a pipe or a device.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
};

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the document, or says in the window itself that it cannot be found. Returns why a
    // document that is there cannot be shown (the window then shows nothing of it); else empty.
    QString openDocument(const QString& programFolder);

private:
    HelpBrowser* m_browser = nullptr;
    QToolButton* m_contents = nullptr; // back to the start, where the contents are
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
};

// Opens (or brings forward) the non-modal help window and returns it. When the document is there
// but cannot be shown, no window opens: nullptr, and *problem (when given) is a message for an
// "エラー" box naming the file and saying why.
HelpWindow* showHelpWindow(QWidget* parent, const QString& programFolder,
                           QString* problem = nullptr);

} // namespace tarvu
