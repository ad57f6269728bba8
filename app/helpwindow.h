#pragma once
// The program's own help window: the help document "tarvu.hlp" (HTML), opened at its start,
// where the contents and the index are.
#include <QString>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace tarvu {

inline constexpr char kHelpFileName[] = "tarvu.hlp";

// The help file as the player's viewer would find it from its bare name: in the current folder,
// then in the program folder. Empty when it is in neither.
QString findHelpFile(const QString& appPath);

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the document, or says in the window itself that it cannot be found.
    void openDocument(const QString& appPath);

    QTextBrowser* browser = nullptr;
    QToolButton* cmdMokuji = nullptr; // back to the contents
    QToolButton* cmdBack = nullptr;
    QToolButton* cmdForward = nullptr;
};

// Opens (or brings forward) the non-modal help window and returns it.
HelpWindow* showHelpWindow(QWidget* parent, const QString& appPath);

} // namespace tarvu
