// SPDX-License-Identifier: MIT
#pragma once
// Merging the records of another installation ("tarvu.rec") or of the MS-DOS edition
// ("tarvu.std") into the local table, keeping the better record of every stage.
#include "core/formats/recordfile.h"
#include "core/records.h"

#include <QString>
#include <QStringList>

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
    std::optional<std::int16_t> moves; // nullopt: no usable record for this stage
    QString name;
};

// Always 100 entries, read exactly as the local record file is read; the stages that could not
// be read come with no count.
std::vector<IncomingRecord> parseIncomingRec(const QString& text);

// The MS-DOS edition's record file "tarvu.std" splits its lines at every comma, with no quoting
// and no trimming: blanks belong to the field, and a name holding a comma arrives cut at it. The
// file is read as whole lines split this way, unlike the game's own files (FieldReader).
QStringList msdosFields(const QString& line);

// One MS-DOS line: fields 3 (date, its 3rd and 6th characters becoming "/"), 4 (time), 5 (count)
// and 7 (name). Fewer than seven fields, a date shorter than six characters or a count outside
// 16 bits give no count.
IncomingRecord splitMsdosLine(const QString& line);

// The number at the start of an MS-DOS count field (leadingNumber): blanks ignored, 0 when it
// holds none, rounded half to even; nullopt outside 16 bits.
std::optional<std::int16_t> msdosCount(const QString& field);

// Always 100 entries, one line each.
std::vector<IncomingRecord> parseIncomingMsdos(const QString& text);

// Stage by stage, either the local entry unchanged or the incoming record whole, when it is
// better (isBetterRecord).
RecordTable mergeTables(const RecordTable& local, const std::vector<IncomingRecord>& incoming);

// Reads the whole incoming file first, decides every stage in memory, then replaces the local
// record file once, atomically (saveRecordFile). The table changes only when that write
// succeeded, so a short or damaged file, or the program's own folder named as the source, can
// never cost a record. Missing when there is no incoming file; Unreadable when it cannot be read;
// WriteFailed when the local record file could not be saved.
Result<void> mergeRecordFile(const QString& recordFile, RecordTable& table,
                             const QString& sourcePath, MergeSource s);

} // namespace tarvu
