// SPDX-License-Identifier: MIT
#pragma once
// The move log in reduced form: the letters of the moves made on a stage, where a move undone at
// once by its opposite leaves no trace. It is what a solution file stores, what a saved position
// keeps and what the replay plays.
#include "core/board.h"

#include <QString>

namespace tarvu {

class MoveLog {
public:
    // The longest log the game keeps: a saved position or solution file holding it stays within
    // the size its readers accept (see kMoveFileLimit), so every log written reads back.
    static constexpr qsizetype kMaxLetters = qsizetype(4 << 20) - 1024;

    MoveLog() = default;
    // A log read back from a file, already checked to hold only move letters.
    explicit MoveLog(QString letters) : m_letters(std::move(letters)) {}

    [[nodiscard]] const QString& letters() const { return m_letters; }
    [[nodiscard]] qsizetype size() const { return m_letters.size(); }
    [[nodiscard]] bool isEmpty() const { return m_letters.isEmpty(); }
    [[nodiscard]] Direction at(qsizetype i) const;

    // Whether a move towards `d` fits: one that cancels the last letter always does; one that
    // adds a letter only below kMaxLetters.
    [[nodiscard]] bool canRecord(Direction d) const;
    // Adds the move's letter, or drops the last letter when the move is its opposite.
    void record(Direction d);
    // Keeps the first n letters.
    void truncate(qsizetype n) { m_letters.truncate(n); }
    void clear() { m_letters.clear(); }

    bool operator==(const MoveLog&) const = default;

    // True for U/D, D/U, L/R and R/L.
    static bool isOppositePair(QChar a, QChar b);
    // True when the text holds only the move letters U, D, L and R.
    static bool isMoveSequence(const QString& s);

private:
    QString m_letters;
};

} // namespace tarvu
