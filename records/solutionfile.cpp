#include "records/solutionfile.h"

#include "board/movelog.h"
#include "records/textio.h"

#include <QFileInfo>

#include <limits>

namespace tarvu {

QString solutionFileName(int men) {
    return QStringLiteral("tarvu.") + QString::number(men);
}

bool writeSolutionFile(const QString& appPath, int men, const QString& tejun, QString* error) {
    return writeTextFileAtomic(appPath + solutionFileName(men),
                               quoted(tejun) + QLatin1StringView(kCrLf), error);
}

bool solutionFileExists(const QString& appPath, int men) {
    return QFileInfo(appPath + solutionFileName(men)).isFile();
}

std::optional<QString> readSolutionFile(const QString& appPath, int men) {
    const TextFile f = readTextFile(appPath + solutionFileName(men));
    if (f.status != ReadStatus::Ok)
        return std::nullopt;
    return parseSolutionText(f.text);
}

std::optional<QString> parseSolutionText(const QString& text) {
    FieldReader r(text);
    const auto field = r.next();
    if (!field || field->text.isEmpty() || !isMoveSequence(field->text) ||
        field->text.size() > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return field->text;
}

} // namespace tarvu
