// SPDX-License-Identifier: MIT
#pragma once
// The settings dialog " 設 定": the player name, the warning-sound switch, the character picture
// (built-in, or an icon file with a preview), and the two record-merge buttons, which ask for a
// merge at once. OK returns the settings chosen; the main window stores and applies them, and
// does the merges.
#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvu {

class Platform;
enum class MergeSource;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        QString playerName;
        bool warningSoundOff = false;
        bool characterFromFile = false; // the external option
        QString characterFile;          // the path in the file box, as typed or browsed
    };

    // The dialog opens with the settings in force; `current.characterFromFile` is ignored, an
    // empty file name meaning the built-in character.
    SettingsDialog(const Choice& current, Platform& platform, QWidget* parent);

    // What OK chose; none after Cancel or the close box, and while the dialog is open.
    [[nodiscard]] std::optional<Choice> choice() const { return m_choice; }

Q_SIGNALS:
    // A merge button was pressed and the player typed the folder (`folderAnswer`, as typed). The
    // window merges, redraws its record panel and tells the outcome over the dialog.
    void mergeAsked(const QString& folderAnswer, MergeSource source);

protected:
    // Neither OK nor Cancel answers to Enter or Esc; Enter presses the focused button.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void useBuiltIn();
    void useFile();
    void browse();
    void preview();
    void ok();
    void askMerge(MergeSource source);
    void setFileBoxColour(bool external);
    void showPreview(const QPixmap& picture);

    Platform& m_platform;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_soundOff = nullptr;
    QRadioButton* m_builtIn = nullptr;
    QRadioButton* m_fromFile = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_previewButton = nullptr;
    QLabel* m_preview = nullptr;
    std::optional<Choice> m_choice;
};

} // namespace tarvu
