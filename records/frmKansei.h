#pragma once
// The completion dialog " おつかれさま": the run beside the stage's best record, the storing of a
// new record, and the solution file of the run.
#include <QDialog>

class QLabel;
class QPushButton;

namespace tarvu {

class frmMain;

class frmKansei : public QDialog {
    Q_OBJECT
public:
    explicit frmKansei(frmMain& main);

    // The Load event, before the dialog is shown: compares, decides and stores a new record.
    void Form_Load();
    void cmdKiroku_Click();
    void cmdClose_Click();

    QLabel* lblMes = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblOldDate = nullptr;
    QLabel* lblOldTime = nullptr;
    QLabel* lblOldTekazu = nullptr;
    QLabel* lblOldName = nullptr;
    QLabel* lblNewDate = nullptr;
    QLabel* lblNewTime = nullptr;
    QLabel* lblNewTekazu = nullptr;
    QLabel* lblNewName = nullptr;
    QPushButton* cmdKiroku = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    // "閉 じ る" is the only way out: Esc (the key that leaves the game) and the window system's
    // close do nothing, so a reflexive press cannot throw away the chance to write the solution.
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Arrow keys still held from the last move must not carry the focus to the solution button,
    // where the Enter meant for "閉 じ る" would replace the stage's solution file.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmMain& m_main;
};

} // namespace tarvu
