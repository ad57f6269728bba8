#pragma once
// Merging the records of another installation ("tarvu.rec") or of the MS-DOS edition
// ("tarvu.std") into the local table, keeping the better record of every stage.
#include "records/kiroku.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvu {

enum class MergeSource { OtherInstallation, MsDos };

QString mergeFileName(MergeSource s);

// The folder as the player typed it, a separator when it does not end in one ("/" or "\"), then
// the file name. The empty answer names the file in the root folder.
QString mergeSourcePath(const QString& answer, MergeSource s);

struct IncomingRecord {
    QString date, time;
    std::optional<std::int16_t> tekazu; // nullopt: no usable record for this stage
    QString name;
};

// Always 100 entries. Records missing from a short or damaged file, and counts that are not
// 16-bit numbers, come as nullopt counts.
std::vector<IncomingRecord> parseIncomingRec(const QString& text);

// One MS-DOS line: fields 3 (date, its 3rd and 6th characters becoming "/"), 4 (time), 5 (count)
// and 7 (name). Fewer than seven fields, a date shorter than six characters or a count outside
// 16 bits give a nullopt count.
IncomingRecord splitMsdosLine(const QString& line);

// The number at the start of an MS-DOS count field: blanks ignored, 0 when it holds none,
// rounded half to even; nullopt outside 16 bits.
std::optional<std::int16_t> msdosCount(const QString& field);

// Always 100 entries, one line each.
std::vector<IncomingRecord> parseIncomingMsdos(const QString& text);

// Take the incoming count m over the local count k: m >= 1 and either k == 0 or m < k.
bool takeIncoming(std::int16_t local, std::optional<std::int16_t> incoming);

// Stage by stage, either the local entry unchanged or the incoming record whole.
KirokuTable mergeTables(const KirokuTable& local, const std::vector<IncomingRecord>& incoming);

enum class MergeStatus { Done, Missing, Unreadable, WriteFailed };
struct MergeOutcome {
    MergeStatus status;
    QString error; // for Unreadable and WriteFailed: a message for the player
};

// Reads the whole incoming file first, decides every stage in memory, then replaces the local
// record file once, atomically. The table changes only when that write succeeded, so a short or
// damaged file, or the program's own folder named as the source, can never cost a record.
MergeOutcome mergeRecordFile(const QString& appPath, KirokuTable& table, const QString& sourcePath,
                             MergeSource s);

} // namespace tarvu
