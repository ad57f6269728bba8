#pragma once
// The completion dialog's decision: how a finished run compares with the stage's best record.
#include "records/kiroku.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace tarvu {

enum class Verdict { NewRecord, Tie, Worse };

// Not better when the stage has a record and the run took as many moves or more (signed 16-bit).
Verdict judge(const KirokuEntry& previous, std::int16_t tekazu);

QString verdictMessage(Verdict v);

QString recordDateText(const QDateTime& now); // "yyyy/MM/dd", whatever the locale
QString recordTimeText(const QDateTime& now); // hours and minutes, "hh:mm"

// The entry a new record stores; the date is taken before the time.
KirokuEntry makeRecord(const QDateTime& now, std::int16_t tekazu, const QString& playerName);

} // namespace tarvu
