// SPDX-License-Identifier: MIT
#pragma once
// The play field as the player sees it: the background, the sixteen tile pictures with the
// character above them, and the labels beside the board (stage number, move count, the record
// panel, the replay marker). It works out where every picture stands from the board's cells and
// the tick of the move in progress.
#include "core/playfield.h"
#include "core/records.h"

#include <QPoint>
#include <QWidget>

#include <array>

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
    static constexpr int kCharacterPixels = 32;
    // Six pixels a tick: one move covers one cell in its ten ticks.
    static constexpr int kStepPixels = kCellPixels / PlayField::kTicksPerMove;

    // The top left corner of a cell's tile picture.
    static QPoint cellOrigin(int cell);
    // The top left corner of the character's picture in a cell, centred in it; the place beyond
    // the exit (kOutside) follows the same formula.
    static QPoint characterPosition(int cell);
    // How far a picture moves in one tick towards `d`.
    static QPoint step(Direction d);

    explicit BoardView(QWidget* parent = nullptr);

    // Every picture where the board says, with no move in progress.
    void showBoard(const PlayField& board);
    // The pictures of a move after `ticksDone` of its ticks.
    void showMoveTick(const Move& move, int ticksDone);
    void showStage(int stage);
    void showMoveCount(int count);
    void showBestRecord(const RecordEntry& best);
    void showReplayMarker(bool shown);
    void setCharacterPicture(const QPixmap& picture);

    // Whether every picture stands where the board (with no move in progress) puts it: a soak
    // checks this after every move. Past the exit the character stands where the exit move took
    // it, or where the formula puts the place beyond the exit after a restore.
    bool picturesMatch(const PlayField& board, QString* why = nullptr) const;

private:
    QLabel* label(const char* name, QPoint at, const QFont& font, const QString& text,
                  const QColor& colour);
    void setText(QLabel* label, const QString& text);

    std::array<QLabel*, kCellCount> m_tiles{};
    QLabel* m_character = nullptr;
    QLabel* m_stage = nullptr;
    QLabel* m_moveCount = nullptr;
    QLabel* m_recordDate = nullptr;
    QLabel* m_recordTime = nullptr;
    QLabel* m_recordMoves = nullptr;
    QLabel* m_recordName = nullptr;
    QLabel* m_replayMarker = nullptr;
};

// The number form of the stage and move-count labels: one blank, then the digits.
QString numberForm(int n);

} // namespace tarvu
