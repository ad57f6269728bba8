// SPDX-License-Identifier: MIT
#include "core/formats/recordfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace tarvu {

namespace {

using Field = std::optional<FieldReader::Field>;

bool isText(const Field& f) {
    return f && !f->malformed && !f->text.contains(u'\r') && !f->text.contains(u'\n');
}

// The next entry's four fields. Its texts are kept whatever the shape; its count only when the
// entry is well-formed, and then only a count of 1 and more, since below 1 there is no record.
// *started tells whether the reader held a field at all.
RecordEntry nextEntry(FieldReader& reader, bool* wellFormed, bool* started = nullptr) {
    const Field date = reader.next();
    const Field time = reader.next();
    const Field count = reader.next();
    const Field name = reader.next();
    if (started)
        *started = date.has_value();
    RecordEntry e;
    // Held to the length the game writes, so that a file made elsewhere with longer texts cannot
    // make the game write a record file it would not read back.
    e.date = date ? cappedText(date->text) : QString();
    e.time = time ? cappedText(time->text) : QString();
    e.name = name ? cappedText(name->text) : QString();
    std::optional<std::int16_t> n;
    if (count && !count->malformed)
        n = parseInt16(count->text);
    *wellFormed = isText(date) && isText(time) && n.has_value() && isText(name);
    const std::int16_t moves = n.value_or(0);
    e.moves = *wellFormed && moves >= 1 ? moves : 0;
    return e;
}

// The text as one stream of fields: entries may be spread over lines in any way. Stops at the
// first entry that is not well-formed, since every later field may be shifted.
RecordText readAsStream(const QString& text) {
    RecordText r;
    FieldReader reader(text);
    for (int stage = 1; stage <= kStageCount; ++stage) {
        bool ok = false;
        bool started = false;
        RecordEntry e = nextEntry(reader, &ok, &started);
        if (!started)
            break;
        r.table[stage] = std::move(e);
        if (!ok)
            break;
        ++r.entries;
    }
    for (int m = r.entries + 1; m <= kStageCount; ++m)
        r.unreadStages.push_back(m);
    return r;
}

// Line n as the entry of stage n: a damaged line costs only its own stage.
RecordText readByLine(const QString& text) {
    RecordText r;
    const std::vector<QString> lines = splitLines(text);
    for (int stage = 1; stage <= kStageCount; ++stage) {
        if (std::size_t(stage) > lines.size()) {
            r.unreadStages.push_back(stage);
            continue;
        }
        FieldReader reader(lines[std::size_t(stage - 1)]);
        bool ok = false;
        r.table[stage] = nextEntry(reader, &ok);
        if (ok && reader.atEnd())
            ++r.entries;
        else {
            r.table[stage].moves = 0;
            r.unreadStages.push_back(stage);
        }
    }
    return r;
}

// A name beside the record file for a copy of its damaged contents that replaces nothing: the
// usual name, unless that already holds something else.
QString backupPathFor(const QString& path, const QByteArray& bytes) {
    QString plain = path + QStringLiteral(".bak");
    if (!QFileInfo::exists(plain) && !QFileInfo(plain).isSymLink())
        return plain;
    // A link is no copy: it may name anything, and what it names can change.
    const Result<TextFile> existing = QFileInfo(plain).isSymLink()
                                          ? Result<TextFile>::missing()
                                          : readTextFile(plain, kRecordFileLimit);
    if (existing.ok() && existing.value.bytes == bytes)
        return plain; // this very content is already kept
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString dated = path + u'.' + stamp + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(dated) || QFileInfo(dated).isSymLink(); ++n)
        dated = path + u'.' + stamp + u'-' + QString::number(n) + QStringLiteral(".bak");
    return dated;
}

} // namespace

RecordText readRecordText(const QString& text) {
    RecordText stream = readAsStream(text);
    if (stream.entries == kStageCount)
        return stream;
    RecordText byLine = readByLine(text);
    return byLine.entries >= stream.entries ? byLine : stream;
}

QString formatRecordFile(const RecordTable& t) {
    QString s;
    for (int stage = 1; stage <= kStageCount; ++stage) {
        const RecordEntry& e = t[stage];
        s += quoted(e.date) + u',' + quoted(e.time) + u',' + QString::number(e.moves) + u',' +
             quoted(e.name) + QLatin1StringView(kCrLf);
    }
    return s;
}

Result<RecordText> readRecordFile(const QString& path) {
    const Result<TextFile> f = readTextFile(path, kRecordFileLimit);
    if (f.status == Status::Unreadable)
        return Result<RecordText>::unreadable(
            QCoreApplication::translate("tarvu::RecordFile",
                                        "記録ファイル「%1」を読み込めません。\n（%2）")
                .arg(shownPath(path), f.error));
    if (f.status == Status::Missing)
        return Result<RecordText>::missing();
    return Result<RecordText>::done(readRecordText(f.value.text));
}

Result<SavedRecords> saveRecordFile(const QString& path, const RecordTable& table) {
    using Save = Result<SavedRecords>;
    const QString shown = shownPath(path);
    const Result<TextFile> disk = readTextFile(path, kRecordFileLimit);
    if (disk.status == Status::Unreadable)
        return Save::unreadable(QCoreApplication::translate(
                                    "tarvu::RecordFile",
                                    "記録ファイル「%1」を読み込めないため、記録を保存できません。\n"
                                    "（%2）\n記録は、ゲームを終えるまでは覚えています。")
                                    .arg(shown, disk.error));
    // Checked before the backup too: a backup made for a file that is then not written is no use.
    if (const Result<void> refusal = writeRefusal(path); !refusal.ok())
        return Save::writeFailed(writeFailedMessage(shown, refusal.error));
    if (const Result<void> refusal = folderRefusal(QFileInfo(path).absolutePath()); !refusal.ok())
        return Save::writeFailed(writeFailedMessage(shown, refusal.error));
    SavedRecords saved{table, {}};
    if (disk.ok()) {
        const RecordText onDisk = readRecordText(disk.value.text);
        for (int stage = 1; stage <= kStageCount; ++stage)
            if (isBetterRecord(onDisk.table[stage].moves, saved.table[stage].moves))
                saved.table[stage] = onDisk.table[stage];
        if (!onDisk.unreadStages.empty()) {
            const QString backup = backupPathFor(path, disk.value.bytes);
            if (!QFileInfo::exists(backup)) {
                // The copy is never readable by more people than the damaged file was.
                const Result<void> copied =
                    writeFileAtomic(backup, disk.value.bytes, kRecordFileLimit,
                                    QFileInfo(path).permissions() & kAnyPermissions);
                if (!copied.ok())
                    return Save::writeFailed(
                        QCoreApplication::translate(
                            "tarvu::RecordFile",
                            "記録ファイル「%1」は一部が壊れているため、元のファイルを"
                            "「%2」として残してから書き直すところでしたが、"
                            "残せませんでした。\n（%3）\n記録は保存していません。")
                            .arg(shown, shownPath(backup), copied.error));
            }
            saved.backup = QFileInfo(backup).fileName();
        }
    }
    const Result<void> written =
        writeTextFileAtomic(path, formatRecordFile(saved.table), kRecordFileLimit);
    if (!written.ok())
        return Save::writeFailed(writeFailedMessage(shown, written.error));
    return Save::done(std::move(saved));
}

QString stageRanges(const std::vector<int>& stages) {
    QStringList parts;
    for (std::size_t i = 0; i < stages.size();) {
        std::size_t j = i;
        while (j + 1 < stages.size() && stages[j + 1] == stages[j] + 1)
            ++j;
        parts << (j == i ? QString::number(stages[i])
                         : QCoreApplication::translate("tarvu::RecordFile", "%1～%2")
                               .arg(QString::number(stages[i]), QString::number(stages[j])));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace tarvu
