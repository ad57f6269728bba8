// SPDX-License-Identifier: MIT
#pragma once
// One run of a stage as one value: the stage, the board, the move count, the log, the replay's
// place in the log, and the move the window is showing. The keys and the replay's letters change
// it here; a saved position is a snapshot of it. Loading files, asking the player and writing
// records are the session's business around it.
#include "core/formats/positionfile.h"
#include "core/movelog.h"
#include "core/playfield.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace tarvu {

// The move counter is a 16-bit number in every file that holds it: it stops at the largest one
// instead of overflowing, and play goes on.
inline constexpr std::int16_t kMaxMoveCount = std::numeric_limits<std::int16_t>::max();

// A move is shown in this many ticks of the window's animation timer.
inline constexpr int kTicksPerMove = 10;

// A key as the game tells keys apart; the window maps its toolkit's keys to these.
enum class GameKey { Up, Down, Left, Right, Escape, Other };

// The direction an arrow key moves the character; none for the other keys.
std::optional<Direction> directionOf(GameKey key);

// What a key did.
struct KeyResult {
    enum class Kind {
        Ignored, // a move is being shown, a replay runs, the character is out, or no arrow
        Exit,    // Esc: the window leaves at once (the session's exitForResume)
        Refused, // the warning sound
        Moved,   // the move has been made; the window shows `move`
    };
    Kind kind = Kind::Ignored;
    Move move;
};

// What one tick of the replay timer did.
struct ReplayStep {
    enum class Kind {
        Waiting, // the window still shows the last move: the letter waits for the next tick
        Issued,  // the next letter's move has been made; the window shows `move`
        Ended,   // no replay runs, or it has just ended
    };
    Kind kind = Kind::Ended;
    Move move;
};

// What follows once a move has been shown to its end.
struct AfterMove {
    bool replayEnded = false; // the replay has played its last letter, or the exit move
    bool cleared = false;     // the character has left: the run is finished
    bool operator==(const AfterMove&) const = default;
};

// The last move made on the board, and how far the window has shown it. Every frame of the
// window is drawn from the board, this move and its ticks: before the first tick the pictures
// stand where the board stood before the move, and after the last one where it stands now.
struct ShownMove {
    Move move;
    int ticks = 0;                // the ticks shown so far, 0..kTicksPerMove
    std::int16_t countBefore = 0; // the move count the window shows until the first tick
    [[nodiscard]] bool shownToEnd() const { return ticks >= kTicksPerMove; }
    bool operator==(const ShownMove&) const = default;
};

class Play {
public:
    [[nodiscard]] int stage() const { return m_stage; }
    [[nodiscard]] std::int16_t moveCount() const { return m_moveCount; }
    [[nodiscard]] const MoveLog& log() const { return m_log; }
    [[nodiscard]] const PlayField& board() const { return m_board; }
    [[nodiscard]] bool replaying() const { return m_replaying; }
    // The letters of the log the replay has issued.
    [[nodiscard]] qsizetype replayed() const { return m_replayed; }
    // The last move made on this board, also once it has been shown to its end; none after the
    // board was put up.
    [[nodiscard]] const std::optional<ShownMove>& shownMove() const { return m_shown; }
    // A move has been made that the window has not yet shown to its end. Until then keys and
    // replay letters are dropped.
    [[nodiscard]] bool showingMove() const { return m_shown && !m_shown->shownToEnd(); }

    // Puts a stage or a saved position on the board. The replay is left alone; a move still
    // being shown belongs to the board that is replaced, and is dropped.
    void setUp(int stage, std::int16_t moveCount, const CellTypes& types, int cell, MoveLog log);
    // Takes the stage number of a stage that could not be put on the board: the labels show it
    // while there is no board at all.
    void setStageWithoutBoard(int stage) { m_stage = stage; }

    // Moves have been made on the stage and the character is still on the board, as far as the
    // player can see: while the exit move is being shown the finished run has not been judged.
    [[nodiscard]] bool needsClearConfirmation() const;

    // A key makes its move at once: board, move count and log change before the window shows it.
    KeyResult press(GameKey key);
    // One tick of the replay timer: makes the next letter's move once the last one has been
    // shown. A letter the movement rules refuse (a hand-made solution file) ends the replay
    // before it.
    ReplayStep replayTick();
    // One tick of the animation timer shows the move one tick further. On its last tick it is
    // shown to its end, and what follows is returned; nothing otherwise.
    std::optional<AfterMove> showTick();
    // The move is shown to its end at once. Nothing follows when no move was being shown.
    AfterMove moveShown();

    // Replays `sequence` from where the board stands (the stage's start).
    void startReplay(MoveLog sequence);
    // Stops a replay; when one was running the log keeps the letters it has issued. Returns
    // whether one was running.
    bool stopReplay();

    // The position as the log describes it: during a replay, the log cut to the letters played,
    // so that a saved position always holds a position its log leads to.
    [[nodiscard]] SavedPosition snapshot() const;

private:
    // Counts a move the rules allowed, makes it on the board, and waits for the window to show it.
    Move makeMove(Direction d, const MoveDecision& decision);

    int m_stage = 1;
    std::int16_t m_moveCount = 0;
    MoveLog m_log;
    PlayField m_board;
    bool m_replaying = false;
    qsizetype m_replayed = 0;
    std::optional<ShownMove> m_shown;
};

} // namespace tarvu
