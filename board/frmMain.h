#pragma once
// The main window: the play field, the labels beside it and the menu bar. It mirrors the play
// state machine and forwards every event to its handler.
#include "app/game.h"
#include "app/platform.h"
#include "board/play.h"

#include <QColor>
#include <QMainWindow>

#include <array>

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace tarvu {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(Game& game, Platform& platform, QWidget* parent = nullptr);
    ~frmMain() override;

    Game& game() { return m_game; }
    Play& play() { return m_play; }
    Platform& platform() { return m_platform; }

    // The Load event: the whole start-up. The caller shows the window afterwards.
    void Form_Load();

    // Public procedures shared by the handlers and the dialogs.
    void menLoad();
    void tejun_henshuu(const QString& m);
    void MyBeep();
    void tekazuDisp();

    // Handlers.
    void Form_KeyDown(int keyCode);
    void Timer1_Timer();
    void Timer2_Timer();
    void mnuRetry_Click();
    void mnuNext_Click();
    void mnuRead_Click();
    void mnuKiroku_Click();
    void mnuKaifuku_Click();
    void mnuEnd_Click();
    void mnuSaigenStart_Click();
    void mnuSaigenStop_Click();
    void mnuSaigenFile_Click();
    void mnuSettei_Click();
    void mnuHelpOpen_Click();
    void mnuVer_Click();

    // The clear confirmation before unfinished moves are discarded: true to go on.
    bool clearConfirm();
    // Sets the character's picture (Image2).
    void setCharacterPicture(const QPixmap& picture);
    // Shows the error of a failed write (title "エラー").
    void showError(const QString& text);
    // Says that the settings store did not take a write, and what follows from that.
    void settingsNotSaved(const QString& consequence);

    // Maps a Qt key to the Windows virtual-key code the handler works with (0 for others).
    static int virtualKeyOf(int qtKey);

    // Controls, named as on the form.
    QLabel* Label1 = nullptr;
    QLabel* lblMen = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblTekazu = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblRecTekazu = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblSaigen = nullptr;
    std::array<QLabel*, 16> Image1{};
    QLabel* Image2 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuRetry = nullptr;
    QAction* mnuNext = nullptr;
    QAction* mnuRead = nullptr;
    QAction* mnuKiroku = nullptr;
    QAction* mnuKaifuku = nullptr;
    QAction* mnuEnd = nullptr;
    QMenu* mnuSaigen = nullptr;
    QAction* mnuSaigenStart = nullptr;
    QAction* mnuSaigenStop = nullptr;
    QAction* mnuSaigenFile = nullptr;
    QAction* mnuSettei = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpOpen = nullptr;
    QAction* mnuVer = nullptr;

    QWidget* client() const { return m_client; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the completion dialog after the exit move, then refreshes the record panel.
    void showKansei();
    // Esc: saves the position and ends the program at once.
    void panicExit();
    // Start-up pieces, in the order the Load event runs them.
    void loadRecords();      // the best-record table
    bool panicResumeCheck(); // true when a panic exit's position has been resumed
    bool restorePosition();  // puts tarvu.bku on the board; false (after a message) if not
    bool savePosition();     // writes tarvu.bku; false (after a message) if it cannot
    void openStartStage();   // the lowest stage without a record, or stage 1
    // A write of start-up's; a failing store is said once.
    void startupSetting(const QString& section, const QString& key, const QString& value);
    void buildForm();
    void buildMenus();
    void setLabelText(QLabel* label, const QString& text);
    // Mirrors the board: every picture where the play state says.
    void placeAllPictures();
    void showStageLabels();

    Game& m_game;
    Platform& m_platform;
    Play m_play;
    QWidget* m_client = nullptr;
    QLabel* m_background = nullptr;
    int m_loadedMen = 0; // the stage on the board, to fall back to when a load fails
    bool m_settingsFailureShown = false; // start-up has said that the store fails
};

// The folder that holds the program, ending in the separator.
QString programFolder();

// Gives a dialog its caption and fixed client size, with no control box unless a close box is
// asked for, and a ground colour of its own when one is given.
void formDialog(QWidget* dialog, const QString& caption, const QSize& client,
                const QColor& ground = {}, bool closeBox = false);

// Centres a dialog over the main window: its top is the main window's top plus half the
// difference of the outer heights, and the same for the left.
void centreOver(QWidget* dialog, const QWidget* mainWindow);

} // namespace tarvu
