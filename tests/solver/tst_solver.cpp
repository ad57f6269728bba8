// SPDX-License-Identifier: MIT
// The solver against boards whose answers are known by hand, the position packing, and a written
// solution replayed through the game's own replay.
#include "core/formats/solutionfile.h"
#include "core/formats/stagefile.h"
#include "core/session.h"
#include "solve/generator.h"
#include "solve/solver.h"
#include "support/boards.h"
#include "support/coretest.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarvu;
using namespace tarvu::solve;

Q_DECLARE_METATYPE(tarvu::Stage)

using tarvu::test::board;

class TestSolver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void packing();
    void optimum_data();
    void optimum();
    void limit_data();
    void limit();
    void setGrowsAndClears();
    void writtenSolutionReplaysToTheExit();
    void generatorIsReproducibleAndFiltered();
};

void TestSolver::packing() {
    // Cell 15 is not stored: it comes back from the sum of the types, whatever lies there.
    for (int t15 : {0, 1, 5, 11, 12}) {
        Stage s = board(u"#.┐┌/─│┤├/┴┬┼./└┘@##");
        s.types[15] = TileType(t15);
        const std::uint64_t cells = cellsOf(s);
        const Key k = pack(cells, s.start);
        QCOMPARE(characterOf(k), 14);
        QCOMPARE(unpackCells(k, nibbleSum(cells)), cells);
        QVERIFY(k != 0);
    }
    QCOMPARE(nibbleSum(0xFFFFFFFFFFFFFFFFULL), 240u);
}

void TestSolver::optimum_data() {
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<int>("moves"); // -1: unsolvable
    QTest::addColumn<int>("walkOnlyMoves");
    QTest::addColumn<int>("explored"); // 0: not checked

    QTest::newRow("straight road: four rights") << board(u"####/####/####/@────") << 4 << 4 << 4;
    QTest::newRow("already at the exit: the exit move alone")
        << board(u"####/####/####/###@└") << 1 << 1 << 1;
    // Walking right ends on a curve that does not open right; the way is over the top row.
    QTest::newRow("dead end on the direct way") << board(u"####/####/┌──┐/@┴─┐└") << 6 << 6 << 0;
    // A gap in the road: the tile slides across it and carries the character.
    QTest::newRow("slide over the gap") << board(u"####/####/####/@─.──") << 4 << -1 << 4;
    // The tile in cell 11 slides down into the empty exit cell, but its curve has no right road;
    // the 1 in cell 14 slides right instead: R R D R(slide) R.
    QTest::newRow("exit needs a right road in cell 15")
        << board(u"####/####/@──┬┐/##└.") << 5 << -1 << 0;
    // The curve in cell 15 slides up out of the way and the character comes back for the 1:
    // D R U(slide) L D R(slide) R.
    QTest::newRow("move a tile away and come back")
        << board(u"####/####/##@┌./##└┘") << 7 << -1 << 0;
    // On grass the character can only slide, and the grass it rides never opens right.
    QTest::newRow("riding grass never gets out")
        << board(u"..../..../..../...@#") << -1 << -1 << 16;
    // Two tiles that never connect and no empty cell: nowhere to go.
    QTest::newRow("no move at all") << board(u"####/####/####/##@│─") << -1 << -1 << 1;
    // A 5 at the right edge of cell 11 has no exit there, and nothing can reach cell 15.
    QTest::newRow("right edge above the exit") << board(u"####/####/@────/####") << -1 << -1 << 4;
}

void TestSolver::optimum() {
    QFETCH(Stage, stage);
    QFETCH(int, moves);
    QFETCH(int, walkOnlyMoves);
    QFETCH(int, explored);
    Solver solver;
    Options withPath;
    withPath.keepPath = true;
    const solve::Result r = solver.solve(stage, withPath);
    QCOMPARE(r.outcome, moves < 0 ? solve::Outcome::Unsolvable : solve::Outcome::Solved);
    QCOMPARE(r.moves, moves);
    if (explored != 0)
        QCOMPARE(int(r.explored), explored);
    if (moves > 0) {
        QCOMPARE(int(r.path.size()), moves);
        QVERIFY2(leadsOut(stage, r.path), r.path.c_str());
        // Without the path the same optimum.
        QCOMPARE(solver.solve(stage).moves, moves);
    } else {
        QVERIFY(r.path.empty());
    }
    Options walk;
    walk.slides = false;
    QCOMPARE(solver.solve(stage, walk).moves, walkOnlyMoves);
}

void TestSolver::limit_data() {
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("outcome"); // a solve::Outcome
    QTest::addColumn<int>("explored");
    const Stage grass = board(u"..../..../..../...@#");
    const Stage road = board(u"####/####/####/@────");
    const int solved = int(solve::Outcome::Solved), unsolvable = int(solve::Outcome::Unsolvable),
              reached = int(solve::Outcome::LimitReached);
    // Riding grass reaches 16 positions and never gets out; the straight road is out in 4 moves
    // after 4 positions.
    QTest::newRow("no limit") << grass << 0 << unsolvable << 16;
    QTest::newRow("one under the positions") << grass << 15 << reached << 15;
    QTest::newRow("exactly the positions") << grass << 16 << reached << 16;
    QTest::newRow("one over the positions") << grass << 17 << unsolvable << 16;
    QTest::newRow("road: the limit before the exit") << road << 4 << reached << 4;
    QTest::newRow("road: one more position") << road << 5 << solved << 4;
}

// A search that reaches its limit gives up, even when it would have ended there anyway.
void TestSolver::limit() {
    QFETCH(Stage, stage);
    QFETCH(int, limit);
    QFETCH(int, outcome);
    QFETCH(int, explored);
    Solver solver;
    Options o;
    o.limit = std::size_t(limit);
    const solve::Result r = solver.solve(stage, o);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(int(r.explored), explored);
    QCOMPARE(r.moves, outcome == int(solve::Outcome::Solved) ? 4 : -1);
}

void TestSolver::setGrowsAndClears() {
    PositionSet set;
    const std::size_t start = set.capacity();
    constexpr std::uint64_t kCount = 100000;
    for (std::uint64_t i = 1; i <= kCount; ++i)
        QVERIFY(set.insert(i * 0x10001ULL));
    QCOMPARE(set.size(), std::size_t(kCount));
    QVERIFY(set.capacity() >= 2 * kCount);
    for (std::uint64_t i = 1; i <= kCount; ++i) {
        QVERIFY(!set.insert(i * 0x10001ULL));
        QVERIFY(set.contains(i * 0x10001ULL));
    }
    QVERIFY(!set.contains(3));
    set.clear();
    QCOMPARE(set.size(), std::size_t(0));
    QCOMPARE(set.capacity(), start);
    QVERIFY(!set.contains(0x10001ULL));
    QVERIFY(set.insert(0x10001ULL));

    // A solver reused after a large search still finds small optima.
    Solver solver;
    const Stage big = board(u"┼┼│@┘/┤┤┴./└┼┌┤/.┴┼┐");
    Options capped;
    capped.limit = 200000;
    const solve::Result r = solver.solve(big, capped);
    QCOMPARE(r.outcome, solve::Outcome::LimitReached);
    // It gives up in the batch that reaches the limit: 16 positions expanded add at most 64.
    QVERIFY2(r.explored >= capped.limit && r.explored < capped.limit + 64,
             QByteArray::number(qulonglong(r.explored)).constData());
    QCOMPARE(solver.solve(board(u"####/####/####/@─.──")).moves, 4);
}

void TestSolver::writtenSolutionReplaysToTheExit() {
    // Stage 7 of a file: written with the game's writer, read back with its reader, and played
    // through the game's replay tick by tick.
    const Stage stage = board(u"##.#/####/#.┼./.┼@┘┤");
    Solver solver;
    Options o;
    o.keepPath = true;
    const solve::Result r = solver.solve(stage, o);
    QCOMPARE(r.outcome, solve::Outcome::Solved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    QVERIFY(
        writeSolutionFile(folder.solutionFile(7), MoveLog(QString::fromStdString(r.path))).ok());
    const tarvu::Result<MoveLog> read = readSolutionFile(folder.solutionFile(7));
    QCOMPARE(read.status, Status::Ok);
    QCOMPARE(read.value.letters().toStdString(), r.path);

    // The stage file with the stage on line 7.
    QByteArray stages;
    for (int n = 1; n <= 7; ++n)
        stages += QByteArray::fromStdString(stageLine(stage)) + "\r\n";
    QVERIFY(coretest::writeBytes(folder.stageFile(), stages));
    coretest::MemorySettingsStore store;
    Session game(folder, store);
    QVERIFY(game.loadStage(7).done);
    QVERIFY(game.replaySolutionFile().done);
    QCOMPARE(game.moveLog(), read.value);
    bool ended = false;
    for (int guard = 0; guard < 100000 && !ended; ++guard) {
        (void)game.replayTick();
        const Session::AfterMove t = game.moveShown();
        QVERIFY(!t.cleared); // a replay never opens the completion dialog
        ended = t.replayEnded;
        QVERIFY(game.board().consistent());
    }
    QVERIFY(ended);
    QCOMPARE(game.board().characterCell(), kOutside);
    QCOMPARE(int(game.moveCount()), r.moves);
    QVERIFY(!game.replaying());
}

void TestSolver::generatorIsReproducibleAndFiltered() {
    GenerateParams p;
    p.seed = 7;
    p.count = 4;
    p.minMoves = 12;
    p.maxMoves = 18;
    p.minEmpty = 2;
    p.maxEmpty = 3;
    p.types = {1, 2, 3, 4, 5, 6, 12};
    p.avoid = {board(u"####/####/####/@────")};
    const auto a = generate(p);
    const auto b = generate(p);
    QCOMPARE(int(a.size()), p.count);
    QCOMPARE(int(b.size()), p.count);
    Solver solver;
    Options walk;
    walk.slides = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Stage& s = a[i].stage;
        QCOMPARE(stageLine(s), stageLine(b[i].stage));
        QVERIFY(a[i].moves >= p.minMoves && a[i].moves <= p.maxMoves);
        QCOMPARE(solver.solve(s).moves, a[i].moves);
        QCOMPARE(solver.solve(s, walk).outcome, solve::Outcome::Unsolvable);
        const int empties = int(std::count(s.types.begin(), s.types.end(), std::int16_t(0)));
        QVERIFY(empties >= p.minEmpty && empties <= p.maxEmpty);
        QVERIFY(s.types[std::size_t(s.start)] != 0);
        for (auto t : s.types)
            QVERIFY(t == 0 || std::find(p.types.begin(), p.types.end(), t) != p.types.end());
        for (std::size_t j = 0; j < i; ++j)
            QVERIFY(a[j].stage.types != s.types);
        if (i > 0)
            QVERIFY(a[i - 1].moves <= a[i].moves);
        // The line is one the game's reader takes as the same stage.
        const tarvu::Result<Stage> sl = parseStageLine(QString::fromStdString(stageLine(s)));
        QVERIFY(sl.ok());
        QCOMPARE(sl.value, s);
    }
    p.seed = 8;
    QVERIFY(stageLine(generate(p).front().stage) != stageLine(a.front().stage));
}

QTEST_GUILESS_MAIN(TestSolver)
#include "tst_solver.moc"
