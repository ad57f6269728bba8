// The movement rules, the move log and the ten-tick animation, without any window.
#include "board/movelog.h"
#include "board/play.h"
#include "boards.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace tarvu;
using tarvu::test::makeStage;

Q_DECLARE_METATYPE(tarvu::Stage)

class TestRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openingSets();
    void decide_data();
    void decide();
    void moveLog_data();
    void moveLog();
    void moveLogSequence();
    void keyGuards();
    void walkTicks();
    void slideTicks();
    void exitTicks();
    void counterSaturates();
    void logStopsAtItsLimit();
    void moveThenOppositeRestores();
    void replayChecksLetters();
};

void TestRules::openingSets() {
    // The same table read by side, as the rules test it.
    const QList<int> up{1, 2, 6, 7, 8, 9, 11}, down{3, 4, 6, 7, 8, 10, 11},
        left{2, 3, 5, 7, 9, 10, 11}, right{1, 4, 5, 8, 9, 10, 11};
    for (int t = 0; t <= 12; ++t) {
        QCOMPARE(opens(t, Up), up.contains(t));
        QCOMPARE(opens(t, Down), down.contains(t));
        QCOMPARE(opens(t, Left), left.contains(t));
        QCOMPARE(opens(t, Right), right.contains(t));
    }
    QVERIFY(!opens(13, Up));
    QVERIFY(!opens(-1, Up));
}

void TestRules::decide_data() {
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("next");
    const int R = int(MoveKind::Refused), S = int(MoveKind::Slide), W = int(MoveKind::Walk),
              X = int(MoveKind::Exit);
    const int all[16] = {11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11};
    auto crossroads = [&](int start) {
        Stage s;
        for (int i = 0; i < 16; ++i)
            s.types[std::size_t(i)] = std::int16_t(all[i]);
        s.start = std::int16_t(start);
        return s;
    };
    // Edges refuse even when the roads would connect.
    for (int c : {0, 1, 2, 3})
        QTest::addRow("up at top edge %d", c) << crossroads(c) << "U" << R << -1;
    for (int c : {12, 13, 14})
        QTest::addRow("down at bottom edge %d", c) << crossroads(c) << "D" << R << -1;
    for (int c : {0, 4, 8, 12})
        QTest::addRow("left at left edge %d", c) << crossroads(c) << "L" << R << -1;
    for (int c : {3, 7, 11})
        QTest::addRow("right in cell %d has no exit", c) << crossroads(c) << "R" << R << -1;
    QTest::newRow("down from 15 refused") << crossroads(15) << "D" << R << -1;
    // The exit: any right-opening tile in cell 15, whatever lies elsewhere.
    for (int t : {1, 4, 5, 8, 9, 10, 11}) {
        Stage s = makeStage({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, t}, 15);
        QTest::addRow("exit from type %d", t) << s << "R" << X << 16;
    }
    for (int t : {2, 3, 6, 7, 12}) {
        Stage s = makeStage({12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, t}, 15);
        QTest::addRow("no exit from type %d", t) << s << "R" << R << -1;
    }
    // Walks need a road on both sides of the shared edge.
    QTest::newRow("5 right onto 2")
        << makeStage({5, 2, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 0) << "R" << W
        << 1;
    QTest::newRow("5 right onto 1 refused")
        << makeStage({5, 1, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 0) << "R" << R
        << -1;
    QTest::newRow("6 down onto 1")
        << makeStage({6, 12, 12, 12, 1, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 0) << "D" << W
        << 4;
    QTest::newRow("6 right refused: no road out")
        << makeStage({6, 5, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 0) << "R" << R
        << -1;
    QTest::newRow("3 left onto 4 (right,down)")
        << makeStage({4, 3, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 1) << "L" << W
        << 0;
    QTest::newRow("9 up onto 9 refused: 9 has no road down")
        << makeStage({12, 9, 12, 12, 12, 9, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 5) << "U" << R
        << -1;
    QTest::newRow("7 up onto 3") << makeStage({12, 3, 12, 12, 12, 7, 12, 12, 12, 12, 12, 12, 12, 12,
                                               12, 12},
                                              5)
                                 << "U" << W << 1;
    // Slides ignore roads: any tile, grass included, slides into an empty neighbour.
    QTest::newRow("grass slides right")
        << makeStage({12, 0, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 0) << "R" << S
        << 1;
    QTest::newRow("grass towards a tile refused")
        << makeStage({12, 12, 0, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 0) << "R" << R
        << -1;
    QTest::newRow("6 slides left with no road that way")
        << makeStage({0, 6, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 1) << "L" << S
        << 0;
    QTest::newRow("slide up") << makeStage(
                                     {12, 0, 12, 12, 12, 5, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
                                     5)
                              << "U" << S << 1;
    QTest::newRow("slide down") << makeStage({12, 12, 12, 12, 12, 5, 12, 12, 12, 0, 12, 12, 12, 12,
                                              12, 12},
                                             5)
                                << "D" << S << 9;
}

void TestRules::decide() {
    QFETCH(Stage, stage);
    QFETCH(QString, letter);
    QFETCH(int, kind);
    QFETCH(int, next);
    const MoveDecision m = decideMove(stage.start, dirOfLetter(char(letter.at(0).unicode())),
                                      [&](int c) { return int(stage.types[std::size_t(c)]); });
    QCOMPARE(int(m.kind), kind);
    if (m.kind != MoveKind::Refused)
        QCOMPARE(m.next, next);
}

void TestRules::moveLog_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty U") << ""
                             << "U"
                             << "U";
    QTest::newRow("U D") << "U"
                         << "D"
                         << "";
    QTest::newRow("U U") << "U"
                         << "U"
                         << "UU";
    QTest::newRow("UR L") << "UR"
                          << "L"
                          << "U";
    QTest::newRow("UR U") << "UR"
                          << "U"
                          << "URU";
    QTest::newRow("URU D") << "URU"
                           << "D"
                           << "UR";
    QTest::newRow("RRD U") << "RRD"
                           << "U"
                           << "RR";
    QTest::newRow("empty D") << ""
                             << "D"
                             << "D";
    QTest::newRow("RU L") << "RU"
                          << "L"
                          << "RUL";
    QTest::newRow("L R") << "L"
                         << "R"
                         << "";
}

void TestRules::moveLog() {
    QFETCH(QString, before);
    QFETCH(QString, letter);
    QFETCH(QString, after);
    QString log = before;
    tejunHenshuu(log, letter.at(0));
    QCOMPARE(log, after);
}

void TestRules::moveLogSequence() {
    QString log;
    QStringList seen;
    for (QChar c : QStringLiteral("RRUDLDUR")) {
        tejunHenshuu(log, c);
        seen << (log.isEmpty() ? QStringLiteral("-") : log);
    }
    QCOMPARE(seen, (QStringList{"R", "RR", "RRU", "RR", "R", "RD", "R", "RR"}));
    log.clear();
    for (QChar c : QStringLiteral("URLD"))
        tejunHenshuu(log, c);
    QVERIFY(log.isEmpty());
}

void TestRules::keyGuards() {
    Game g;
    Play p(g);
    QCOMPARE(p.keyDown(kVkRight), Play::KeyOutcome::Dropped); // no board yet
    p.loadStage(tarvu::test::straightRoad());
    QCOMPARE(p.keyDown(65), Play::KeyOutcome::Dropped);    // not an arrow: silent
    QCOMPARE(p.keyDown(kVkUp), Play::KeyOutcome::Refused); // grass above
    QCOMPARE(p.animStep, 0);
    // A refusal for want of a road has set the destination and steps; nothing moves.
    QCOMPARE(p.nextPos, 8);
    QCOMPARE(p.stepY, -6.0f);
    QCOMPARE(p.moveMode, 0);
    // A refusal at the edge sets nothing.
    QCOMPARE(p.keyDown(kVkLeft), Play::KeyOutcome::Refused);
    QCOMPARE(p.nextPos, 8);
    QCOMPARE(p.stepX, 0);
    QVERIFY(g.tejun.isEmpty());
    QCOMPARE(p.keyDown(kVkRight), Play::KeyOutcome::Started);
    QCOMPARE(g.tejun, QStringLiteral("R"));
    QCOMPARE(g.tekazu, 0); // counted on the first tick, not by the key
    // While a move animates every key is dropped, Esc included.
    QCOMPARE(p.keyDown(kVkRight), Play::KeyOutcome::Dropped);
    QCOMPARE(p.keyDown(kVkEscape), Play::KeyOutcome::Dropped);
    while (p.animStep != 0)
        p.tick();
    QCOMPARE(p.keyDown(kVkEscape), Play::KeyOutcome::Panic);
    p.saigenMode = 1;
    QCOMPARE(p.keyDown(kVkRight), Play::KeyOutcome::Dropped);
    QCOMPARE(p.keyDown(kVkEscape), Play::KeyOutcome::Panic);
    p.saigenMode = 0;
    p.curPos = kOutside;
    QCOMPARE(p.keyDown(kVkLeft), Play::KeyOutcome::Dropped);
    QCOMPARE(p.keyDown(kVkEscape), Play::KeyOutcome::Panic);
}

void TestRules::walkTicks() {
    Game g;
    Play p(g);
    p.loadStage(tarvu::test::straightRoad());
    const auto cellsBefore = p.cellTile;
    QCOMPARE(p.keyDown(kVkRight), Play::KeyOutcome::Started);
    for (int tick = 1; tick <= 10; ++tick) {
        const Play::TickResult r = p.tick();
        QVERIFY(r.active);
        QCOMPARE(r.counterChanged, tick == 1);
        QCOMPARE(g.tekazu, 1);
        QCOMPARE(r.movedSlot, -1);
        QCOMPARE(p.characterPx, characterPos(12) + QPoint(6 * tick, 0));
        QCOMPARE(r.moveEnded, tick == 10);
        QCOMPARE(p.curPos, tick == 10 ? 13 : 12); // the board changes on the tenth tick only
    }
    QCOMPARE(p.characterPx, characterPos(13));
    QCOMPARE(p.cellTile, cellsBefore);
    QCOMPARE(p.animStep, 0);
    QVERIFY(!p.tick().active);
    QVERIFY(p.consistent());
}

void TestRules::slideTicks() {
    Game g;
    Play p(g);
    // Character on a grass tile in cell 5, empty cell 9 below.
    p.loadStage(makeStage({12, 12, 12, 12, 12, 12, 12, 12, 12, 0, 12, 12, 5, 5, 5, 5}, 5));
    const int slot = p.cellTile[5];
    QCOMPARE(p.keyDown(kVkDown), Play::KeyOutcome::Started);
    for (int tick = 1; tick <= 10; ++tick) {
        const Play::TickResult r = p.tick();
        QCOMPARE(r.movedSlot, slot);
        QCOMPARE(p.slotPx[std::size_t(slot)], cellOrigin(5) + QPoint(0, 6 * tick));
        QCOMPARE(p.characterPx, characterPos(5) + QPoint(0, 6 * tick));
    }
    QCOMPARE(p.curPos, 9);
    QCOMPARE(int(p.cellTile[9]), slot);
    QCOMPARE(p.typeAt(5), 0); // the empty slot lies where the tile left
    QCOMPARE(p.typeAt(9), 12);
    QVERIFY(p.consistent());
}

void TestRules::exitTicks() {
    Game g;
    Play p(g);
    p.loadStage(tarvu::test::straightRoad());
    Play::TickResult last;
    for (int move = 0; move < 4; ++move) {
        QCOMPARE(p.keyDown(kVkRight), Play::KeyOutcome::Started);
        do
            last = p.tick();
        while (!last.moveEnded);
        QCOMPARE(last.cleared, move == 3);
    }
    QCOMPARE(p.curPos, kOutside);
    QCOMPARE(p.characterPx, QPoint(278, 218));
    QCOMPARE(g.tekazu, 4);
    QCOMPARE(g.tejun, QStringLiteral("RRRR"));
    QCOMPARE(p.keyDown(kVkLeft), Play::KeyOutcome::Dropped);
}

void TestRules::counterSaturates() {
    Game g;
    Play p(g);
    p.loadStage(tarvu::test::straightRoad());
    g.tekazu = 32767;
    QCOMPARE(p.keyDown(kVkRight), Play::KeyOutcome::Started);
    while (!p.tick().moveEnded) {
    }
    QCOMPARE(g.tekazu, std::int16_t(32767));
    QCOMPARE(p.keyDown(kVkLeft), Play::KeyOutcome::Started); // play goes on
}

// The log stops growing where a saved position or solution file holding it would pass the size
// its readers accept: a move that would add a letter is refused, one that cancels the last letter
// still goes.
void TestRules::logStopsAtItsLimit() {
    Game g;
    Play p(g);
    p.loadStage(tarvu::test::straightRoad()); // the character in cell 12, roads to the right
    g.tejun = QString(kMaxMoveLogLetters, u'U');
    QCOMPARE(p.keyDown(kVkRight), Play::KeyOutcome::Refused); // no room for an "R"
    QCOMPARE(p.animStep, 0);
    QCOMPARE(g.tejun.size(), kMaxMoveLogLetters);

    g.tejun = QString(kMaxMoveLogLetters - 1, u'U') + u'L';
    QCOMPARE(p.keyDown(kVkRight), Play::KeyOutcome::Started); // cancels the last "L"
    while (!p.tick().moveEnded) {
    }
    QCOMPARE(g.tejun.size(), kMaxMoveLogLetters - 1);
    QCOMPARE(p.keyDown(kVkRight), Play::KeyOutcome::Started); // room for one letter
    while (!p.tick().moveEnded) {
    }
    QCOMPARE(g.tejun.size(), kMaxMoveLogLetters);
    QVERIFY(g.tejun.endsWith(u"UR"_s));
    QCOMPARE(p.keyDown(kVkRight), Play::KeyOutcome::Refused); // a further letter would not fit
    QCOMPARE(p.animStep, 0);
    QCOMPARE(g.tejun.size(), kMaxMoveLogLetters);
}

void TestRules::moveThenOppositeRestores() {
    Game g;
    Play p(g);
    p.loadStage(makeStage({12, 0, 12, 12, 4, 5, 3, 12, 12, 12, 6, 12, 12, 12, 1, 5}, 5));
    const auto cells = p.cellTile;
    // A walk and a slide, each undone at once by the opposite arrow.
    for (auto [there, back] : {std::pair{kVkRight, kVkLeft}, std::pair{kVkUp, kVkDown}}) {
        const int tekazu = g.tekazu;
        QCOMPARE(p.keyDown(there), Play::KeyOutcome::Started);
        while (!p.tick().moveEnded) {
        }
        QCOMPARE(p.keyDown(back), Play::KeyOutcome::Started);
        while (!p.tick().moveEnded) {
        }
        QCOMPARE(p.curPos, 5);
        QCOMPARE(p.cellTile, cells);
        QVERIFY(g.tejun.isEmpty());
        QCOMPARE(g.tekazu, tekazu + 2);
        QVERIFY(p.consistent());
    }
}

void TestRules::replayChecksLetters() {
    Game g;
    Play p(g);
    p.loadStage(tarvu::test::straightRoad());
    g.tejun = QStringLiteral("RRUR"); // the U runs into grass
    p.beginReplay();
    QCOMPARE(p.replayTick(), Play::ReplayTick::Issued);
    QCOMPARE(p.replayTick(), Play::ReplayTick::Waiting);
    while (!p.tick().moveEnded) {
    }
    QCOMPARE(p.replayTick(), Play::ReplayTick::Issued);
    while (!p.tick().moveEnded) {
    }
    QCOMPARE(p.replayTick(), Play::ReplayTick::Ended);
    QCOMPARE(p.saigenMode, 0);
    QCOMPARE(g.tejun, QStringLiteral("RR")); // cut before the refused letter, as a stop would
    QCOMPARE(p.curPos, 14);
    QVERIFY(p.consistent());

    // A replay that plays its last letter ends on that move, also on the exit move.
    p.loadStage(tarvu::test::straightRoad());
    g.tejun = QStringLiteral("RRRR");
    p.beginReplay();
    Play::TickResult r;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(p.replayTick(), Play::ReplayTick::Issued);
        do
            r = p.tick();
        while (!r.moveEnded);
    }
    QVERIFY(r.replayEnded);
    QVERIFY(!r.cleared);
    QCOMPARE(g.tekazu, 4);

    // A hand-edited sequence with letters after the exit ends at the exit all the same, with no
    // completion (a replay must never make a record), and keeps only the letters played.
    p.loadStage(tarvu::test::straightRoad());
    g.tejun = QStringLiteral("RRRRRL");
    p.beginReplay();
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(p.replayTick(), Play::ReplayTick::Issued);
        do
            r = p.tick();
        while (!r.moveEnded);
    }
    QVERIFY(r.replayEnded);
    QVERIFY(!r.cleared);
    QCOMPARE(p.saigenMode, 0);
    QCOMPARE(g.tejun, QStringLiteral("RRRR"));
    QCOMPARE(p.curPos, kOutside);
}

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
