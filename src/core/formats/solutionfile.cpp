// SPDX-License-Identifier: MIT
#include "core/formats/solutionfile.h"

#include "core/gamefolder.h"

#include <QFileInfo>

namespace tarvu {

WriteResult writeSolutionFile(const QString& path, const MoveLog& log) {
    return writeTextFileAtomic(path, quoted(log.letters()) + QLatin1StringView(kCrLf),
                               kMoveFileLimit);
}

bool solutionFileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

ReadResult<MoveLog> readSolutionFile(const QString& path) {
    const QString name = GameFolder::shown(path);
    ReadResult<MoveLog> r;
    const ReadResult<TextFile> f = readTextFile(path, kMoveFileLimit);
    r.status = f.status;
    if (f.status == ReadStatus::Missing)
        return r;
    if (f.status == ReadStatus::Unreadable) {
        r.error =
            QStringLiteral("手順記録ファイル「%1」を読み込めません。\n（%2）").arg(name, f.error);
        return r;
    }
    QString why;
    const std::optional<MoveLog> moves = parseSolutionText(f.value.text, &why);
    if (!moves) {
        r.status = ReadStatus::Unreadable;
        r.error = QStringLiteral("手順記録ファイル「%1」が壊れているため、再現できません。\n（%2）")
                      .arg(name, why);
        return r;
    }
    r.value = *moves;
    return r;
}

std::optional<MoveLog> parseSolutionText(const QString& text, QString* why) {
    auto fail = [why](const QString& reason) -> std::optional<MoveLog> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    FieldReader r(text);
    const auto field = r.next();
    if (!field || field->text.isEmpty())
        return fail(QStringLiteral("手順がありません"));
    if (!MoveLog::isMoveSequence(field->text))
        return fail(QStringLiteral("手順に U, D, L, R 以外の文字があります"));
    // Every sequence the game can write reads back; a longer one, which only a hand-made file can
    // hold, could never be saved again with the position it leads to.
    if (field->text.size() > MoveLog::kMaxLetters)
        return fail(
            QStringLiteral("手順が長すぎます（%1 文字。上限は %2 文字です）")
                .arg(QString::number(field->text.size()), QString::number(MoveLog::kMaxLetters)));
    return MoveLog(field->text);
}

} // namespace tarvu
