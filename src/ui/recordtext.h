// SPDX-License-Identifier: MIT
#pragma once
// How the records read on screen: the record panel, the completion dialog and the stage list.
// The core decides the verdict and keeps the numbers; these texts are only what the windows show.
#include "core/records.h"

#include <QString>

namespace tarvu {

// What the completion dialog says of a run's verdict.
QString verdictMessage(Verdict v);

// The count as it is shown: 23 gives "23手".
QString recordCountText(int moves);

// The four lines an entry shows: date, time, count and name; "記録なし" and three empty lines for
// a stage without a record.
struct RecordLines {
    QString date, time, moves, name;
};
RecordLines recordLines(const RecordEntry& e);

// The stage list: a header, then one line per stage in fixed columns for a fixed-pitch font.
// Positions from 1: stage number 1-4, count 5-9, mark 10, blank 11, then date, time and name; a
// stage without a record shows "記録なし" from position 12. The mark "*" needs both a record
// and a solution file.
QString stageListHeader();
QString stageListLine(int stage, const RecordEntry& e, bool hasSolutionFile);

} // namespace tarvu
