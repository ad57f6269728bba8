// SPDX-License-Identifier: MIT
#pragma once
// The record file "tarvu.rec": 100 lines of "date","time",count,"name", stage 1 first.
#include "core/formats/textio.h"
#include "core/records.h"

#include <QString>

#include <vector>

namespace tarvu {

struct RecordText {
    RecordTable table;
    // Stages whose entry could not be read (damaged, or missing from a file that ends early),
    // in ascending order. Their texts are kept where they could be told apart; their count is 0.
    std::vector<int> unreadStages;
    int entries = 0; // well-formed entries read, at most kStageCount
};

// Four fields per stage for 100 stages; where the lines break does not matter. When the text is
// not 100 well-formed entries, it is read line by line instead (line n is stage n), so that one
// damaged line costs only its own stage; whichever reading finds more well-formed entries wins.
// A count below 1 reads as "no record" with its texts kept; entries past the 100th are ignored.
RecordText readRecordText(const QString& text);

// Exactly 100 lines, each "date","time",count,"name" and CR LF.
QString formatRecordFile(const RecordTable& t);

// The record file at `path`. Missing: an empty table, and no file is made. Unreadable: the error
// names the file.
Result<RecordText> readRecordFile(const QString& path);

struct SavedRecords {
    RecordTable table; // what the file now holds (the table given, or a better entry from disk)
    QString backup;    // the name of the copy kept of a damaged file, when one was made
};

// Replaces the record file at `path` atomically, guarded against losing anything it holds:
// - the file is read again first, and a stage whose entry there is better (under the merge rule)
//   keeps that entry, so a second copy of the game or an edit meanwhile is never made worse;
// - a file that cannot be read is never replaced;
// - a damaged file is first copied whole beside itself ("tarvu.rec.bak", or a dated name when
//   that is taken), and is not replaced when the copy cannot be made.
// The error names the file and says that nothing was saved.
Result<SavedRecords> saveRecordFile(const QString& path, const RecordTable& table);

// The stages of a list as the player reads them: "5, 17, 51～100".
QString stageRanges(const std::vector<int>& stages);

} // namespace tarvu
