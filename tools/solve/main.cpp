// SPDX-License-Identifier: MIT
// tarvu-solve: proves the stages of a stage file solvable, gives their optimal solutions and
// searches for new stages.
#include "core/formats/solutionfile.h"
#include "core/formats/stagefile.h"
#include "core/formats/textio.h"
#include "core/gamefolder.h"
#include "solve/generator.h"
#include "solve/solver.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

using namespace tarvu;
using namespace tarvu::solve;

namespace {

// Exit statuses.
constexpr int kOk = 0;
constexpr int kProblem = 1; // a malformed line, an unsolvable stage, nothing found
constexpr int kUsage = 2;   // bad command line, or the file cannot be read

// The defaults quoted here repeat the initial values in GenerateParams by hand (400 restarts,
// 400000 positions and so on), so a change there must be copied into this text.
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
    // The byte array from toLocal8Bit is a temporary that lives until the end of the full
    // expression, so its pointer stays valid for the whole fputs call but must not be kept.
    std::fputs(s.toLocal8Bit().constData(), stdout);
}
// Hands the status back so that a command can report and leave in one step with "return
// fail(...)". Callers pass kProblem when the command line was fine but the data or the search was
// not.
int fail(const QString& s, int status = kUsage) {
    std::fputs((QStringLiteral("tarvu-solve: ") + s + u'\n').toLocal8Bit().constData(), stderr);
    return status;
}

// Reads one command's arguments (those after the command word) into `parser`. On a bad command
// line it reports the problem and gives the exit status; `missingValue` words the message for an
// option given last without its value.
std::optional<int> parseCommand(QCommandLineParser& parser, const QStringList& args,
                                const std::function<QString(const QString&)>& missingValue) {
    // Makes "-seed 5" mean the same as "--seed 5"; by default Qt would read a single dash as a row
    // of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse() skips the first list element as the program name. The command word has already been
    // taken off args, so a name is put in front; without it the first real argument would be
    // swallowed.
    if (parser.parse(QStringList{QStringLiteral("tarvu-solve")} + args))
        return std::nullopt;
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty()) {
        // The only other failure: an option that takes a value came last, without one.
        return fail(missingValue(args.isEmpty() ? QString() : args.last()));
    }
    // The option as it was typed, dashes included.
    QString typed = QStringLiteral("--") + unknown.first();
    // Qt reports unknown names without dashes or value, so the argument is looked up again by
    // stripping both. For "--sed=5" the name becomes "sed=5", its part before the equals sign
    // "sed" matches, and the message quotes "--sed=5" whole.
    for (const QString& a : args) {
        QString name = a;
        while (name.startsWith(u'-'))
            name.remove(0, 1);
        if (a.startsWith(u'-') && name.section(u'=', 0, 0) == unknown.first()) {
            typed = a;
            break;
        }
    }
    return fail(QStringLiteral("unknown option \"%1\" (see --help)").arg(typed));
}

// Looks beside the executable first, then in the sibling game folder. When neither file exists it
// still returns the first path, so the later read error names a concrete place.
QString defaultStageFile() {
    const QDir exe(QCoreApplication::applicationDirPath());
    QString here = exe.filePath(QString::fromLatin1(kStageFileName));
    if (QFileInfo::exists(here))
        return here;
    const QString game = exe.filePath(QStringLiteral("../game/") + QLatin1String(kStageFileName));
    return QFileInfo::exists(game) ? QDir::cleanPath(game) : here;
}

// The two vectors grow together: index i in both describes line i + 1, and a malformed line keeps
// its place as an empty optional so that later stages keep their numbers.
struct StageFile {
    std::vector<std::optional<Stage>> stages; // one per line
    std::vector<QString> reasons;             // why a line is malformed, else empty
};

// Fails only when the file itself cannot be read, and only then writes *error, which must not be
// null. Malformed lines are recorded in the result instead, leaving each caller to decide what
// they mean.
std::optional<StageFile> readStageFile(const QString& path, QString* error) {
    // Both tarvu and tarvu::solve declare a Result and both namespaces are opened above, so the
    // name has to be qualified wherever it is used here.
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

// Gives each well-formed line two searches, one under the full rules and one with walking alone,
// and keeps going after a bad line so that one run reports the whole file.
int runCheck(const QStringList& args) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the stage file"));
    // check defines no options, so the missing-value message can never be asked for and the
    // callback may return an empty string. The optional tests true when it holds a status,
    // whatever its number.
    if (const auto status = parseCommand(parser, args, [](const QString&) { return QString(); }))
        return *status;
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(QStringLiteral("check takes at most one file name (see --help)"));
    const QString path = files.isEmpty() ? defaultStageFile() : files.first();
    QString error;
    const auto sf = readStageFile(path, &error);
    if (!sf)
        return fail(error);
    out(QStringLiteral("# %1\n").arg(QDir::toNativeSeparators(path)));
    // The field widths 5, 10 and 10 must match those of the stage rows below, or the columns drift
    // apart.
    out(QStringLiteral("%1 %2 %3 %4\n")
            .arg(QStringLiteral("stage"), 5)
            .arg(QStringLiteral("moves"), 10)
            .arg(QStringLiteral("positions"), 10)
            .arg(QStringLiteral("walk-only")));
    // One solver serves all the stages so that its buffers are reused from search to search.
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
        // With default options there is no position limit, so the outcome is either Solved or
        // Unsolvable and the test below may count whatever is not Solved as unsolvable.
        const solve::Result r = solver.solve(*sf->stages[i]);
        total += r.explored;
        Options walk;
        // Walk-only is a separate search, because the optimal solution may slide even where a
        // longer route by walking exists. Its positions stay out of total, while the timer spans
        // both searches.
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
    // None of the three counts can be negative, so their sum is 0 only when each of them is.
    return malformed + missing + unsolvable == 0 ? kOk : kProblem;
}

// The range is checked on the parsed value before it is narrowed to int, so a huge number is
// refused and cannot wrap into 1..kStageCount.
std::optional<int> stageNumber(const QString& s) {
    const auto n = parseInteger(s);
    if (!n || *n < 1 || *n > kStageCount)
        return std::nullopt;
    return int(*n);
}

// Validates the whole command line and the target folder before it searches, then prints the
// solution and, if asked, writes the same moves to a file.
int runSolve(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption write(QStringLiteral("write"),
                                   QStringLiteral("also write the solution file into DIR"),
                                   QStringLiteral("DIR"));
    parser.addOption(write);
    parser.addPositionalArgument(QStringLiteral("N"), QStringLiteral("the stage number"));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the stage file"));
    // --write is the only option here that takes a value, so the message can name it without
    // looking at the argument passed in.
    if (const auto status = parseCommand(
            parser, args, [](const QString&) { return QStringLiteral("--write needs a folder"); }))
        return *status;
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return fail(QStringLiteral("solve needs a stage number (see --help)"));
    const std::optional<int> stage = stageNumber(positional.first());
    if (!stage)
        return fail(QStringLiteral("\"%1\" is no stage number 1..%2")
                        .arg(positional.first())
                        .arg(kStageCount));
    if (positional.size() > 2)
        return fail(QStringLiteral("too many arguments (see --help)"));
    // value() is empty when --write was not given, so an empty folder name means the same as no
    // --write. An empty FILE likewise falls back to the default stage file.
    const QString dir = parser.value(write);
    const QString file = positional.size() > 1 ? positional.at(1) : QString();
    // Tested ahead of the search so that a mistyped folder is reported at once. The folder has to
    // exist already; it is not created.
    if (!dir.isEmpty() && !QFileInfo(dir).isDir())
        return fail(QStringLiteral("\"%1\" is no folder").arg(dir));
    const QString path = file.isEmpty() ? defaultStageFile() : file;
    const tarvu::Result<Stage> sr = readStage(path, *stage);
    // A missing file is told apart by its status and worded here with the path; for other failures
    // the reader's own message is passed on.
    if (sr.status == Status::Missing)
        return fail(QStringLiteral("cannot read \"%1\": no such file").arg(path), kProblem);
    if (!sr.ok())
        return fail(sr.error, kProblem);
    Solver solver;
    Options o;
    // Without keepPath the search would still give the move count, but r.path would stay empty and
    // there would be nothing to print or write.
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
    // The moves are already on standard output at this point, so a failed write changes the exit
    // status but does not lose the solution.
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

// Accepts "A-B" or a single number: "12" splits into one part that is both first and last, giving
// 12..12. "20-10", "1-2-3" and anything above 30000 are refused. lo and hi are written only on
// success, so a refused value leaves them as they were.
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

// Keeps one table of option names and the functions that apply them. The table first registers the
// options with the parser and later applies their values to p, so a new counted setting needs just
// one entry.
int runGenerate(const QStringList& args) {
    // Each option checks and applies one value; given more than once, every value is checked and
    // the last one counts, except that every --avoid file counts.
    GenerateParams p;
    // A value beyond what the setting holds is refused rather than wrapped.
    const auto count = [](const QString& v, long long lowest, long long highest, auto& target) {
        using Target = std::remove_reference_t<decltype(target)>;
        // Each use passes a lowest value of at least 0, so the cast to unsigned cannot turn a
        // negative number into a large one. With a 32-bit int, "--restarts 3000000000" passes
        // kNoLimit but exceeds 2147483647 and is refused.
        const auto n = parseInteger(v);
        if (!n || *n < lowest || *n > highest ||
            std::uint64_t(*n) > std::uint64_t(std::numeric_limits<Target>::max()))
            return false;
        target = static_cast<Target>(*n);
        return true;
    };
    // Leaves the bound to the target type's own maximum. For the 64-bit unsigned seed the signed
    // maximum is the smaller one, so seeds end at 2^63 - 1.
    constexpr long long kNoLimit = std::numeric_limits<long long>::max();
    const std::vector<std::pair<QString, std::function<bool(const QString&)>>> options = {
        {QStringLiteral("seed"), [&](const QString& v) { return count(v, 0, kNoLimit, p.seed); }},
        {QStringLiteral("count"), [&](const QString& v) { return count(v, 1, 10000, p.count); }},
        {QStringLiteral("moves"),
         [&](const QString& v) {
             // parseRange lets 0 through, and may already have stored it in p when the second test
             // fails. That does no harm because a refused value ends the command before p is used.
             return parseRange(v, p.minMoves, p.maxMoves) && p.minMoves >= 1;
         }},
        {QStringLiteral("empty"),
         [&](const QString& v) {
             // A board has 16 cells and the character must stand on a tile, so at most 15 can be
             // empty; with none empty, no tile could slide.
             return parseRange(v, p.minEmpty, p.maxEmpty) && p.minEmpty >= 1 && p.maxEmpty <= 15;
         }},
        {QStringLiteral("types"),
         [&](const QString& v) {
             // Cleared first so that a repeated --types replaces the earlier list and does not
             // extend it. Within one list, duplicates are kept as typed.
             p.types.clear();
             for (const QString& t : v.split(u',')) {
                 const auto type = parseInteger(t);
                 if (!type || *type < 1 || *type > kGrass)
                     return false;
                 p.types.push_back(int(*type));
             }
             return true;
         }},
        {QStringLiteral("restarts"),
         [&](const QString& v) { return count(v, 1, kNoLimit, p.restarts); }},
        {QStringLiteral("climb"), [&](const QString& v) { return count(v, 0, kNoLimit, p.climb); }},
        {QStringLiteral("limit"), [&](const QString& v) { return count(v, 1, kNoLimit, p.limit); }},
    };
    QCommandLineParser parser;
    // A non-empty value name is what tells Qt that the option takes a value. The descriptions stay
    // empty because the help text comes from kHelp, not from the parser.
    for (const auto& option : options)
        parser.addOption(QCommandLineOption(option.first, QString(), QStringLiteral("value")));
    // Kept out of the table because its values are files to read, and a failure there is reported
    // with the reader's message and not as a bad value.
    const QCommandLineOption avoid(QStringLiteral("avoid"), QString(), QStringLiteral("FILE"));
    parser.addOption(avoid);
    if (const auto status = parseCommand(parser, args, [](const QString& option) {
            return QStringLiteral("\"%1\" needs a value (see --help)").arg(option);
        }))
        return *status;
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unknown option \"%1\" (see --help)")
                        .arg(parser.positionalArguments().first()));
    // Values are applied in table order, not in the order typed, so "--count x --seed y" complains
    // about the seed first.
    for (const auto& [name, apply] : options) {
        for (const QString& v : parser.values(name)) {
            if (!apply(v))
                return fail(QStringLiteral("bad value \"%1\" for --%2 (see --help)").arg(v, name));
        }
    }
    for (const QString& file : parser.values(avoid)) {
        QString error;
        const auto sf = readStageFile(file, &error);
        if (!sf)
            return fail(error);
        // Malformed lines hold no board to compare with, so they are skipped without a message.
        for (const auto& s : sf->stages)
            if (s)
                p.avoid.push_back(*s);
    }
    // Progress goes to stderr, which leaves stdout with nothing but stage lines, so it can be
    // redirected straight into a file.
    const auto found = generate(p, [](const Candidate& c) {
        std::fprintf(stderr, "found %d moves, %zu positions\n", c.moves, c.explored);
    });
    for (const Candidate& c : found)
        std::printf("%s\n", stageLine(c.stage).c_str());
    // Whatever was found has already been printed, so a search that falls short still delivers its
    // stages along with the failing status.
    if (int(found.size()) < p.count)
        return fail(QStringLiteral("found only %1 of %2 stages").arg(found.size()).arg(p.count),
                    kProblem);
    return kOk;
}

} // namespace

// The application object has to exist before the arguments and the program's folder are asked for.
// The first remaining word picks the command, and the rest goes to that command's own parser.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.isEmpty())
        return fail(QStringLiteral("no command (see --help)"));
    const QString command = args.takeFirst();
    // Help is recognised only in the command's place; the commands' parsers define no help option
    // and would call it unknown.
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
