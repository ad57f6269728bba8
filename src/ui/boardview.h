// SPDX-License-Identifier: MIT
#pragma once
// The play field as the player sees it: the background, the sixteen tile pictures with the
// character above them, and the labels beside the board (stage number, move count, the record
// panel, the replay marker). The game makes a move at once; the view shows it over ten ticks,
// starting from the pictures of the board before the move.
#include "core/playfield.h"
#include "core/records.h"

#include <QPoint>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QPixmap;

namespace tarvu {

class BoardView : public QWidget {
    Q_OBJECT
public:
    // The client area of the main window, the size of the background picture.
    static constexpr int kWidth = 372;
    static constexpr int kHeight = 288;
    static constexpr int kCellPixels = 60;
    static constexpr int kBoardOrigin = 24;
    static constexpr int kTicksPerMove = 10;
    // Six pixels a tick: one move covers one cell in its ten ticks.
    static constexpr int kStepPixels = kCellPixels / kTicksPerMove;

    // The top left corner of a cell's tile picture.
    static QPoint cellOrigin(int cell);
    // The top left corner of the character's picture in a cell, centred in it; the place beyond
    // the exit (kOutside) follows the same formula.
    static QPoint characterPosition(int cell);
    // How far a picture moves in one tick towards `d`.
    static QPoint step(Direction d);

    explicit BoardView(QWidget* parent = nullptr);

    // Every picture where the board says; a move being shown is abandoned.
    void showBoard(const PlayField& board);
    // Starts showing a move the game has made. The pictures still show the board before it.
    void startMove(const Move& move);
    // Moves the pictures of the move being shown by one tick. True on its tenth tick, which
    // leaves the pictures showing the board after the move.
    bool showMoveTick();
    [[nodiscard]] bool showingMove() const { return m_move.has_value(); }
    // The ticks of the move being shown that have run, 0..9.
    [[nodiscard]] int ticksShown() const { return m_ticksShown; }
    [[nodiscard]] const std::optional<Move>& moveBeingShown() const { return m_move; }
    void showStage(int stage);
    void showMoveCount(int count);
    void showBestRecord(const RecordEntry& best);
    void showReplayMarker(bool shown);
    void setCharacterPicture(const QPixmap& picture);

    // Whether every picture stands where the board (with no move being shown) puts it: a soak
    // checks this after every move. Past the exit the character stands where the exit move took
    // it, or where the formula puts the place beyond the exit after a restore.
    bool picturesMatch(const PlayField& board, QString* why = nullptr) const;

    // What the pictures and labels show, as a screen reader reads it: the board (after a move's
    // last tick, the board after it), the stage, the move count and the best record.
    [[nodiscard]] const PlayField& boardShown() const { return m_board; }
    [[nodiscard]] int stageShown() const { return m_stageShown; }
    [[nodiscard]] int moveCountShown() const { return m_moveCountShown; }
    [[nodiscard]] const RecordEntry& bestShown() const { return m_bestShown; }

private:
    void setText(QLabel* label, const QString& text);
    // Puts a cell's picture in its cell, showing the tile type (hidden for an empty cell).
    void showTile(int cell, TileType type);

    // The tile picture of each cell. During a slide the picture of the cell the tile leaves moves
    // with it; the cell it enters is empty and its picture hidden until the move ends.
    std::array<QLabel*, kCellCount> m_tiles{};
    QLabel* m_character = nullptr;
    QLabel* m_stage = nullptr;
    QLabel* m_moveCount = nullptr;
    QLabel* m_recordDate = nullptr;
    QLabel* m_recordTime = nullptr;
    QLabel* m_recordMoves = nullptr;
    QLabel* m_recordName = nullptr;
    QLabel* m_replayMarker = nullptr;
    std::optional<Move> m_move;
    int m_ticksShown = 0;
    PlayField m_board;
    int m_stageShown = 0;
    int m_moveCountShown = 0;
    RecordEntry m_bestShown;
};

// The number form of the stage and move-count labels: the old program showed a number with the
// blank that stands for the sign of a non-negative number, so " 12" for 12 and "-3" for -3. No
// file stores this form; the window's pictures depend on it, since the digits start one blank in.
QString numberForm(int n);

} // namespace tarvu
