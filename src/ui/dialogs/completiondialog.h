// SPDX-License-Identifier: MIT
#pragma once
// The completion dialog " おつかれさま": the run just finished beside the stage's best record,
// and the button that asks for the run's moves in the stage's solution file. The window finishes
// the run (compared, and stored as a new record) before the dialog opens, and writes the file
// when the dialog asks for it.
#include "core/session.h"
#include "ui/dialogs/dialogframe.h"

namespace tarvu {

// "閉 じ る" is the only way out, so a reflexive press cannot throw away the chance to write the
// solution.
class CompletionDialog : public FixedDialog {
    Q_OBJECT
public:
    CompletionDialog(const Session::Completion& run, QWidget* parent);

Q_SIGNALS:
    // The player pressed "手順をファイルに出力する"; the dialog stays open.
    void solutionFileAsked();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Arrow keys still held from the last move must not carry the focus to the solution button,
    // where the Enter meant for "閉 じ る" would replace the stage's solution file.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tarvu
