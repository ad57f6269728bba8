// SPDX-License-Identifier: MIT
#pragma once
// The program's own help window: the help document "tarvu.hlp" (HTML), or its English edition
// "tarvu_en.hlp", opened at its start, where the contents and the index are.
#include <QString>
#include <QTextBrowser>
#include <QWidget>

class QTextBrowser;
class QToolButton;

class QLabel;

namespace tarvu {

// The help file in `dataFolder`, the folder of the files that come with the game
// (GameFolder::dataFolder()): the program's own folder for a copy in one folder, the install's
// data folder for an installed game. Never the current folder, where anything may lie. Empty when
// it is not there. A player who does not read Japanese is given the English document
// "tarvu_en.hlp", and the Japanese one when there is no English one.
QString findHelpFile(const QString& dataFolder, bool japanese);
// The same for the language of the running system (see language.h).
QString findHelpFile(const QString& dataFolder);

// What the help window would have to lay out: how deeply the elements of an HTML text nest
// (`all` counts every element that needs its end tag, `tables` the tables alone), how many
// elements it has, and how many table cells. One pass over the text, however it nests.
struct HtmlNesting {
    int all = 0;
    int tables = 0;
    qsizetype elements = 0;
    qsizetype cells = 0;
};
HtmlNesting htmlNesting(const QString& html);

// The most the help window lays out. Laying out grows steeply with nesting (each level of tables
// about doubles the time) and with the length of the text and the number of elements and cells,
// so the window refuses what no real help needs: the shipped documents have under 30,000
// characters, 600 elements and 140 cells, and nest less than 10 deep. A document at every limit
// at once is laid out in a fraction of a second.
inline constexpr int kMaxHtmlNesting = 100;
inline constexpr int kMaxTableNesting = 8;
inline constexpr qsizetype kMaxHelpCharacters = qsizetype(256) * 1024;
inline constexpr qsizetype kMaxHelpElements = 10000;
inline constexpr qsizetype kMaxHelpCells = 2000;
// The decoded pictures of one document, all together, in bytes: eight pictures of the largest
// size a picture may have (kMaxPictureSide, as for the character's picture).
inline constexpr qint64 kHelpPictureBudget = qint64(8) * 1024 * 1024 * 4;

// Why the help document at `path` cannot be shown: not a regular file, too large, too long,
// too many elements or cells, nested too deeply. Empty when it can.
QString helpDocumentProblem(const QString& path);

// The browser of the help window: it opens only regular files within the size limits, so that
// no link in a document can hang the program on a pipe or a device.
// Its pictures are decoded within the character picture's bounds, and within a budget for the
// whole document, so that a small file of many pixels, or one picture named many times over,
// cannot fill the memory; a picture past them is left out.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;

    // The bytes of decoded pictures the document now shown holds.
    [[nodiscard]] qint64 pictureBytes() const { return m_pictureBytes; }

private:
    qint64 m_pictureBytes = 0;
};

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the document, or says in the window itself that it cannot be found. Returns why a
    // document that is there cannot be shown (the window then shows nothing of it); else empty.
    QString openDocument(const QString& dataFolder);
    // The same for a reader of Japanese (true) or of English (false). A reader of English who
    // gets the Japanese document, the only one there, is told above it which file is missing.
    QString openDocument(const QString& dataFolder, bool japanese);

private:
    HelpBrowser* m_browser = nullptr;
    QLabel* m_notice = nullptr;        // says which document is missing when another one is shown
    QToolButton* m_contents = nullptr; // back to the start, where the contents are
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
};

// Opens (or brings forward) the non-modal help window and returns it. When the document is there
// but cannot be shown, no window opens: nullptr, and *problem (when given) is a message for an
// "エラー" box naming the file and saying why.
HelpWindow* showHelpWindow(QWidget* parent, const QString& dataFolder, QString* problem = nullptr);

} // namespace tarvu
