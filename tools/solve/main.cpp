// SPDX-License-Identifier: MIT
// tarvu-solve: proves the stages of a stage file solvable, gives their optimal solutions and
// searches for new stages.
#include "core/formats/solutionfile.h"
#include "core/formats/stagefile.h"
#include "core/formats/textio.h"
#include "core/gamefolder.h"
#include "solve/generator.h"
#include "solve/solver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <optional>

using namespace tarvu;
using namespace tarvu::solve;

namespace {

// Exit statuses.
constexpr int kOk = 0;
constexpr int kProblem = 1; // a malformed line, an unsolvable stage, nothing found
constexpr int kUsage = 2;   // bad command line, or the file cannot be read

const char kHelp[] =
    "Usage:\n"
    "  tarvu-solve check [FILE]\n"
    "      Reads every line of the stage file with the game's reader and prints, for each\n"
    "      stage, its optimal move count (the exit move included), the positions explored,\n"
    "      and whether walking alone clears it. Malformed lines are reported with their\n"
    "      number and reason. Exit status 1 when a line is malformed, a stage is missing or\n"
    "      a stage is unsolvable.\n"
    "  tarvu-solve solve N [--write DIR] [FILE]\n"
    "      Prints one optimal move sequence for stage N (1..100). With --write, also writes\n"
    "      it as the solution file \"tarvu.N\" in DIR, in the game's own format.\n"
    "  tarvu-solve generate [options]\n"
    "      Searches for new stages and prints them as stage-file lines, fewest moves first.\n"
    "      --seed S        random seed (default 1); the same seed gives the same stages\n"
    "      --count N       stages wanted (default 10)\n"
    "      --moves A-B     optimal move count range (default 10-20)\n"
    "      --empty A-B     empty cells (default 1-4)\n"
    "      --types T,T,..  tile types to draw from (default 1..12)\n"
    "      --restarts R    random boards per stage (default 400)\n"
    "      --climb C       hill-climbing steps per board (default 400)\n"
    "      --limit P       positions one search may reach (default 400000)\n"
    "      --avoid FILE    never repeat a board of this stage file\n"
    "  tarvu-solve --help\n"
    "FILE defaults to \"tarvu.dat\" in the program's folder (or in ../game next to it).\n";

void out(const QString& s) {
    std::fputs(s.toLocal8Bit().constData(), stdout);
}
int fail(const QString& s, int status = kUsage) {
    std::fputs((QStringLiteral("tarvu-solve: ") + s + u'\n').toLocal8Bit().constData(), stderr);
    return status;
}

QString defaultStageFile() {
    const QDir exe(QCoreApplication::applicationDirPath());
    QString here = exe.filePath(QString::fromLatin1(kStageFileName));
    if (QFileInfo::exists(here))
        return here;
    const QString game = exe.filePath(QStringLiteral("../game/") + QLatin1String(kStageFileName));
    return QFileInfo::exists(game) ? QDir::cleanPath(game) : here;
}

struct StageFile {
    std::vector<std::optional<Stage>> stages; // one per line
    std::vector<QString> reasons;             // why a line is malformed, else empty
};

std::optional<StageFile> readStageFile(const QString& path, QString* error) {
    const tarvu::Result<TextFile> f = readTextFile(path, kStageFileLimit);
    if (!f.ok()) {
        *error =
            QStringLiteral("cannot read \"%1\": %2")
                .arg(path, f.status == Status::Missing ? QStringLiteral("no such file") : f.error);
        return std::nullopt;
    }
    StageFile sf;
    for (const QString& line : splitLines(f.value.text)) {
        tarvu::Result<Stage> sl = parseStageLine(line);
        sf.stages.push_back(sl.ok() ? std::optional<Stage>(sl.value) : std::nullopt);
        sf.reasons.push_back(sl.error);
    }
    return sf;
}

int runCheck(const QStringList& args) {
    if (args.size() > 1)
        return fail(QStringLiteral("check takes at most one file name (see --help)"));
    const QString path = args.isEmpty() ? defaultStageFile() : args.first();
    QString error;
    const auto sf = readStageFile(path, &error);
    if (!sf)
        return fail(error);
    out(QStringLiteral("# %1\n").arg(QDir::toNativeSeparators(path)));
    out(QStringLiteral("%1 %2 %3 %4\n")
            .arg(QStringLiteral("stage"), 5)
            .arg(QStringLiteral("moves"), 10)
            .arg(QStringLiteral("positions"), 10)
            .arg(QStringLiteral("walk-only")));
    Solver solver;
    int malformed = 0, unsolvable = 0;
    std::size_t total = 0;
    QElapsedTimer timer;
    timer.start();
    const std::size_t lines = sf->stages.size();
    for (std::size_t i = 0; i < lines; ++i) {
        const int n = int(i) + 1;
        if (!sf->stages[i]) {
            ++malformed;
            out(QStringLiteral("line %1: malformed: %2\n").arg(n).arg(sf->reasons[i]));
            continue;
        }
        const solve::Result r = solver.solve(*sf->stages[i]);
        total += r.explored;
        Options walk;
        walk.slides = false;
        const bool walkOnly = solver.solve(*sf->stages[i], walk).outcome == Outcome::Solved;
        if (r.outcome != Outcome::Solved)
            ++unsolvable;
        out(QStringLiteral("%1 %2 %3 %4\n")
                .arg(n, 5)
                .arg(r.outcome == Outcome::Solved ? QString::number(r.moves)
                                                  : QStringLiteral("unsolvable"),
                     10)
                .arg(qulonglong(r.explored), 10)
                .arg(walkOnly ? QStringLiteral("yes") : QStringLiteral("no")));
    }
    const int missing = lines < std::size_t(kStageCount) ? kStageCount - int(lines) : 0;
    if (missing > 0)
        out(QStringLiteral("lines %1..%2: missing: the file has only %3 lines\n")
                .arg(lines + 1)
                .arg(kStageCount)
                .arg(lines));
    out(QStringLiteral("# %1 lines, %2 malformed, %3 missing, %4 unsolvable; %5 positions in %6 "
                       "ms\n")
            .arg(lines)
            .arg(malformed)
            .arg(missing)
            .arg(unsolvable)
            .arg(qulonglong(total))
            .arg(timer.elapsed()));
    return malformed + missing + unsolvable == 0 ? kOk : kProblem;
}

std::optional<int> stageNumber(const QString& s) {
    const auto n = parseInteger(s);
    if (!n || *n < 1 || *n > kStageCount)
        return std::nullopt;
    return int(*n);
}

int runSolve(const QStringList& args) {
    std::optional<int> stage;
    QString dir, file;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--write")) {
            if (i + 1 >= args.size())
                return fail(QStringLiteral("--write needs a folder"));
            dir = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return fail(QStringLiteral("unknown option \"%1\" (see --help)").arg(a));
        } else if (!stage) {
            stage = stageNumber(a);
            if (!stage)
                return fail(
                    QStringLiteral("\"%1\" is no stage number 1..%2").arg(a).arg(kStageCount));
        } else if (file.isEmpty()) {
            file = a;
        } else {
            return fail(QStringLiteral("too many arguments (see --help)"));
        }
    }
    if (!stage)
        return fail(QStringLiteral("solve needs a stage number (see --help)"));
    if (!dir.isEmpty() && !QFileInfo(dir).isDir())
        return fail(QStringLiteral("\"%1\" is no folder").arg(dir));
    const QString path = file.isEmpty() ? defaultStageFile() : file;
    const tarvu::Result<Stage> sr = readStage(path, *stage);
    if (sr.status == Status::Missing)
        return fail(QStringLiteral("cannot read \"%1\": no such file").arg(path), kProblem);
    if (!sr.ok())
        return fail(sr.error, kProblem);
    Solver solver;
    Options o;
    o.keepPath = true;
    const solve::Result r = solver.solve(sr.value, o);
    if (r.outcome != Outcome::Solved)
        return fail(QStringLiteral("stage %1 is unsolvable (%2 positions explored)")
                        .arg(*stage)
                        .arg(qulonglong(r.explored)),
                    kProblem);
    out(QStringLiteral("stage %1: %2 moves, %3 positions\n%4\n")
            .arg(*stage)
            .arg(r.moves)
            .arg(qulonglong(r.explored))
            .arg(QString::fromStdString(r.path)));
    if (!dir.isEmpty()) {
        const QString target = GameFolder(QDir(dir).absolutePath()).solutionFile(*stage);
        const tarvu::Result<void> w =
            writeSolutionFile(target, MoveLog(QString::fromStdString(r.path)));
        if (!w.ok())
            return fail(w.error, kProblem);
        out(QStringLiteral("written to %1\n").arg(GameFolder::shown(target)));
    }
    return kOk;
}

bool parseRange(const QString& s, int& lo, int& hi) {
    const QStringList parts = s.split(u'-');
    if (parts.size() > 2)
        return false;
    const auto a = parseInteger(parts.first());
    const auto b = parseInteger(parts.last());
    if (!a || !b || *a < 0 || *b < *a || *b > 30000)
        return false;
    lo = int(*a);
    hi = int(*b);
    return true;
}

int runGenerate(const QStringList& args) {
    GenerateParams p;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size())
            return fail(QStringLiteral("\"%1\" needs a value (see --help)").arg(a));
        const QString& v = args[++i];
        const auto number = parseInteger(v);
        bool ok = true;
        if (a == QLatin1String("--seed")) {
            ok = number && *number >= 0;
            if (ok)
                p.seed = std::uint64_t(*number);
        } else if (a == QLatin1String("--count")) {
            ok = number && *number >= 1 && *number <= 10000;
            if (ok)
                p.count = int(*number);
        } else if (a == QLatin1String("--moves")) {
            ok = parseRange(v, p.minMoves, p.maxMoves) && p.minMoves >= 1;
        } else if (a == QLatin1String("--empty")) {
            ok = parseRange(v, p.minEmpty, p.maxEmpty) && p.minEmpty >= 1 && p.maxEmpty <= 15;
        } else if (a == QLatin1String("--types")) {
            p.types.clear();
            for (const QString& t : v.split(u',')) {
                const auto type = parseInteger(t);
                if (!type || *type < 1 || *type > kGrass) {
                    ok = false;
                    break;
                }
                p.types.push_back(int(*type));
            }
        } else if (a == QLatin1String("--restarts")) {
            ok = number && *number >= 1;
            if (ok)
                p.restarts = int(*number);
        } else if (a == QLatin1String("--climb")) {
            ok = number && *number >= 0;
            if (ok)
                p.climb = int(*number);
        } else if (a == QLatin1String("--limit")) {
            ok = number && *number >= 1;
            if (ok)
                p.limit = std::size_t(*number);
        } else if (a == QLatin1String("--avoid")) {
            QString error;
            const auto sf = readStageFile(v, &error);
            if (!sf)
                return fail(error);
            for (const auto& s : sf->stages)
                if (s)
                    p.avoid.push_back(*s);
        } else {
            return fail(QStringLiteral("unknown option \"%1\" (see --help)").arg(a));
        }
        if (!ok)
            return fail(QStringLiteral("bad value \"%1\" for %2 (see --help)").arg(v, a));
    }
    const auto found = generate(p, [](const Candidate& c) {
        std::fprintf(stderr, "found %d moves, %zu positions\n", c.moves, c.explored);
    });
    for (const Candidate& c : found)
        std::printf("%s\n", stageLine(c.stage).c_str());
    if (int(found.size()) < p.count)
        return fail(QStringLiteral("found only %1 of %2 stages").arg(found.size()).arg(p.count),
                    kProblem);
    return kOk;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.isEmpty())
        return fail(QStringLiteral("no command (see --help)"));
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        std::fputs(kHelp, stdout);
        return kOk;
    }
    if (command == QLatin1String("check"))
        return runCheck(args);
    if (command == QLatin1String("solve"))
        return runSolve(args);
    if (command == QLatin1String("generate"))
        return runGenerate(args);
    return fail(QStringLiteral("unknown command \"%1\" (see --help)").arg(command));
}
