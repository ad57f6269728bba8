#pragma once
// The play field's state machine: the key handler's guards and rules, the ten-tick animation of
// each move and its end, and the replay's move source. The main window only mirrors it.
#include "app/game.h"
#include "board/rules.h"
#include "board/stagefile.h"

#include <QPoint>

#include <array>
#include <cstdint>

namespace tarvu {

class Play {
public:
    explicit Play(Game& game) : g(game) {}

    Game& g;

    // Main-window state.
    std::int16_t curPos = 0;
    std::int16_t nextPos = 0;
    std::array<std::int16_t, 16> tileKind{};
    std::array<std::int16_t, 16> cellTile{};
    int stepX = 0;
    float stepY = 0.0f;
    int animStep = 0;
    std::int16_t moveMode = 0; // 0 none, 1 slide, 2 walk
    int saigenMode = 0;        // 1 while a replay runs
    qsizetype saigenIdx = 0;   // as long as the longest log, not a 16-bit count
    bool hasBoard = false;     // false until a stage or a position has been put on the board

    // Where the pictures stand, in client pixels; moved tick by tick like the real pictures.
    QPoint characterPx{};
    std::array<QPoint, 16> slotPx{};

    int typeAt(int cell) const { return tileKind[std::size_t(cellTile[std::size_t(cell)])]; }

    // Puts a stage on the board and resets the play state (counter, log, move in progress).
    // Leaves the replay state alone.
    void loadStage(const Stage& s);
    // Puts a saved position on the board: tiles by cell, tile slot i in cell i.
    void loadPosition(int men, std::int16_t tekazu, const std::array<std::int16_t, 16>& types,
                      std::int16_t cur, const QString& tejun);
    // Abandons a move in progress: every picture jumps to where the board says.
    void abandonMove();

    enum class KeyOutcome {
        Dropped, // busy, replay, off the board, or not an arrow: silent
        Panic,   // Esc: the caller runs the panic exit
        Refused, // the warning sound
        Started, // a move has been set going
    };
    KeyOutcome keyDown(int vk);

    struct TickResult {
        bool active = false;         // a move was in progress
        bool counterChanged = false; // the first tick raised the counter
        int movedSlot = -1;          // the tile slot whose picture moved, for a slide
        bool moveEnded = false;      // the tenth tick completed the move
        bool replayEnded = false;    // the replay has played its last letter
        bool cleared = false;        // the character has left: open the completion dialog
    };
    TickResult tick();

    // Replay: the caller reloads the stage around beginReplay/endReplay as needed.
    void beginReplay();
    enum class ReplayTick { Waiting, Issued, Ended };
    // One tick of the replay timer: issues the next letter, checked by the movement rules.
    // A letter the rules refuse ends the replay there, as a stop would.
    ReplayTick replayTick();
    // Stops a replay; when one was running the log is cut to the letters issued. Returns whether
    // one was running.
    bool stopReplay();

    // Whether the log can take one more letter: it stops growing at kMaxMoveLogLetters, so that
    // every saved position and solution file the game writes can be read back; a letter that
    // cancels the last one always fits.
    bool logCanTake(QChar letter) const;

    // Invariants a test or a soak can check after any step.
    bool consistent(QString* why = nullptr) const;
};

// The number form of the stage and move-count labels: one blank, then the digits.
QString numberForm(int n);

} // namespace tarvu
