#pragma once
// The stage-selection dialog " 面の読み込み": all 100 stages with their records. It hands its
// answer back through the current stage `men`: 1..100, or 0 for cancelled.
#include <QDialog>

#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;

namespace tarvu {

class frmMain;

class frmRead : public QDialog {
    Q_OBJECT
public:
    explicit frmRead(frmMain& main);

    // The Load event: centres the dialog, fills the list and selects stage 1.
    void Form_Load();
    void List1_Click();
    void List1_DblClick();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    std::int16_t selMen = 1; // the list position last clicked (0 is the header)

private:
    frmMain& m_main;
};

} // namespace tarvu
