#pragma once
// The record file "tarvu.rec": 100 lines of "date","time",count,"name", stage 1 first.
#include "records/kiroku.h"

#include <QString>

#include <vector>

namespace tarvu {

inline constexpr char kRecordFileName[] = "tarvu.rec";
inline constexpr int kStages = 100;

struct RecordText {
    KirokuTable table;
    // Stages whose entry could not be read (damaged, or missing from a file that ends early),
    // in ascending order. Their texts are kept where they could be told apart; their count is 0.
    std::vector<int> unreadStages;
    int entries = 0; // well-formed entries read, at most 100
};

// Four fields per stage for 100 stages; where the lines break does not matter. When the text is
// not 100 well-formed entries, it is read line by line instead (line n is stage n), so that one
// damaged line costs only its own stage; whichever reading finds more well-formed entries wins.
// A count below 1 reads as "no record" with its texts kept; entries past the 100th are ignored.
RecordText readRecordText(const QString& text);

// The table of readRecordText; *entriesRead, when given, receives its well-formed entries.
KirokuTable parseRecordFile(const QString& text, int* entriesRead = nullptr);

// Exactly 100 lines, each "date","time",count,"name" and CR LF.
QString formatRecordFile(const KirokuTable& t);

enum class LoadResult { Loaded, Missing, Unreadable };

struct RecordLoad {
    LoadResult status = LoadResult::Missing;
    KirokuTable table;             // empty unless Loaded
    std::vector<int> unreadStages; // Loaded: the stages that could not be read
    QString reason;                // Unreadable: why, for the player
};

// Reads appPath + "tarvu.rec". Missing or unreadable: an empty table; no file is created.
RecordLoad loadRecordFile(const QString& appPath);

// Fills the table from appPath + "tarvu.rec"; missing or unreadable clears it.
LoadResult kirokuLoad(const QString& appPath, KirokuTable& table);

struct RecordSave {
    bool ok = false;
    KirokuTable table; // ok: what the file now holds (the table given, or a better entry from disk)
    QString error;     // a message for the player naming the file
    QString backup;    // the name of the copy kept of a damaged file, when one was made
};

// Replaces appPath + "tarvu.rec" atomically, guarded against losing anything the file holds:
// - the file is read again first, and a stage whose entry there is better (under the merge rule)
//   keeps that entry, so a second copy of the game or an edit meanwhile is never made worse;
// - a file that cannot be read is never replaced;
// - a damaged file is first copied whole beside itself ("tarvu.rec.bak", or a dated name when
//   that is taken), and is not replaced when the copy cannot be made.
[[nodiscard]] RecordSave saveRecordFile(const QString& appPath, const KirokuTable& table);

// saveRecordFile, reporting only success; *error gets its message.
[[nodiscard]] bool kirokuSave(const QString& appPath, const KirokuTable& table,
                              QString* error = nullptr);

// The stages of a list as the player reads them: "5, 17, 51～100".
QString stageRanges(const std::vector<int>& stages);

// The count as the record panel and the completion dialog show it: 23 gives "23手".
QString recordCountText(int tekazu);

// The message for an "エラー" box when a data file could not be written.
QString writeFailedMessage(const QString& fileName, const QString& reason);

} // namespace tarvu
