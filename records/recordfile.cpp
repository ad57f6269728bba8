/*
 * Converts the record file to and from a KirokuTable and guards its contents when it is replaced.
 * readRecordText tries the text as one run of fields and, if that falls short, line by line;
 * loading and saving both rely on its result. saveRecordFile reads the disk copy first, merges its
 * better entries, backs up a damaged file and only then writes, an order that keeps records the
 * caller's table lacks. Failures come back as a status or a message, and the last functions build
 * texts for the player.
 */
#include "records/recordfile.h"

#include "records/textio.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace tarvu {

namespace {

using Field = std::optional<FieldReader::Field>;

// A line break inside a text counts as damage, since formatRecordFile gives each entry a single
// line.
bool isText(const Field& f) {
    return f && !f->malformed && !f->text.contains(u'\r') && !f->text.contains(u'\n');
}

// One entry from its four fields. Its texts are kept whatever the shape; its count only when the
// entry is well-formed, and then only a count of 1 and more, since below 1 there is no record.
KirokuEntry entryOf(const Field& date, const Field& time, const Field& count, const Field& name,
                    bool* wellFormed) {
    KirokuEntry e;
    e.date = date ? date->text : QString();
    e.time = time ? time->text : QString();
    e.name = name ? name->text : QString();
    std::optional<std::int16_t> n;
    if (count && !count->malformed)
        n = parseInt16(count->text);
    *wellFormed = isText(date) && isText(time) && n.has_value() && isText(name);
    // A missing or malformed count becomes 0 here. A readable count below 1 also ends as 0 but
    // leaves the entry well-formed, so its stage is not listed as unread.
    const std::int16_t moves = n.value_or(0);
    e.tekazu = *wellFormed && moves >= 1 ? moves : 0;
    return e;
}

// The text as one stream of fields: entries may be spread over lines in any way. Stops at the
// first entry that is not well-formed, since every later field may be shifted.
RecordText readAsStream(const QString& text) {
    RecordText r;
    FieldReader reader(text);
    int men = 1;
    for (; men <= kStages; ++men) {
        const Field date = reader.next();
        const Field time = reader.next();
        const Field count = reader.next();
        const Field name = reader.next();
        if (!date)
            break;
        bool ok = false;
        KirokuEntry e = entryOf(date, time, count, name, &ok);
        r.table[men] = e;
        if (!ok || !name)
            break;
        ++r.entries;
    }
    // The entry that stopped the loop is stage entries + 1. With stages 1 to 4 well-formed and 5
    // damaged, entries is 4 and stages 5 to 100 are unread, though stage 5 keeps its texts.
    for (int m = r.entries + 1; m <= kStages; ++m)
        r.unreadStages.push_back(m);
    return r;
}

// Line n as the entry of stage n: a damaged line costs only its own stage.
RecordText readByLine(const QString& text) {
    RecordText r;
    const std::vector<QString> lines = splitLines(text);
    for (int men = 1; men <= kStages; ++men) {
        if (std::size_t(men) > lines.size()) {
            r.unreadStages.push_back(men);
            continue;
        }
        FieldReader reader(lines[std::size_t(men - 1)]);
        const Field date = reader.next();
        const Field time = reader.next();
        const Field count = reader.next();
        const Field name = reader.next();
        bool ok = false;
        r.table[men] = entryOf(date, time, count, name, &ok);
        // Four good fields are not enough: something left over on the line could mean that the
        // fields are not the ones they seem to be, so the count is dropped then.
        if (ok && reader.atEnd())
            ++r.entries;
        else {
            r.table[men].tekazu = 0;
            r.unreadStages.push_back(men);
        }
    }
    return r;
}

QString nativeRecordPath(const QString& appPath) {
    return QDir::toNativeSeparators(appPath + QLatin1StringView(kRecordFileName));
}

// A name beside the record file for a copy of its damaged contents that replaces nothing: the
// usual name, unless that already holds something else.
QString backupPathFor(const QString& path, const QByteArray& bytes) {
    const QString plain = path + QStringLiteral(".bak");
    if (!QFileInfo::exists(plain) && !QFileInfo(plain).isSymLink())
        return plain;
    const TextFile existing = readTextFile(plain, kRecordFileLimit);
    if (existing.status == ReadStatus::Ok && existing.bytes == bytes)
        return plain; // this very content is already kept
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString dated = path + u'.' + stamp + QStringLiteral(".bak");
    // Two copies within one second share the stamp, so a counter starting at 2 is added until the
    // name is free. isSymLink() catches a link whose target is gone, which exists() reports as
    // absent.
    for (int n = 2; QFileInfo::exists(dated) || QFileInfo(dated).isSymLink(); ++n)
        dated = path + u'.' + stamp + u'-' + QString::number(n) + QStringLiteral(".bak");
    return dated;
}

} // namespace

RecordText readRecordText(const QString& text) {
    RecordText stream = readAsStream(text);
    if (stream.entries == kStages)
        return stream;
    RecordText byLine = readByLine(text);
    return byLine.entries >= stream.entries ? byLine : stream;
}

KirokuTable parseRecordFile(const QString& text, int* entriesRead) {
    RecordText r = readRecordText(text);
    if (entriesRead)
        *entriesRead = r.entries;
    return r.table;
}

QString formatRecordFile(const KirokuTable& t) {
    QString s;
    for (int men = 1; men <= kStages; ++men) {
        const KirokuEntry& e = t[men];
        // A stage without a record still gets its line, with count 0; leaving it out would shift
        // every later stage by one.
        s += quoted(e.date) + u',' + quoted(e.time) + u',' + QString::number(e.tekazu) + u',' +
             quoted(e.name) + QLatin1StringView(kCrLf);
    }
    return s;
}

RecordLoad loadRecordFile(const QString& appPath) {
    RecordLoad load;
    const TextFile f = readTextFile(appPath + QLatin1StringView(kRecordFileName), kRecordFileLimit);
    switch (f.status) {
    case ReadStatus::Ok: {
        RecordText r = readRecordText(f.text);
        load.status = LoadResult::Loaded;
        load.table = r.table;
        load.unreadStages = std::move(r.unreadStages);
        break;
    }
    case ReadStatus::Missing:
        load.status = LoadResult::Missing;
        break;
    case ReadStatus::Unreadable:
        load.status = LoadResult::Unreadable;
        load.reason = f.reason;
        break;
    }
    return load;
}

LoadResult kirokuLoad(const QString& appPath, KirokuTable& table) {
    RecordLoad load = loadRecordFile(appPath);
    table = load.table;
    return load.status;
}

RecordSave saveRecordFile(const QString& appPath, const KirokuTable& table) {
    RecordSave save;
    const QString path = appPath + QLatin1StringView(kRecordFileName);
    const QString shown = nativeRecordPath(appPath);
    const TextFile disk = readTextFile(path, kRecordFileLimit);
    // A missing file is no obstacle, as it holds nothing to lose. An unreadable one ends the save
    // here, because its entries cannot be compared with the table's.
    if (disk.status == ReadStatus::Unreadable) {
        save.error = QStringLiteral("記録ファイル「%1」を読み込めないため、記録を保存できません。\n"
                                    "（%2）\n記録は、ゲームを終えるまでは覚えています。")
                         .arg(shown, disk.reason);
        return save;
    }
    save.table = table;
    if (disk.status == ReadStatus::Ok) {
        const RecordText onDisk = readRecordText(disk.text);
        // For a stage with 40 moves in the table and 35 on disk, the disk entry is kept whole; at
        // 40 against 40 the table's entry is written. An unread stage has count 0 on disk and so
        // never wins.
        for (int men = 1; men <= kStages; ++men)
            if (isBetterRecord(onDisk.table[men].tekazu, save.table[men].tekazu))
                save.table[men] = onDisk.table[men];
        if (!onDisk.unreadStages.empty()) {
            const QString backup = backupPathFor(path, disk.bytes);
            QString reason;
            // backupPathFor returns an existing path only when that file already holds these
            // bytes, so there is nothing to write then. The copy is made from disk.bytes, not from
            // the text, to keep the damaged contents exactly.
            if (!QFileInfo::exists(backup) && !writeFileAtomic(backup, disk.bytes, &reason)) {
                save.error =
                    QStringLiteral("記録ファイル「%1」は一部が壊れているため、元のファイルを「%2」"
                                   "として残してから書き直すところでしたが、残せませんでした。\n"
                                   "（%3）\n記録は保存していません。")
                        .arg(shown, QDir::toNativeSeparators(backup), reason);
                return save;
            }
            save.backup = QFileInfo(backup).fileName();
        }
    }
    QString reason;
    if (!writeTextFileAtomic(path, formatRecordFile(save.table), &reason)) {
        save.error = writeFailedMessage(shown, reason);
        return save;
    }
    save.ok = true;
    return save;
}

bool kirokuSave(const QString& appPath, const KirokuTable& table, QString* error) {
    const RecordSave save = saveRecordFile(appPath, table);
    if (!save.ok && error)
        *error = save.error;
    return save.ok;
}

QString stageRanges(const std::vector<int>& stages) {
    QStringList parts;
    for (std::size_t i = 0; i < stages.size();) {
        std::size_t j = i;
        // Moves j to the end of a run of consecutive stages. For 7, 8, 12 it goes from 7 to 8 and
        // stops, giving "7～8, 12". The list must be ascending for runs to be found; an empty one
        // gives an empty text.
        while (j + 1 < stages.size() && stages[j + 1] == stages[j] + 1)
            ++j;
        parts << (j == i ? QString::number(stages[i])
                         : QStringLiteral("%1～%2").arg(stages[i]).arg(stages[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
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
