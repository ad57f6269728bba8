/*
 * Keeps one move sequence per stage in a file of its own. Writing quotes the letters and replaces
 * the file atomically; reading passes the text to parseSolutionText, which has to accept it before
 * any moves are returned. A file with unacceptable contents gets the same Unreadable status as one
 * that cannot be read, and only the message tells them apart. A missing file has its own status
 * and no message.
 */
#include "records/solutionfile.h"

#include "board/movelog.h"
#include "records/textio.h"

#include <QFileInfo>

namespace tarvu {

QString solutionFileName(int men) {
    return QStringLiteral("tarvu.") + QString::number(men);
}

bool writeSolutionFile(const QString& appPath, int men, const QString& tejun, QString* error) {
    return writeTextFileAtomic(appPath + solutionFileName(men),
                               quoted(tejun) + QLatin1StringView(kCrLf), error);
}

bool solutionFileExists(const QString& appPath, int men) {
    // isFile() is false for a folder of that name, so the stage list does not show it as a
    // solution.
    return QFileInfo(appPath + solutionFileName(men)).isFile();
}

SolutionRead readSolutionFile(const QString& appPath, int men) {
    const QString name = solutionFileName(men);
    const TextFile f = readTextFile(appPath + name, kMoveFileLimit);
    if (f.status == ReadStatus::Missing)
        return {ReadStatus::Missing, {}, {}};
    if (f.status == ReadStatus::Unreadable)
        return {
            ReadStatus::Unreadable,
            {},
            QStringLiteral("手順記録ファイル「%1」を読み込めません。\n（%2）").arg(name, f.reason)};
    QString why;
    const std::optional<QString> moves = parseSolutionText(f.text, &why);
    if (!moves)
        return {ReadStatus::Unreadable,
                {},
                QStringLiteral("手順記録ファイル「%1」が壊れているため、再現できません。\n（%2）")
                    .arg(name, why)};
    return {ReadStatus::Ok, *moves, {}};
}

std::optional<QString> parseSolutionText(const QString& text, QString* why) {
    auto fail = [why](const QString& reason) -> std::optional<QString> {
        // `why` may be null when the caller wants only the verdict.
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // Only the first field is taken as the moves; whatever follows it in the text is not looked
    // at.
    FieldReader r(text);
    const auto field = r.next();
    if (!field || field->text.isEmpty())
        return fail(QStringLiteral("手順がありません"));
    if (!isMoveSequence(field->text))
        return fail(QStringLiteral("手順に U, D, L, R 以外の文字があります"));
    // Every sequence the game can write reads back; a longer one, which only a hand-made file can
    // hold, could never be saved again with the position it leads to.
    if (field->text.size() > kMaxMoveLogLetters)
        return fail(QStringLiteral("手順が長すぎます（%1 文字。上限は %2 文字です）")
                        .arg(field->text.size())
                        .arg(kMaxMoveLogLetters));
    return field->text;
}

} // namespace tarvu
