// SPDX-License-Identifier: MIT
#pragma once
// The stage-selection dialog " 面の読み込み": all 100 stages with their best records, a "*" for
// the stages with a solution file. It opens on stage 1 and returns the stage chosen. It closes only
// through its two buttons or a double click on a line.
#include <QDialog>

#include <optional>

class QListWidget;

namespace tarvu {

class GameFolder;
class RecordTable;

class StageDialog : public QDialog {
    Q_OBJECT
public:
    StageDialog(const RecordTable& records, const GameFolder& folder, QWidget* parent);

    // The stage the player chose: by OK on the line last clicked, or by a double click. None for
    // Cancel, for the header line, and while the dialog is open.
    [[nodiscard]] std::optional<int> chosenStage() const { return m_chosen; }

protected:
    // Esc does not close the list: only OK, Cancel and a double click do.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int line);

    QListWidget* m_list = nullptr;
    int m_clicked = 1; // the list line last clicked; 0 is the header
    std::optional<int> m_chosen;
};

} // namespace tarvu
