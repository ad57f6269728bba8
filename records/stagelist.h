#pragma once
// The lines of the stage-selection list: fixed columns for a fixed-pitch font.
#include "records/kiroku.h"

#include <QString>

namespace tarvu {

QString stageListHeader();

// Positions from 1: stage number 1-4, count 5-9, mark 10, blank 11, then date, time and name;
// a stage without a record shows "記録なし" from position 12. The mark "*" needs both a record
// and a solution file.
QString stageListLine(int n, const KirokuEntry& e, bool solutionFileExists);

} // namespace tarvu
