#pragma once
// The settings dialog " 設 定": the player name, the warning-sound switch, the character picture
// (built-in or from an icon file, with a preview) and the two record-merge buttons.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvu {

class frmMain;

class frmSettei : public QDialog {
    Q_OBJECT
public:
    explicit frmSettei(frmMain& main);

    // The Load event, before the dialog is shown: fills the controls from the current settings.
    void Form_Load();
    void optNaizou_Click();
    void optGaibu_Click();
    void cmdSanshou_Click();
    void cmdPreview_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdTaki_Click();
    void cmdMSDOS_Click();

    QLabel* Label2 = nullptr;
    QLineEdit* txtPlayerName = nullptr;
    QCheckBox* chkBeepSw = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optNaizou = nullptr;
    QRadioButton* optGaibu = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtFile = nullptr;
    QPushButton* cmdSanshou = nullptr;
    QPushButton* cmdPreview = nullptr;
    QLabel* Image1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* cmdTaki = nullptr;
    QPushButton* cmdMSDOS = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    // Neither OK nor Cancel answers to Enter or Esc; Enter presses the focused button.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setFileBoxColour(bool external);
    void showPreview(const QPixmap& picture);

    frmMain& m_main;
};

} // namespace tarvu
