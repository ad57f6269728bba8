#pragma once
// The version dialog "  バ ー ジ ョ ン": the program's icon, title, file name and version.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace tarvu {

class frmMain;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(frmMain& main);

    // The running program's file name without its extension ("tarvu" when installed).
    static QString programFileName();
    // The file name and version line: file name, ".exe  Ver. ", major.minor.revision.
    static QString versionLine(const QString& fileName);

    // The Load event, before the dialog is shown: fills the labels and centres the dialog.
    void Form_Load();
    void cmdOK_Click();

    // The file name the version line shows; the running program's unless set before the load.
    QString fileName = programFileName();

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    // "閉じる" is the only way out: Esc and the window manager's close do nothing.
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    frmMain& m_main;
};

} // namespace tarvu
