#pragma once
// The record file "tarvu.rec": 100 lines of "date","time",count,"name", stage 1 first.
#include "records/kiroku.h"

#include <QString>

namespace tarvu {

inline constexpr char kRecordFileName[] = "tarvu.rec";
inline constexpr int kStages = 100;

// Four fields per stage for 100 stages; where the lines break does not matter. A file that ends
// early leaves the remaining stages empty; a count that is not a 16-bit number reads as 0 (no
// record) with its texts kept; entries past the 100th are ignored. *entriesRead, when given,
// receives the number of complete entries found (at most 100).
KirokuTable parseRecordFile(const QString& text, int* entriesRead = nullptr);

// Exactly 100 lines, each "date","time",count,"name" and CR LF.
QString formatRecordFile(const KirokuTable& t);

enum class LoadResult { Loaded, Missing, Unreadable };

// Fills the table from appPath + "tarvu.rec". Missing or unreadable: the table is cleared and no
// file is created.
LoadResult kirokuLoad(const QString& appPath, KirokuTable& table);

// Replaces appPath + "tarvu.rec" atomically; on failure the old file stays whole and *error gets
// the system's reason.
bool kirokuSave(const QString& appPath, const KirokuTable& table, QString* error = nullptr);

// The count as the record panel and the completion dialog show it: 23 gives "23手".
QString recordCountText(int tekazu);

// The message for an "エラー" box when a data file could not be written.
QString writeFailedMessage(const QString& fileName, const QString& reason);

} // namespace tarvu
