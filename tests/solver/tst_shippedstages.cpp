// SPDX-License-Identifier: MIT
// The rules of the shipped stage file: read by the game's reader, every stage solvable, the
// teaching stages first, the difficulty rising block by block, no board twice.
#include "core/formats/stagefile.h"
#include "core/formats/textio.h"
#include "solve/solver.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <set>

using namespace tarvu;
using namespace tarvu::solve;

// Checks the shipped stage file as data: its line endings, its first stage, and how hard and how
// varied the stages are. The setup reads the file once, parses each line and solves it, and the
// tests then share the raw bytes, the stages and the move counts. Stages and move counts stay in
// step by index, with stage 1 at index 0.
class TestShippedStages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fileLayout();
    void everyStageReadsAndIsSolvable();
    void stageOne();
    void walkingAloneOnlyInTheFirstThree();
    void difficultyRises();
    void noBoardTwice();
    void variety();

private:
    QString m_path;
    QByteArray m_bytes;
    std::vector<Stage> m_stages;
    std::vector<int> m_moves;
};

// Qt Test runs this before the other tests and skips them if it fails, so they can rely on the
// filled vectors.
void TestShippedStages::initTestCase() {
    const QString source = qEnvironmentVariable("TARVU_SOURCE_DIR");
    QVERIFY2(!source.isEmpty(), "TARVU_SOURCE_DIR is not set");
    m_path = source + QStringLiteral("/data/tarvu.dat");
    QFile f(m_path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(m_path));
    // The raw bytes are kept beside the decoded text because the line ending checks need them
    // untouched.
    m_bytes = f.readAll();
    const tarvu::Result<TextFile> text = readTextFile(m_path, kStageFileLimit);
    QCOMPARE(text.status, Status::Ok);
    Solver solver;
    for (const QString& line : splitLines(text.value.text)) {
        const tarvu::Result<Stage> sl = parseStageLine(line);
        QVERIFY2(sl.ok(), qPrintable(line + QStringLiteral(": ") + sl.error));
        m_stages.push_back(sl.value);
        // An unsolvable stage does not stop the setup; its move count is stored and
        // everyStageReadsAndIsSolvable reports the stage number.
        m_moves.push_back(solver.solve(sl.value).moves);
    }
}

void TestShippedStages::fileLayout() {
    QCOMPARE(m_stages.size(), std::size_t(kStageCount));
    // CR LF after every one of the 100 lines, and no lone LF or CR.
    QCOMPARE(m_bytes.count("\r\n"), qsizetype(kStageCount));
    // With as many LFs and CRs as CR LF pairs, each of them must belong to a pair.
    QCOMPARE(m_bytes.count('\n'), qsizetype(kStageCount));
    QCOMPARE(m_bytes.count('\r'), qsizetype(kStageCount));
    QVERIFY(m_bytes.endsWith("\r\n"));
}

void TestShippedStages::everyStageReadsAndIsSolvable() {
    for (int stage = 1; stage <= kStageCount; ++stage) {
        // The game's own stage load, line by line.
        const tarvu::Result<Stage> sr = readStage(m_path, stage);
        QVERIFY2(sr.ok(), qPrintable(sr.error));
        QCOMPARE(sr.value, m_stages[std::size_t(stage - 1)]);
        // The character has to start on a tile, not on an empty cell.
        QVERIFY(sr.value.types[std::size_t(sr.value.start)] != 0);
        QVERIFY2(m_moves[std::size_t(stage - 1)] > 0, qPrintable(QString::number(stage)));
    }
}

void TestShippedStages::stageOne() {
    const tarvu::Result<Stage> sl =
        parseStageLine(QStringLiteral("12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12"));
    QVERIFY(sl.ok());
    QCOMPARE(m_stages.front(), sl.value);
    QVERIFY(m_bytes.startsWith("12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12\r\n"));
    // Three steps right go from cell 12 to cell 15, and the fourth leaves the board.
    QCOMPARE(m_moves.front(), 4);
}

void TestShippedStages::walkingAloneOnlyInTheFirstThree() {
    Solver solver;
    Options walk;
    walk.slides = false;
    // Index 3 is stage 4. Comparing with Unsolvable, not just with "not solved", means a search
    // that gave up early would fail too.
    for (std::size_t i = 3; i < m_stages.size(); ++i)
        QVERIFY2(solver.solve(m_stages[i], walk).outcome == Outcome::Unsolvable,
                 qPrintable(QStringLiteral("stage %1 is cleared by walking alone").arg(i + 1)));
}

void TestShippedStages::difficultyRises() {
    double previous = 0;
    for (int block = 0; block < kStageCount / 10; ++block) {
        // Block 2, for example, takes indices 20 to 29, which are stages 21 to 30.
        std::vector<int> counts(m_moves.begin() + block * 10, m_moves.begin() + block * 10 + 10);
        std::sort(counts.begin(), counts.end());
        // The median of ten is the mean of the fifth and sixth sorted counts: 12 and 15 give 13.5.
        // Dividing by 2.0 keeps the half.
        const double median = (counts[4] + counts[5]) / 2.0;
        QVERIFY2(median > previous, qPrintable(QStringLiteral("block %1: median %2 after %3")
                                                   .arg(block + 1)
                                                   .arg(median)
                                                   .arg(previous)));
        previous = median;
    }
    QVERIFY(m_moves.back() >= 100);
}

void TestShippedStages::noBoardTwice() {
    std::set<CellTypes> boards;
    // Only the tiles are compared, so the same board with another start cell also counts as a
    // repeat.
    for (std::size_t i = 0; i < m_stages.size(); ++i)
        QVERIFY2(boards.insert(m_stages[i].types).second,
                 qPrintable(QStringLiteral("stage %1 repeats a board").arg(i + 1)));
}

void TestShippedStages::variety() {
    // Every count of empty cells from one to four, and more than one mix of tiles.
    std::set<int> empties;
    std::set<std::set<int>> mixes;
    for (std::size_t i = 3; i < m_stages.size(); ++i) {
        const auto& t = m_stages[i].types;
        empties.insert(int(std::count(t.begin(), t.end(), std::int16_t(0))));
        // A mix is the set of distinct values on a board, so how often or where a tile appears
        // makes no difference.
        mixes.insert(std::set<int>(t.begin(), t.end()));
    }
    // Equality fails on a missing count as well as on an extra one, such as a board with five
    // empty cells. The outer parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(empties, (std::set<int>{1, 2, 3, 4}));
    QVERIFY(mixes.size() >= 50);
}

QTEST_GUILESS_MAIN(TestShippedStages)
#include "tst_shippedstages.moc"
