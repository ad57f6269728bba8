// SPDX-License-Identifier: MIT
#pragma once
// The completion dialog " おつかれさま": the run just finished beside the stage's best record,
// and the button that writes the run's moves to the stage's solution file. The run is finished
// (compared, and stored as a new record) by the game as the dialog opens.
#include <QDialog>

namespace tarvu {

class Platform;
class Session;

class CompletionDialog : public QDialog {
    Q_OBJECT
public:
    CompletionDialog(Session& session, Platform& platform, QWidget* parent);

protected:
    // "閉 じ る" is the only way out: Esc (the key that leaves the game) and the window system's
    // close do nothing, so a reflexive press cannot throw away the chance to write the solution.
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Arrow keys still held from the last move must not carry the focus to the solution button,
    // where the Enter meant for "閉 じ る" would replace the stage's solution file.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void writeSolution();

    Session& m_session;
    Platform& m_platform;
};

} // namespace tarvu
