// SPDX-License-Identifier: MIT
#pragma once
// What a screen reader finds on the play field: the board as a table of sixteen named cells, the
// stage, move-count and record labels by what they mean, and a notification that speaks what
// each move did. Nothing here draws: the pictures stay as they are, and the keyboard focus stays
// with the main window. The texts are built only when an assistive technology asks for them or is
// listening, so a game played without one does no more work than before.
#include "core/playfield.h"
#include "core/records.h"

#include <QString>

namespace tarvu {

class BoardView;

// The name a screen reader reads for a cell of the board: its row and column, the roads of its
// tile, and whether the character stands there or the exit leads out of it.
QString cellName(const PlayField& board, int cell);

// The names of the labels beside the board.
QString stageLabelName(int stage);
QString moveCountLabelName(int moveCount);
QString recordLabelName(const RecordEntry& best);

// The texts of the notifications.
QString moveAnnouncement(const Move& move, int moveCount);
QString refusalAnnouncement(const PlayField& board, Direction d);
QString stageAnnouncement(int stage, int moveCount, const RecordEntry& best);
QString replayStartAnnouncement(int stage);
QString replayEndAnnouncement();

// Makes the play field's accessible interfaces known to Qt; the first call does it.
void installBoardAccessibility();

// The notifications of the board view. The window sends them only while an assistive technology
// is active (Platform::assistiveTechnologyActive). A move that ends a replay says both in one
// notification.
void announceMoveShown(BoardView& view, const Move& move, int moveCount, bool replayEnded);
void announceRefusal(BoardView& view, const PlayField& board, Direction d);
// A stage put on the board, a restored position, or the start of a replay.
void announceGame(BoardView& view, int stage, int moveCount, const RecordEntry& best,
                  bool replayStarted);
void announceReplayEnd(BoardView& view);
// A cell of the board, or every cell, now shows something else: a screen reader that keeps the
// cells' names reads them again.
void cellChanged(BoardView& view, int cell);
void boardChanged(BoardView& view);

// The text of the last notification and how many have been sent, for the tests.
QString lastAnnouncement(const BoardView& view);
int announcementCount(const BoardView& view);

} // namespace tarvu
