// SPDX-License-Identifier: MIT
#include "core/formats/stagefile.h"

#include "core/gamefolder.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace tarvu {

StageLine parseStageLine(const QString& line) {
    // Numbers are separated by a comma or by blanks: blanks around a number are ignored, and a
    // blank ends a number just as a comma does. Two commas with nothing but blanks between them
    // leave a number out.
    static const QRegularExpression blanks(u"[ \t]+"_s);
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(u"[+-]?[0-9]{1,9}"_s));
    std::vector<long long> numbers;
    const QStringList fields = line.split(u',');
    bool trailingComma = false;
    for (qsizetype f = 0; f < fields.size() && numbers.size() <= 17; ++f) {
        const QStringList items = fields.at(f).split(blanks, Qt::SkipEmptyParts);
        if (items.isEmpty()) {
            if (f + 1 < fields.size())
                return {std::nullopt,
                        QStringLiteral("%1 番目の数値がありません。").arg(numbers.size() + 1)};
            trailingComma = f > 0;
        }
        for (const QString& item : items) {
            // At most nine digits, so that no number can wrap in 32 bits on the way to a type.
            if (!number.match(item).hasMatch())
                return {std::nullopt, QStringLiteral("%1 番目の項目「%2」は数値ではありません。")
                                          .arg(QString::number(numbers.size() + 1), item.left(12))};
            numbers.push_back(item.toLongLong());
            if (numbers.size() > 17)
                break;
        }
    }
    if (numbers.size() > 17)
        return {std::nullopt, QStringLiteral("数値が 17 個より多くあります。")};
    if (numbers.size() != 17)
        return {std::nullopt,
                QStringLiteral("数値が %1 個あります（17 個必要です）。").arg(numbers.size())};
    if (trailingComma)
        return {std::nullopt, QStringLiteral("行の終わりに余分なカンマがあります。")};
    Stage s;
    for (int k = 0; k < 16; ++k) {
        if (!isTileType(int(numbers[std::size_t(k)])))
            return {std::nullopt,
                    QStringLiteral("セル %1 のタイルの種類 %2 は 0～12 の範囲外です。")
                        .arg(QString::number(k), QString::number(numbers[k]))};
        s.types[k] = std::int16_t(numbers[k]);
    }
    if (numbers[16] < 0 || numbers[16] > 15)
        return {std::nullopt,
                QStringLiteral("開始位置 %1 は 0～15 の範囲外です。").arg(numbers[16])};
    s.start = std::int16_t(numbers[16]);
    if (s.types[s.start] == kEmpty)
        return {std::nullopt,
                QStringLiteral("開始位置のセル %1 にタイルがありません。").arg(s.start)};
    return {s, {}};
}

ReadResult<Stage> readStage(const QString& path, int stage) {
    const QString name = GameFolder::shown(path);
    ReadResult<Stage> r;
    const ReadResult<TextFile> f = readTextFile(path, kStageFileLimit);
    r.status = f.status;
    if (f.status == ReadStatus::Missing) {
        r.error = QStringLiteral("面データファイル「%1」が見つかりません。").arg(name);
        return r;
    }
    if (f.status == ReadStatus::Unreadable) {
        r.error =
            QStringLiteral("面データファイル「%1」を読み込めません。\n（%2）").arg(name, f.error);
        return r;
    }
    const std::vector<QString> lines = splitLines(f.value.text);
    if (stage < 1 || std::size_t(stage) > lines.size()) {
        r.status = ReadStatus::Unreadable;
        r.error = QStringLiteral("面データファイル「%1」に第 %2 行（第 %2 面）がありません。")
                      .arg(name, QString::number(stage));
        return r;
    }
    const StageLine line = parseStageLine(lines[std::size_t(stage - 1)]);
    if (!line.stage) {
        r.status = ReadStatus::Unreadable;
        r.error =
            QStringLiteral("面データファイル「%1」の第 %2 行（第 %2 面）が正しくありません：%3")
                .arg(name, QString::number(stage), line.reason);
        return r;
    }
    r.value = *line.stage;
    return r;
}

} // namespace tarvu
