#pragma once
// The program-wide state that every part of the game reads and writes.
#include "records/kiroku.h"

#include <QString>

#include <cstdint>

namespace tarvu {

struct Game {
    QString appPath;         // the program folder, always ending in the separator
    int men = 1;             // current stage 1..100 (0 only as the stage dialog's "cancelled")
    std::int16_t tekazu = 0; // moves made on the current stage
    QString tejun;           // the move log in reduced form
    KirokuTable kiroku;      // best records
    QString playerName;
    int beepSw = 0; // 1 = warning sound off

    QString dataPath(const QString& fileName) const { return appPath + fileName; }
};

} // namespace tarvu
