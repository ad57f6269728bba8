#include "records/completion.h"

namespace tarvu {

Verdict judge(const KirokuEntry& previous, std::int16_t tekazu) {
    if (previous.tekazu != 0 && tekazu >= previous.tekazu)
        return tekazu == previous.tekazu ? Verdict::Tie : Verdict::Worse;
    return Verdict::NewRecord;
}

QString verdictMessage(Verdict v) {
    switch (v) {
    case Verdict::NewRecord:
        return QStringLiteral("新しい記録です。おめでとう！");
    case Verdict::Tie:
        return QStringLiteral("惜しい！ タイ記録です。");
    case Verdict::Worse:
        break;
    }
    return QStringLiteral("よくがんばりました。");
}

QString recordDateText(const QDateTime& now) {
    // Year/month/day as the game's home platform writes its short date, whatever the locale, so
    // that records made under any locale read alike beside the older ones.
    return now.date().toString(QStringLiteral("yyyy/MM/dd"));
}

QString recordTimeText(const QDateTime& now) {
    // A 24-hour text, so that the first five characters always read hours and minutes.
    return now.time().toString(QStringLiteral("hh:mm:ss")).left(5);
}

KirokuEntry makeRecord(const QDateTime& now, std::int16_t tekazu, const QString& playerName) {
    KirokuEntry e;
    e.date = recordDateText(now);
    e.time = recordTimeText(now);
    e.tekazu = tekazu;
    e.name = playerName;
    return e;
}

} // namespace tarvu
