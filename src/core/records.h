// SPDX-License-Identifier: MIT
#pragma once
// The best records: one entry for each stage and how a finished run compares with it. How an
// entry reads on screen is the windows' part (src/ui/recordtext.h).
#include "core/board.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

namespace tarvu {

struct RecordEntry {
    QString date;
    QString time;
    std::int16_t moves = 0; // 0: the stage has no record
    QString name;
    [[nodiscard]] bool hasRecord() const { return moves != 0; }
    bool operator==(const RecordEntry&) const = default;
};

// The best record of every stage, by stage number 1..kStageCount.
class RecordTable {
public:
    RecordEntry& operator[](int stage) { return m_entries[std::size_t(stage - 1)]; }
    const RecordEntry& operator[](int stage) const { return m_entries[std::size_t(stage - 1)]; }
    // The lowest stage without a record, or stage 1 when every stage has one.
    [[nodiscard]] int firstStageWithoutRecord() const;
    bool operator==(const RecordTable&) const = default;

private:
    std::array<RecordEntry, kStageCount> m_entries{};
};

// Whether a record of `candidate` moves beats the entry of `current` moves (0: no record), the
// rule of every merge: a count of 1 or more, and either no record yet or fewer moves. A tie keeps
// the current entry with its date, time and name.
constexpr bool isBetterRecord(std::int16_t candidate, std::int16_t current) {
    return candidate >= 1 && (current == 0 || candidate < current);
}

enum class Verdict { NewRecord, Tie, Worse };

// A run is not better when the stage has a record and the run took as many moves or more
// (compared as signed 16-bit numbers).
Verdict judge(const RecordEntry& best, std::int16_t moves);

QString recordDateText(const QDateTime& now); // "yyyy/MM/dd", whatever the locale
QString recordTimeText(const QDateTime& now); // hours and minutes, "hh:mm"

// The longest player name the game takes, in UTF-16 units: far more than any name needs or the
// record boxes can show, yet small enough that 100 records with such names, and their dates and
// times (held to the same length), stay far below the record file's read limit (100 entries of
// 64 units take under 60 KB of the 16 MiB), so that whatever is written reads back.
inline constexpr qsizetype kMaxNameLength = 64;
// A text cut to kMaxNameLength, never between the two halves of a surrogate pair.
QString cappedText(const QString& text);

// The entry a run makes: the date is taken before the time, from one reading of the clock.
RecordEntry makeRecord(const QDateTime& now, std::int16_t moves, const QString& playerName);

} // namespace tarvu
