// SPDX-License-Identifier: MIT
// One run as one value: the move being shown and its ticks, what its last tick lets follow, the
// count the window shows before the first tick, and a new board dropping the move being shown.
#include "core/play.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {

// Grass, with a road along the bottom row: from cell 12, four right-arrow moves leave the board.
CellTypes straightRoad() {
    CellTypes types{};
    for (int cell = 0; cell < kCellCount; ++cell)
        types[std::size_t(cell)] = cell >= 12 ? TileType(5) : TileType(12);
    return types;
}

// Shows the move being shown by ticks; what its last tick returned.
std::optional<AfterMove> showToEnd(Play& play) {
    for (int t = 1; t <= kTicksPerMove; ++t) {
        if (std::optional<AfterMove> after = play.showTick())
            return after;
    }
    return std::nullopt;
}

} // namespace

class TestPlay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ticksShowAMoveToItsEnd();
    void countShownBeforeTheFirstTick_data();
    void countShownBeforeTheFirstTick();
    void whatFollowsTheLastTick_data();
    void whatFollowsTheLastTick();
    void newBoardDropsTheMoveBeingShown();
};

// Ten ticks show a move; until the tenth every key is dropped, and after it no tick does anything.
void TestPlay::ticksShowAMoveToItsEnd() {
    Play play;
    play.setUp(1, 0, straightRoad(), 12, {});
    QVERIFY(!play.shownMove());
    QVERIFY(!play.showTick()); // no move: nothing to show
    const KeyResult pressed = play.press(GameKey::Right);
    QCOMPARE(pressed.kind, KeyResult::Kind::Moved);
    QCOMPARE(play.board().characterCell(), 13); // made at once
    QCOMPARE(play.shownMove(), (ShownMove{pressed.move, 0, 0}));
    for (int t = 1; t < kTicksPerMove; ++t) {
        QVERIFY(!play.showTick());
        QCOMPARE(play.shownMove()->ticks, t);
        QVERIFY(play.showingMove());
        QCOMPARE(play.press(GameKey::Right).kind, KeyResult::Kind::Ignored);
        QCOMPARE(play.press(GameKey::Escape).kind, KeyResult::Kind::Ignored);
    }
    QCOMPARE(play.showTick(), std::optional<AfterMove>(AfterMove{}));
    QVERIFY(!play.showingMove());
    // The move stays as the last one made on the board, shown to its end.
    QCOMPARE(play.shownMove(), (ShownMove{pressed.move, kTicksPerMove, 0}));
    QVERIFY(!play.showTick());
    QCOMPARE(play.shownMove()->ticks, kTicksPerMove);
    QCOMPARE(play.moveCount(), std::int16_t(1));
    QCOMPARE(play.log().letters(), u"R"_s);
}

void TestPlay::countShownBeforeTheFirstTick_data() {
    QTest::addColumn<int>("countBefore");
    QTest::addColumn<int>("countAfter");
    QTest::newRow("counted") << 4 << 5;
    QTest::newRow("below the stop") << int(kMaxMoveCount) - 1 << int(kMaxMoveCount);
    QTest::newRow("at the stop") << int(kMaxMoveCount) << int(kMaxMoveCount);
}

// The move is counted at once; the count before it is kept for the window to show until the
// first tick, also where the counter has stopped.
void TestPlay::countShownBeforeTheFirstTick() {
    QFETCH(int, countBefore);
    QFETCH(int, countAfter);
    Play play;
    play.setUp(1, std::int16_t(countBefore), straightRoad(), 12, {});
    QCOMPARE(play.press(GameKey::Right).kind, KeyResult::Kind::Moved);
    QCOMPARE(int(play.moveCount()), countAfter);
    QCOMPARE(int(play.shownMove()->countBefore), countBefore);
}

void TestPlay::whatFollowsTheLastTick_data() {
    QTest::addColumn<QString>("replayed"); // letters replayed from the start; none: played by keys
    QTest::addColumn<int>("moves");
    QTest::addColumn<bool>("replayEnded");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("a move on the board") << QString() << 2 << false << false;
    QTest::newRow("the exit move") << QString() << 4 << false << true;
    QTest::newRow("a replay letter") << u"RRR"_s << 2 << false << false;
    QTest::newRow("the replay's last letter") << u"RR"_s << 2 << true << false;
    QTest::newRow("a replayed exit") << u"RRRRL"_s << 4 << true << false;
}

// The last tick of the last move says what follows it: the replay's end, or the finished run
// (never for a replayed clearance).
void TestPlay::whatFollowsTheLastTick() {
    QFETCH(QString, replayed);
    QFETCH(int, moves);
    QFETCH(bool, replayEnded);
    QFETCH(bool, cleared);
    Play play;
    play.setUp(1, 0, straightRoad(), 12, {});
    if (!replayed.isEmpty())
        play.startReplay(MoveLog(replayed));
    std::optional<AfterMove> after;
    for (int i = 0; i < moves; ++i) {
        if (replayed.isEmpty())
            QCOMPARE(play.press(GameKey::Right).kind, KeyResult::Kind::Moved);
        else
            QCOMPARE(play.replayTick().kind, ReplayStep::Kind::Issued);
        after = showToEnd(play);
        QVERIFY(after);
    }
    QCOMPARE(after->replayEnded, replayEnded);
    QCOMPARE(after->cleared, cleared);
    QCOMPARE(play.replaying(), !replayed.isEmpty() && !replayEnded);
}

// A stage load or a restore puts a new board up: the move still being shown belonged to the old
// one, and the new board takes keys at once.
void TestPlay::newBoardDropsTheMoveBeingShown() {
    Play play;
    play.setUp(1, 0, straightRoad(), 12, {});
    QCOMPARE(play.press(GameKey::Right).kind, KeyResult::Kind::Moved);
    QVERIFY(!play.showTick());
    play.setUp(2, 0, straightRoad(), 12, {});
    QVERIFY(!play.shownMove());
    QVERIFY(!play.showTick());
    QCOMPARE(play.moveShown(), AfterMove{});
    QCOMPARE(play.press(GameKey::Right).kind, KeyResult::Kind::Moved);
    QCOMPARE(play.snapshot().log.letters(), u"R"_s);
}

QTEST_GUILESS_MAIN(TestPlay)
#include "tst_play.moc"
