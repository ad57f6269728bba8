// SPDX-License-Identifier: MIT
#include "core/formats/stagefile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace tarvu {

namespace {

// The items of a field: the runs of characters between blanks (spaces and tabs).
QStringList blankSeparated(const QString& field) {
    QStringList items;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= field.size(); ++i) {
        const bool blank = i == field.size() || field.at(i) == u' ' || field.at(i) == u'\t';
        if (blank && start >= 0) {
            items.append(field.mid(start, i - start));
            start = -1;
        } else if (!blank && start < 0) {
            start = i;
        }
    }
    return items;
}

// A number as the stage file writes one: a sign or none, then one to nine digits 0-9.
bool isStageNumber(const QString& item) {
    const qsizetype first = item.startsWith(u'+') || item.startsWith(u'-') ? 1 : 0;
    const qsizetype digits = item.size() - first;
    if (digits < 1 || digits > 9)
        return false;
    for (qsizetype i = first; i < item.size(); ++i)
        if (item.at(i) < u'0' || item.at(i) > u'9')
            return false;
    return true;
}

} // namespace

Result<Stage> parseStageLine(const QString& line) {
    // Numbers are separated by a comma or by blanks: blanks around a number are ignored, and a
    // blank ends a number just as a comma does. Two commas with nothing but blanks between them
    // leave a number out. The two small scanners stand where regular expressions would: those
    // cost every start a compilation and the expression library's pages.
    std::vector<long long> numbers;
    const QStringList fields = line.split(u',');
    bool trailingComma = false;
    for (qsizetype f = 0; f < fields.size() && numbers.size() <= 17; ++f) {
        const QStringList items = blankSeparated(fields.at(f));
        if (items.isEmpty()) {
            if (f + 1 < fields.size())
                return Result<Stage>::unreadable(
                    QCoreApplication::translate("tarvu::StageFile", "%1 番目の数値がありません。")
                        .arg(numbers.size() + 1));
            trailingComma = f > 0;
        }
        for (const QString& item : items) {
            // At most nine digits, so that no number can wrap in 32 bits on the way to a type.
            if (!isStageNumber(item))
                return Result<Stage>::unreadable(
                    QCoreApplication::translate("tarvu::StageFile",
                                                "%1 番目の項目「%2」は数値ではありません。")
                        .arg(QString::number(numbers.size() + 1), item.left(12)));
            numbers.push_back(item.toLongLong());
            if (numbers.size() > 17)
                break;
        }
    }
    if (numbers.size() > 17)
        return Result<Stage>::unreadable(
            QCoreApplication::translate("tarvu::StageFile", "数値が 17 個より多くあります。"));
    if (numbers.size() != 17)
        return Result<Stage>::unreadable(
            QCoreApplication::translate("tarvu::StageFile",
                                        "数値が %1 個あります（17 個必要です）。")
                .arg(numbers.size()));
    if (trailingComma)
        return Result<Stage>::unreadable(QCoreApplication::translate(
            "tarvu::StageFile", "行の終わりに余分なカンマがあります。"));
    Stage s;
    for (int k = 0; k < 16; ++k) {
        if (!isTileType(int(numbers[std::size_t(k)])))
            return Result<Stage>::unreadable(
                QCoreApplication::translate("tarvu::StageFile",
                                            "セル %1 のタイルの種類 %2 は 0～12 の範囲外です。")
                    .arg(QString::number(k), QString::number(numbers[k])));
        s.types[k] = std::int16_t(numbers[k]);
    }
    if (numbers[16] < 0 || numbers[16] > 15)
        return Result<Stage>::unreadable(
            QCoreApplication::translate("tarvu::StageFile", "開始位置 %1 は 0～15 の範囲外です。")
                .arg(numbers[16]));
    s.start = std::int16_t(numbers[16]);
    if (s.types[s.start] == kEmpty)
        return Result<Stage>::unreadable(
            QCoreApplication::translate("tarvu::StageFile",
                                        "開始位置のセル %1 にタイルがありません。")
                .arg(s.start));
    return Result<Stage>::done(s);
}

Result<Stage> readStage(const QString& path, int stage) {
    const QString name = shownPath(path);
    const Result<TextFile> f = readTextFile(path, kStageFileLimit);
    if (f.status == Status::Missing)
        return Result<Stage>::missing();
    if (f.status == Status::Unreadable)
        return Result<Stage>::unreadable(
            QCoreApplication::translate("tarvu::StageFile",
                                        "面データファイル「%1」を読み込めません。\n（%2）")
                .arg(name, f.error));
    const std::vector<QString> lines = splitLines(f.value.text);
    if (stage < 1 || std::size_t(stage) > lines.size())
        return Result<Stage>::unreadable(
            QCoreApplication::translate(
                "tarvu::StageFile", "面データファイル「%1」に第 %2 行（第 %2 面）がありません。")
                .arg(name, QString::number(stage)));
    Result<Stage> line = parseStageLine(lines[std::size_t(stage - 1)]);
    if (!line.ok())
        line.error = QCoreApplication::translate(
                         "tarvu::StageFile",
                         "面データファイル「%1」の第 %2 行（第 %2 面）が正しくありません：%3")
                         .arg(name, QString::number(stage), line.error);
    return line;
}

} // namespace tarvu
