#include "records/recordfile.h"

#include "records/textio.h"

namespace tarvu {

KirokuTable parseRecordFile(const QString& text, int* entriesRead) {
    KirokuTable t;
    FieldReader r(text);
    int complete = 0;
    for (int men = 1; men <= kStages; ++men) {
        const auto date = r.next();
        const auto time = r.next();
        const auto count = r.next();
        const auto name = r.next();
        KirokuEntry& e = t[men];
        // A stage cut short by the end of the file keeps its texts but no count: a count cut
        // inside its digits ("12" of "123") would otherwise pass for a better record.
        e.date = date ? date->text : QString();
        e.time = time ? time->text : QString();
        e.tekazu = count && name ? parseInt16(count->text).value_or(0) : 0;
        e.name = name ? name->text : QString();
        if (!name)
            break;
        ++complete;
    }
    if (entriesRead)
        *entriesRead = complete;
    return t;
}

QString formatRecordFile(const KirokuTable& t) {
    QString s;
    for (int men = 1; men <= kStages; ++men) {
        const KirokuEntry& e = t[men];
        s += quoted(e.date) + u',' + quoted(e.time) + u',' + QString::number(e.tekazu) + u',' +
             quoted(e.name) + QLatin1StringView(kCrLf);
    }
    return s;
}

LoadResult kirokuLoad(const QString& appPath, KirokuTable& table) {
    const TextFile f = readTextFile(appPath + QLatin1StringView(kRecordFileName));
    switch (f.status) {
    case ReadStatus::Ok:
        table = parseRecordFile(f.text);
        return LoadResult::Loaded;
    case ReadStatus::Missing:
        table = KirokuTable{};
        return LoadResult::Missing;
    case ReadStatus::Unreadable:
        break;
    }
    table = KirokuTable{};
    return LoadResult::Unreadable;
}

bool kirokuSave(const QString& appPath, const KirokuTable& table, QString* error) {
    return writeTextFileAtomic(appPath + QLatin1StringView(kRecordFileName),
                               formatRecordFile(table), error);
}

QString recordCountText(int tekazu) {
    return QString::number(tekazu) + u'手';
}

QString writeFailedMessage(const QString& fileName, const QString& reason) {
    QString m = QStringLiteral("ファイル「%1」に書き込めませんでした。").arg(fileName);
    if (!reason.isEmpty())
        m += u'\n' + reason;
    return m;
}

} // namespace tarvu
