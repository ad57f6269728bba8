// SPDX-License-Identifier: MIT
#include "core/formats/solutionfile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tarvu {

// Stores a move sequence as one quoted line and gives it back only when it passes every check.
// Reading goes from readTextFile, which decodes the bytes, to parseSolutionText, which knows
// nothing of the file; readSolutionFile then puts the path around whichever reason came back.
Result<void> writeSolutionFile(const QString& path, const MoveLog& log) {
    Result<void> w =
        writeTextFileAtomic(path, quoted(log.letters()) + QLatin1StringView(kCrLf), kMoveFileLimit);
    // The status stays as the write left it; only the bare reason grows into the full message.
    if (!w.ok())
        w.error = writeFailedMessage(shownPath(path), w.error);
    return w;
}

// A folder under this name does not count, and the content is not looked at, so reading can still
// fail.
bool solutionFileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

Result<MoveLog> readSolutionFile(const QString& path) {
    const QString name = shownPath(path);
    const Result<TextFile> f = readTextFile(path, kMoveFileLimit);
    if (f.status == Status::Missing)
        return Result<MoveLog>::missing();
    if (f.status == Status::Unreadable)
        return Result<MoveLog>::unreadable(
            QCoreApplication::translate("tarvu::SolutionFile",
                                        "手順記録ファイル「%1」を読み込めません。\n（%2）")
                .arg(name, f.error));
    Result<MoveLog> moves = parseSolutionText(f.value.text);
    if (!moves.ok())
        moves.error = QCoreApplication::translate(
                          "tarvu::SolutionFile",
                          "手順記録ファイル「%1」が壊れているため、再現できません。\n（%2）")
                          .arg(name, moves.error);
    return moves;
}

Result<MoveLog> parseSolutionText(const QString& text) {
    FieldReader r(text);
    // Only the first field is taken. Quotes are not required, and whatever follows the field's
    // delimiter is ignored.
    const auto field = r.next();
    // A blank file gives no field and "" gives an empty one; both mean that there are no moves.
    if (!field || field->text.isEmpty())
        return Result<MoveLog>::unreadable(
            QCoreApplication::translate("tarvu::SolutionFile", "手順がありません"));
    if (!MoveLog::isMoveSequence(field->text))
        return Result<MoveLog>::unreadable(QCoreApplication::translate(
            "tarvu::SolutionFile", "手順に U, D, L, R 以外の文字があります"));
    // Every sequence the game can write reads back; a longer one, which only a hand-made file can
    // hold, could never be saved again with the position it leads to.
    if (field->text.size() > MoveLog::kMaxLetters)
        return Result<MoveLog>::unreadable(
            QCoreApplication::translate("tarvu::SolutionFile",
                                        "手順が長すぎます（%1 文字。上限は %2 文字です）")
                .arg(QString::number(field->text.size()), QString::number(MoveLog::kMaxLetters)));
    return Result<MoveLog>::done(MoveLog(field->text));
}

} // namespace tarvu
