// SPDX-License-Identifier: MIT
#pragma once
// The settings dialog " 設 定": the player name, the warning-sound switch, the character picture
// (built-in, or an icon file with a preview), and the two record-merge buttons, which act at once.
// OK returns the settings chosen; the main window stores and applies them.
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvu {

class Platform;
class Session;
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

    // `recordsChanged` is called when a merge has changed the best records.
    SettingsDialog(Session& session, Platform& platform, std::function<void()> recordsChanged,
                   QWidget* parent);

    // What OK chose; none after Cancel or the close box, and while the dialog is open.
    [[nodiscard]] std::optional<Choice> choice() const { return m_choice; }

protected:
    // Neither OK nor Cancel answers to Enter or Esc; Enter presses the focused button.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void useBuiltIn();
    void useFile();
    void browse();
    void preview();
    void ok();
    void merge(MergeSource source);
    void setFileBoxColour(bool external);
    void showPreview(const QPixmap& picture);

    Session& m_session;
    Platform& m_platform;
    std::function<void()> m_recordsChanged;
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
