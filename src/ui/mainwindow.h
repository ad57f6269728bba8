// SPDX-License-Identifier: MIT
#pragma once
// The main window: the play field, the menu bar, and the two timers (the animation of a move and
// the replay). It maps the keys to the game's, asks the player what a command must ask, calls
// the game, and draws what the game then holds.
#include "core/session.h"
#include "ui/dialogs/settingsdialog.h"

#include <QList>
#include <QMainWindow>
#include <QRect>

#include <optional>

class QTimer;

namespace tarvu {

class BoardView;
class Platform;

// Where a window frame goes so that all of it is on a screen: the frame's own corner when one
// screen's free area holds it whole; moved in just far enough when it is partly outside the free
// area it overlaps most (its top-left corner first when the frame is larger than that area);
// the primary area's top-left corner when it overlaps no screen at all.
QPoint frameCornerOnScreens(const QRect& frame, const QList<QRect>& freeAreas,
                            const QRect& primaryArea);

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kAnimationTickMs = 30;
    static constexpr int kReplayTickMs = 1200;

    MainWindow(Session& session, Platform& platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The whole start-up, before the window is first shown: its place, the preferences, the
    // character, the records, the resumed or the first open stage, and the animation timer.
    void startUp();

    // The menu commands, each also its menu item's action.
    void retry();
    void nextStage();
    void chooseStage();
    void savePosition();
    void restorePosition();
    void endGame(); // stops sounds, stores the window's place and ends the program
    void startReplay();
    void stopReplay();
    void replaySolutionFile();
    void openSettings();
    void openHelp();
    void showVersion();

    // The settings in force, as the settings dialog opens with them.
    [[nodiscard]] SettingsDialog::Choice settingsInForce();

    // The run is finished: the game judges it, and the completion dialog shows the verdict and
    // writes the solution file when the player asks for it.
    void showCompletion();

    // The timers.
    void onAnimationTick();
    void onReplayTick();

    // A key as the game tells keys apart (Shift and the other modifiers are not looked at).
    static GameKey gameKeyOf(int qtKey);

    // Shows an "エラー" box over the window.
    void warn(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Puts the window's outer top-left corner, its frame's, on the point.
    void placeFrameAt(const QPoint& corner);
    // The window is on the screen for the first time: its frame is known.
    void onFirstExpose();
    void buildMenus();
    void handleKey(GameKey key);
    // Esc: saves the position and ends at once; the next start resumes it.
    void exitAtOnce();
    // The clear confirmation before unfinished moves are discarded: true to go on.
    bool confirmClear();
    void beep();
    void loadCharacterSetting();
    // Shows what a command told, after drawing the game when it changed the board.
    void apply(const Outcome& outcome);
    void tell(const Outcome& outcome);
    // Everything from the game: stage, move count, board, best record, replay.
    void showGame();
    // The replay timer and marker as the game's replay stands.
    void showReplay();
    // A key or a replay letter has made a move: its first frame, and the animation timer that
    // shows the rest.
    void showMoveMade();

    Session& m_session;
    std::optional<QPoint> m_frameCorner; // where the frame goes once the window is shown
    Platform& m_platform;
    BoardView* m_view = nullptr;
    QTimer* m_animation = nullptr;
    QTimer* m_replay = nullptr;
};

} // namespace tarvu
