// SPDX-License-Identifier: MIT
// The movement rules, the move log and the moves, without any window: the rules and the log on
// their own, the keys, the moves they make and the replay through a game over a temporary folder.
#include "core/formats/positionfile.h"
#include "core/formats/stagefile.h"
#include "core/formats/textio.h"
#include "core/movelog.h"
#include "core/session.h"
#include "support/boards.h"
#include "support/sessionfixture.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

using namespace tarvu;
using tarvu::test::makeStage;
using tarvu::test::SessionFixture;

Q_DECLARE_METATYPE(tarvu::Stage)

namespace {

Direction direction(QChar letter) {
    return directionOfLetter(letter).value_or(Direction::Up);
}

} // namespace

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
    void walkMove();
    void slideMove();
    void exitMove();
    void counterSaturates();
    void logStopsAtItsLimit();
    void moveThenOppositeRestores();
    void replayChecksLetters();
};

void TestRules::openingSets() {
    // The roads as the tile pictures draw them, independent of the rules' table: a road is dark
    // red and runs from the tile's centre to each side it opens to, cutting through the frame
    // there, so the middle pixel of a side's frame is road exactly when the tile opens that way.
    const QColor road(128, 0, 0);
    struct Side {
        Direction direction;
        const char* name;
        int x, y; // the middle pixel of the side's frame
    };
    const Side sides[] = {{Direction::Up, "up", 30, 0},
                          {Direction::Down, "down", 30, 59},
                          {Direction::Left, "left", 0, 30},
                          {Direction::Right, "right", 59, 30}};
    for (const Side& side : sides)
        QVERIFY2(!opensTo(0, side.direction), "an empty cell has no roads");
    for (int t = 1; t <= 12; ++t) {
        const QImage picture(QStringLiteral(":/bitmap/%1.png").arg(100 + t));
        QVERIFY2(!picture.isNull(), qPrintable(QStringLiteral("picture of type %1").arg(t)));
        QCOMPARE(picture.size(), QSize(60, 60));
        // The centre square is road on every tile but the grass.
        QCOMPARE(QColor(picture.pixel(30, 30)) == road, t != 12);
        for (const Side& side : sides) {
            const bool drawn = QColor(picture.pixel(side.x, side.y)) == road;
            QVERIFY2(opensTo(t, side.direction) == drawn,
                     qPrintable(QStringLiteral("type %1, side %2: the picture %3 a road there")
                                    .arg(t)
                                    .arg(QLatin1StringView(side.name))
                                    .arg(drawn ? u"draws" : u"draws no")));
        }
    }
    QVERIFY(!opensTo(13, Direction::Up));
    QVERIFY(!opensTo(-1, Direction::Up));
}

void TestRules::decide_data() {
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("next"); // -1: a refusal at the board's edge, with no cell looked at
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
        << 1;
    QTest::newRow("6 down onto 1")
        << makeStage({6, 12, 12, 12, 1, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 0) << "D" << W
        << 4;
    QTest::newRow("6 right refused: no road out")
        << makeStage({6, 5, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 0) << "R" << R
        << 1;
    QTest::newRow("3 left onto 4 (right,down)")
        << makeStage({4, 3, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 1) << "L" << W
        << 0;
    QTest::newRow("9 up onto 9 refused: 9 has no road down")
        << makeStage({12, 9, 12, 12, 12, 9, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 5) << "U" << R
        << 1;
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
        << 1;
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
    const std::optional<Direction> d = directionOfLetter(letter.at(0));
    QVERIFY(d);
    // A look past the board's edge is a fault of its own; it reads as grass here, so that it
    // cannot land on a cell of the board by chance.
    bool offBoard = false;
    const MoveDecision m = decideMove(stage.start, *d, [&](int c) {
        if (c < 0 || c >= kCellCount) {
            offBoard = true;
            return 12;
        }
        return int(stage.types[std::size_t(c)]);
    });
    QVERIFY(!offBoard);
    QCOMPARE(int(m.kind), kind);
    QCOMPARE(m.destination, next);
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
    MoveLog log(before);
    log.record(direction(letter.at(0)));
    QCOMPARE(log.letters(), after);
}

void TestRules::moveLogSequence() {
    MoveLog log;
    QStringList seen;
    for (QChar c : QStringLiteral("RRUDLDUR")) {
        log.record(direction(c));
        seen << (log.isEmpty() ? QStringLiteral("-") : log.letters());
    }
    QCOMPARE(seen, (QStringList{"R", "RR", "RRU", "RR", "R", "RD", "R", "RR"}));
    log.clear();
    for (QChar c : QStringLiteral("URLD"))
        log.record(direction(c));
    QVERIFY(log.isEmpty());
}

void TestRules::keyGuards() {
    using KeyResult = Session::KeyResult::Kind;
    SessionFixture g(tarvu::test::straightRoad());
    QCOMPARE(g.press(GameKey::Right), KeyResult::Ignored); // no board yet
    QVERIFY(g->loadStage(1).done);
    QCOMPARE(g.press(GameKey::Other), KeyResult::Ignored); // not an arrow: silent
    QCOMPARE(g.press(GameKey::Up), KeyResult::Refused);    // grass above
    QVERIFY(!g->showingMove());
    // A refusal for want of a road looked at the cell above; nothing moves.
    QCOMPARE(g.board().decide(Direction::Up).destination, 8);
    QCOMPARE(g.board().characterCell(), 12);
    // A refusal at the edge looks at no cell.
    QCOMPARE(g.press(GameKey::Left), KeyResult::Refused);
    QCOMPARE(g.board().decide(Direction::Left).destination, -1);
    QVERIFY(!g->showingMove());
    QVERIFY(g->moveLog().isEmpty());
    QCOMPARE(g.press(GameKey::Right), KeyResult::Moved);
    QCOMPARE(g->moveLog().letters(), QStringLiteral("R"));
    QCOMPARE(g->moveCount(), 1); // counted by the key, shown by the window on the first tick
    // Until the window has shown the move every key is dropped, Esc included.
    QVERIFY(g->showingMove());
    QCOMPARE(g.press(GameKey::Right), KeyResult::Ignored);
    QCOMPARE(g.press(GameKey::Escape), KeyResult::Ignored);
    (void)g.finishMove();
    QCOMPARE(g.press(GameKey::Escape), KeyResult::Exit);
    // A stage load abandons a move being shown: the keys work again at once.
    QCOMPARE(g.press(GameKey::Right), KeyResult::Moved);
    QVERIFY(g->loadStage(1).done);
    QVERIFY(!g->showingMove());
    QCOMPARE(g.press(GameKey::Right), KeyResult::Moved);
    QVERIFY(g.finishMove() == Session::AfterMove{});
    QVERIFY(g->startReplay().done);
    QVERIFY(g->replaying());
    QCOMPARE(g.press(GameKey::Right), KeyResult::Ignored);
    QCOMPARE(g.press(GameKey::Escape), KeyResult::Exit);
    QVERIFY(g->stopReplay());
    // The character has left the board.
    QVERIFY(g->loadStage(1).done);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(g.press(GameKey::Right), KeyResult::Moved);
        (void)g.finishMove();
    }
    QCOMPARE(g.board().characterCell(), kOutside);
    QCOMPARE(g.press(GameKey::Left), KeyResult::Ignored);
    QCOMPARE(g.press(GameKey::Escape), KeyResult::Exit);
}

void TestRules::walkMove() {
    SessionFixture g(tarvu::test::straightRoad());
    QVERIFY(g->loadStage(1).done);
    const CellTypes cellsBefore = g.board().cellTypes();
    const Session::KeyResult r = g->press(GameKey::Right);
    QCOMPARE(r.kind, Session::KeyResult::Kind::Moved);
    // What the window draws the move from; no tile moves on a walk.
    QVERIFY(r.move == (Move{Direction::Right, 12, 13, false, 5}));
    // The board, the counter and the log change with the key, before anything is shown.
    QCOMPARE(g.board().characterCell(), 13);
    QCOMPARE(g->moveCount(), 1);
    QCOMPARE(g->moveLog().letters(), QStringLiteral("R"));
    QCOMPARE(g.board().cellTypes(), cellsBefore);
    QVERIFY(g->showingMove());
    // Nothing follows a walk on the board, and a second report finds no move to end.
    QVERIFY(g.finishMove() == Session::AfterMove{});
    QVERIFY(!g->showingMove());
    QVERIFY(g.finishMove() == Session::AfterMove{});
    QCOMPARE(g.board().characterCell(), 13);
    QCOMPARE(g->moveCount(), 1);
    QVERIFY(g.board().consistent());
}

void TestRules::slideMove() {
    // Character on a grass tile in cell 5, empty cell 9 below.
    SessionFixture g(makeStage({12, 12, 12, 12, 12, 12, 12, 12, 12, 0, 12, 12, 5, 5, 5, 5}, 5));
    QVERIFY(g->loadStage(1).done);
    const Session::KeyResult r = g->press(GameKey::Down);
    QCOMPARE(r.kind, Session::KeyResult::Kind::Moved);
    // The character's tile moves along with it: the window needs its type to draw it.
    QVERIFY(r.move == (Move{Direction::Down, 5, 9, true, kGrass}));
    QCOMPARE(g.board().characterCell(), 9);
    QCOMPARE(g.board().typeAt(5), 0); // the cell the tile left is empty
    QCOMPARE(g.board().typeAt(9), 12);
    QVERIFY(g.board().consistent());
    QVERIFY(g.finishMove() == Session::AfterMove{});
    QCOMPARE(g.board().typeAt(9), 12);
}

void TestRules::exitMove() {
    SessionFixture g(tarvu::test::straightRoad());
    QVERIFY(g->loadStage(1).done);
    Session::KeyResult last;
    for (int move = 0; move < 4; ++move) {
        last = g->press(GameKey::Right);
        QCOMPARE(last.kind, Session::KeyResult::Kind::Moved);
        // The run is finished only once the window has shown the exit move.
        QVERIFY(!g.finishMove().replayEnded);
        if (move == 3)
            QVERIFY(!g->needsClearConfirmation());
    }
    // The last move walks out through the right side of cell 15, to the place beyond the exit.
    QVERIFY(last.move == (Move{Direction::Right, kExitCell, kOutside, false, 5}));
    QCOMPARE(g.board().characterCell(), kOutside);
    QCOMPARE(g->moveCount(), 4);
    QCOMPARE(g->moveLog().letters(), QStringLiteral("RRRR"));
    QCOMPARE(g.press(GameKey::Left), Session::KeyResult::Kind::Ignored);

    // The finished run is told once, when the exit move has been shown. Until then the character
    // still stands on the board for the player, and a stage command asks before discarding it.
    QVERIFY(g->loadStage(1).done);
    for (int move = 0; move < 4; ++move) {
        QCOMPARE(g.press(GameKey::Right), Session::KeyResult::Kind::Moved);
        QVERIFY(g->needsClearConfirmation());
        QCOMPARE(g.finishMove().cleared, move == 3);
    }
    QVERIFY(!g->needsClearConfirmation());
    QVERIFY(!g.finishMove().cleared);
}

void TestRules::counterSaturates() {
    SessionFixture g(tarvu::test::straightRoad());
    QVERIFY(g.restoreStart({}, 32767));
    QCOMPARE(g->moveCount(), std::int16_t(32767));
    QCOMPARE(g.press(GameKey::Right), Session::KeyResult::Kind::Moved);
    QCOMPARE(g->moveCount(), std::int16_t(32767));
    QVERIFY(g.finishMove() == Session::AfterMove{});
    QCOMPARE(g->moveCount(), std::int16_t(32767));
    QCOMPARE(g.press(GameKey::Left), Session::KeyResult::Kind::Moved); // play goes on
}

// The log stops growing where a saved position or solution file holding it would pass the size
// its readers accept: a move that would add a letter is refused, one that cancels the last letter
// still goes.
void TestRules::logStopsAtItsLimit() {
    constexpr qsizetype kMax = MoveLog::kMaxLetters;
    MoveLog full(QString(kMax, u'U'));
    QVERIFY(!full.canRecord(Direction::Right));
    QVERIFY(!full.canRecord(Direction::Up));
    QVERIFY(full.canRecord(Direction::Down)); // cancels the last "U"
    full.record(Direction::Down);
    QCOMPARE(full.size(), kMax - 1);
    QVERIFY(full.canRecord(Direction::Right)); // room for one letter
    full.record(Direction::Right);
    QCOMPARE(full.size(), kMax);
    QVERIFY(!full.canRecord(Direction::Up));
    QVERIFY(MoveLog(QString(kMax - 1, u'U')).canRecord(Direction::Right));

    SessionFixture g(tarvu::test::straightRoad()); // the character in cell 12, roads to the right
    QVERIFY(g.restoreStart(QString(kMax, u'U')));
    QCOMPARE(g.press(GameKey::Right), Session::KeyResult::Kind::Refused); // no room for an "R"
    QVERIFY(!g->showingMove());
    QCOMPARE(g->moveLog().size(), kMax);

    QVERIFY(g.restoreStart(QString(kMax - 1, u'U') + u'L'));
    QCOMPARE(g.press(GameKey::Right), Session::KeyResult::Kind::Moved); // cancels the last "L"
    (void)g.finishMove();
    QCOMPARE(g->moveLog().size(), kMax - 1);
    QCOMPARE(g.press(GameKey::Right), Session::KeyResult::Kind::Moved); // room for one letter
    (void)g.finishMove();
    QCOMPARE(g->moveLog().size(), kMax);
    QVERIFY(g->moveLog().letters().endsWith(u"UR"_s));
    QCOMPARE(g.press(GameKey::Right),
             Session::KeyResult::Kind::Refused); // a further letter would not fit
    QVERIFY(!g->showingMove());
    QCOMPARE(g->moveLog().size(), kMax);
}

void TestRules::moveThenOppositeRestores() {
    SessionFixture g(makeStage({12, 0, 12, 12, 4, 5, 3, 12, 12, 12, 6, 12, 12, 12, 1, 5}, 5));
    QVERIFY(g->loadStage(1).done);
    const CellTypes cells = g.board().cellTypes();
    // A walk and a slide, each undone at once by the opposite arrow.
    for (auto [there, back] :
         {std::pair{GameKey::Right, GameKey::Left}, std::pair{GameKey::Up, GameKey::Down}}) {
        const int moveCount = g->moveCount();
        QCOMPARE(g.press(there), Session::KeyResult::Kind::Moved);
        (void)g.finishMove();
        QCOMPARE(g.press(back), Session::KeyResult::Kind::Moved);
        (void)g.finishMove();
        QCOMPARE(g.board().characterCell(), 5);
        QCOMPARE(g.board().cellTypes(), cells);
        QVERIFY(g->moveLog().isEmpty());
        QCOMPARE(g->moveCount(), moveCount + 2);
        QVERIFY(g.board().consistent());
    }
}

void TestRules::replayChecksLetters() {
    using ReplayStep = Session::ReplayStep::Kind;
    SessionFixture g(tarvu::test::straightRoad());
    QVERIFY(g.restoreStart(QStringLiteral("RRUR"))); // the U runs into grass
    QVERIFY(g->startReplay().done);
    QCOMPARE(g->replayTick().kind, ReplayStep::Issued);
    QCOMPARE(g->replayTick().kind, ReplayStep::Waiting);
    (void)g.finishMove();
    QCOMPARE(g->replayTick().kind, ReplayStep::Issued);
    (void)g.finishMove();
    QCOMPARE(g->replayTick().kind, ReplayStep::Ended);
    QVERIFY(!g->replaying());
    QCOMPARE(g->moveLog().letters(), QStringLiteral("RR")); // cut before the refused letter
    QCOMPARE(g.board().characterCell(), 14);
    QVERIFY(g.board().consistent());

    // A replay that plays its last letter ends on that move, also on the exit move.
    QVERIFY(g.restoreStart(QStringLiteral("RRRR")));
    QVERIFY(g->startReplay().done);
    Session::AfterMove r;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(g->replayTick().kind, ReplayStep::Issued);
        // The replay runs on until its last move has been shown.
        QVERIFY(g->replaying());
        QCOMPARE(g->replayTick().kind, ReplayStep::Waiting);
        r = g.finishMove();
    }
    QVERIFY(r.replayEnded);
    QVERIFY(!r.cleared);
    QCOMPARE(g->moveCount(), 4);

    // A hand-edited sequence with letters after the exit ends at the exit all the same, with no
    // completion (a replay must never make a record), and keeps only the letters played.
    QVERIFY(g.restoreStart(QStringLiteral("RRRRRL")));
    QVERIFY(g->startReplay().done);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(g->replayTick().kind, ReplayStep::Issued);
        r = g.finishMove();
    }
    QVERIFY(r.replayEnded);
    QVERIFY(!r.cleared);
    QVERIFY(!g->replaying());
    QCOMPARE(g->moveLog().letters(), QStringLiteral("RRRR"));
    QCOMPARE(g.board().characterCell(), kOutside);
}

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
