// The saved position, the Esc exit with its resume at the next start, and the two replays,
// driven headless through the main window's handlers and timer ticks.
#include "app/fonts.h"
#include "board/frmMain.h"
#include "board/tiles.h"
#include "saved/positionfile.h"
#include "support/scriptedplatform.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {

// Stage 1: along the top row, down the right column; the tile in cell 7 slides down into the
// empty cell 11 on the way. "RRRDDDR" clears it: walks, one slide, a walk and the exit.
const QByteArray kStage1 = "5,5,5,3,12,12,12,6,12,12,12,0,12,12,12,1,0";
// Stage 2: a straight road along the bottom row below an empty cell 9.
const QByteArray kStage2 = "12,12,12,12,12,12,12,12,12,0,12,12,5,5,5,5,12";
const QString kSolution1 = QStringLiteral("RRRDDDR");

const QString kPanic = QStringLiteral("Panic/taihenda");
const QString kNeverSaved = QStringLiteral("記録されたことがありません");
const QString kNoSolution = QStringLiteral("指定の面の手順は記録されていません。");

struct Session {
    Game game;
    std::unique_ptr<frmMain> w;
};

int vkOf(QChar letter) {
    switch (letter.unicode()) {
    case 'U':
        return kVkUp;
    case 'D':
        return kVkDown;
    case 'L':
        return kVkLeft;
    default:
        return kVkRight;
    }
}

void finishMove(frmMain& w) {
    for (int i = 0; i < kTicksPerMove && w.play().animStep > 0; ++i)
        w.Timer1_Timer();
}

// Plays letters with the arrow keys, each move to its end.
void playKeys(frmMain& w, const QString& letters) {
    for (const QChar c : letters) {
        w.Form_KeyDown(vkOf(c));
        QVERIFY2(w.play().animStep == 1, qPrintable(QStringLiteral("move %1 refused").arg(c)));
        finishMove(w);
    }
}

// Runs a replay to its end: each Timer2 tick issues a letter, Timer1 plays it.
void runReplay(frmMain& w) {
    for (int guard = 0; guard < 1000 && w.play().saigenMode == 1; ++guard) {
        w.Timer2_Timer();
        finishMove(w);
    }
}

// Everything a restore or a refused command may change, as comparable text.
QString stateOf(frmMain& w) {
    const Play& p = w.play();
    QStringList s;
    s << QStringLiteral("men=%1 tekazu=%2 tejun=%3 cur=%4 next=%5 anim=%6 saigen=%7/%8")
             .arg(w.game().men)
             .arg(w.game().tekazu)
             .arg(w.game().tejun)
             .arg(p.curPos)
             .arg(p.nextPos)
             .arg(p.animStep)
             .arg(p.saigenMode)
             .arg(p.saigenMode == 1 ? p.saigenIdx : 0); // the count means nothing when idle
    QStringList cells;
    for (int k = 0; k < kCells; ++k)
        cells << QStringLiteral("%1:%2").arg(p.cellTile[std::size_t(k)]).arg(p.typeAt(k));
    s << cells.join(u' ');
    QStringList pics;
    for (int i = 0; i < kCells; ++i) {
        const QLabel* img = w.Image1[std::size_t(i)];
        pics << QStringLiteral("%1,%2%3").arg(img->x()).arg(img->y()).arg(
            img->isHidden() ? QStringLiteral("h") : QString());
    }
    s << pics.join(u' ');
    s << QStringLiteral("char=%1,%2 men=%3 tekazu=%4 rec=%5 saigenLabel=%6 timer2=%7")
             .arg(w.Image2->x())
             .arg(w.Image2->y())
             .arg(w.lblMen->text(), w.lblTekazu->text(), w.lblDate->text())
             .arg(!w.lblSaigen->isHidden())
             .arg(w.Timer2->isActive());
    return s.join(u'\n');
}

SavedPosition positionOnBoard(frmMain& w) {
    SavedPosition p;
    p.men = w.game().men;
    p.tekazu = w.game().tekazu;
    for (int k = 0; k < kCells; ++k)
        p.types[std::size_t(k)] = std::int16_t(w.play().typeAt(k));
    p.curPos = w.play().curPos;
    p.tejun = w.game().tejun;
    return p;
}

QString describe(const SavedPosition& p) {
    return formatPosition(p);
}

} // namespace

class TestSaved : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void restoreTwiceAndKeepsFile();
    void restoreMissingFile();
    void restoreDamaged_data();
    void restoreDamaged();
    void restoreAbandonsMoveAndStopsReplay();
    void saveMidMoveMatchesLog_data();
    void saveMidMoveMatchesLog();
    void failedSave_data();
    void failedSave();

    void escIgnoredDuringMoveThenSavesAndEnds();
    void noBoardKeepsSavedPosition();
    void escDuringReplayCutsLogAndResumes();
    void escWithAFailingStore();
    void panicFlagAcrossStarts();
    void panicFlagValues_data();
    void panicFlagValues();
    void panicFlagWithoutUsableFile_data();
    void panicFlagWithoutUsableFile();

    void replayClearedLogOpensNoDialog();
    void replayStartIgnoredAndKeysDropped();
    void stopDuringMoveKeepsItsLetter();
    void stopWhenIdleChangesNothing();
    void replayEndedOnBoardThenMovesExtendLog();
    void fromFileStartsFromStageStart();
    void fromFileMissingOrInvalid_data();
    void fromFileMissingOrInvalid();
    void fromFileNoAnswerChangesNothing();
    void fromFileIllegalLetterEndsReplay_data();
    void fromFileIllegalLetterEndsReplay();
    void replayNotStartedOnBadStageFile();

private:
    std::unique_ptr<Session> start();
    QString path(const QString& name) const { return m_dir->filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes);
    QByteArray readFile(const QString& name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::ScriptedPlatform> m_platform;
    std::unique_ptr<Session> m_s;
    frmMain* w = nullptr;
};

void TestSaved::writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(path(name));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray TestSaved::readFile(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program start over the shared program folder and settings store.
std::unique_ptr<Session> TestSaved::start() {
    auto s = std::make_unique<Session>();
    s->game.appPath = m_dir->path() + u'/';
    s->w = std::make_unique<frmMain>(s->game, *m_platform);
    s->w->Form_Load();
    s->w->show();
    return s;
}

void TestSaved::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    writeFile(QStringLiteral("tarvu.dat"), kStage1 + "\r\n" + kStage2 + "\r\n");
    m_platform = std::make_unique<test::ScriptedPlatform>();
    m_s = start();
    w = m_s->w.get();
    QVERIFY(w->Timer1->isActive());
    w->Timer1->stop(); // the test drives the ticks
    m_platform->storeWrites.clear();
}

void TestSaved::cleanup() {
    w = nullptr;
    m_s.reset();
    m_platform.reset();
    m_dir.reset();
}

// ---- save and restore -------------------------------------------------------------------------

void TestSaved::roundTrip_data() {
    QTest::addColumn<int>("men");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("start") << 1 << QString() << QByteArray();
    // The slide leaves picture 7 in cell 11 and the empty slot in cell 7; the cancelled pair
    // counts in the move count but not in the log.
    QTest::newRow("after a slide") << 1 << QStringLiteral("RRRDUDD") << QByteArray();
    QTest::newRow("stage 2, slid up") << 2 << QStringLiteral("RU") << QByteArray();
    QTest::newRow("cleared") << 1 << kSolution1
                             << QByteArray("1,7,5,5,5,3,12,12,12,0,12,12,12,6,12,12,12,1,16\r\n"
                                           "\"RRRDDDR\"\r\n");
}

void TestSaved::roundTrip() {
    QFETCH(int, men);
    QFETCH(QString, keys);
    QFETCH(QByteArray, file);
    w->game().men = men;
    w->menLoad();
    playKeys(*w, keys);
    m_platform->modalTitles.clear();
    const SavedPosition before = positionOnBoard(*w);

    w->mnuKiroku_Click();
    QVERIFY(m_platform->messages.empty()); // a save says nothing
    if (!file.isEmpty())
        QCOMPARE(readFile(QStringLiteral("tarvu.bku")), file);

    // Another stage in between, then back.
    w->game().men = men == 1 ? 2 : 1;
    w->menLoad();
    w->mnuKaifuku_Click();
    QVERIFY(m_platform->messages.empty());
    QCOMPARE(describe(positionOnBoard(*w)), describe(before));
    QCOMPARE(w->lblMen->text(), numberForm(men));
    QCOMPARE(w->lblTekazu->text(), numberForm(before.tekazu));
    // Tiles by cell: picture i now lies in cell i, shown exactly when the cell holds a tile.
    for (int i = 0; i < kCells; ++i) {
        QCOMPARE(w->play().cellTile[std::size_t(i)], std::int16_t(i));
        QCOMPARE(w->Image1[std::size_t(i)]->pos(), cellOrigin(i));
        QCOMPARE(w->Image1[std::size_t(i)]->isHidden(), before.types[std::size_t(i)] == 0);
    }
    QVERIFY(!w->Image2->isHidden());
    QCOMPARE(w->Image2->pos(), characterPos(before.curPos));
    QString why;
    QVERIFY2(w->play().consistent(&why), qPrintable(why));

    if (before.curPos == kOutside) {
        QCOMPARE(w->Image2->pos(), QPoint(38, 278));
        w->Form_KeyDown(kVkLeft); // off the board: keys are dropped until a stage is loaded
        QCOMPARE(w->play().animStep, 0);
        QVERIFY(m_platform->soundsPlayed.empty());
    } else if (!keys.isEmpty()) {
        // Play goes on from the restored position with its log.
        const QChar back = keys.back() == u'D' ? u'U' : keys.back() == u'U' ? u'D' : u'L';
        playKeys(*w, QString(back));
        QCOMPARE(w->game().tejun, before.tejun.chopped(1));
    }
}

void TestSaved::restoreTwiceAndKeepsFile() {
    playKeys(*w, QStringLiteral("RRRD"));
    w->mnuKiroku_Click();
    const QByteArray saved = readFile(QStringLiteral("tarvu.bku"));
    playKeys(*w, QStringLiteral("D"));
    w->mnuKaifuku_Click();
    const QString first = stateOf(*w);
    playKeys(*w, QStringLiteral("DD"));
    w->mnuKaifuku_Click();
    QCOMPARE(stateOf(*w), first);
    QCOMPARE(readFile(QStringLiteral("tarvu.bku")), saved); // restoring does not consume it
    QVERIFY(m_platform->messages.empty());
}

void TestSaved::restoreMissingFile() {
    playKeys(*w, QStringLiteral("RR"));
    const QString before = stateOf(*w);
    w->mnuKaifuku_Click();
    QCOMPARE(m_platform->messages.size(), std::size_t(1));
    QCOMPARE(m_platform->messages[0].text, kNeverSaved);
    QCOMPARE(m_platform->messages[0].title, QStringLiteral("確　認"));
    QVERIFY(!m_platform->messages[0].yesNo);
    QCOMPARE(stateOf(*w), before);
}

void TestSaved::restoreDamaged_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray tiles = "5,5,5,3,12,12,12,6,12,12,12,0,12,12,12,1";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("stage 0") << "0,2," + tiles + ",2\r\n\"RR\"\r\n";
    QTest::newRow("stage 101") << "101,2," + tiles + ",2\r\n\"RR\"\r\n";
    QTest::newRow("negative count") << "1,-1," + tiles + ",2\r\n\"RR\"\r\n";
    QTest::newRow("count past 16 bits") << "1,40000," + tiles + ",2\r\n\"RR\"\r\n";
    QTest::newRow("tile type 13") << QByteArray("1,2,13,5,5,3,12,12,12,6,12,12,12,0,12,12,12,1,2"
                                                "\r\n\"RR\"\r\n");
    QTest::newRow("tile type -1") << QByteArray("1,2,5,5,5,3,12,12,12,6,12,12,12,-1,12,12,12,1,2"
                                                "\r\n\"RR\"\r\n");
    QTest::newRow("cell 17") << "1,2," + tiles + ",17\r\n\"RR\"\r\n";
    QTest::newRow("character on an empty cell") << "1,2," + tiles + ",11\r\n\"RR\"\r\n";
    QTest::newRow("not a number") << "1,zwei," + tiles + ",2\r\n\"RR\"\r\n";
    QTest::newRow("truncated board") << QByteArray("1,2,5,5,5,3,12\r\n");
    QTest::newRow("no log") << "1,2," + tiles + ",2\r\n";
    QTest::newRow("letter not a move") << "1,2," + tiles + ",2\r\n\"RRX\"\r\n";
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe,\x01\"", 6);
}

void TestSaved::restoreDamaged() {
    QFETCH(QByteArray, file);
    w->game().men = 2;
    w->menLoad();
    playKeys(*w, QStringLiteral("RU"));
    writeFile(QStringLiteral("tarvu.bku"), file);
    const QString before = stateOf(*w);
    w->mnuKaifuku_Click();
    QCOMPARE(m_platform->messages.size(), std::size_t(1));
    QCOMPARE(m_platform->messages[0].title, QStringLiteral("エラー"));
    QVERIFY(m_platform->messages[0].text.contains(QStringLiteral("tarvu.bku")));
    QCOMPARE(stateOf(*w), before);
}

void TestSaved::restoreAbandonsMoveAndStopsReplay() {
    playKeys(*w, QStringLiteral("RRR"));
    w->mnuKiroku_Click();
    const SavedPosition saved = positionOnBoard(*w);

    // During a slide: the move is abandoned, every picture stands at its cell.
    playKeys(*w, QStringLiteral("D"));
    w->Form_KeyDown(kVkDown);
    for (int i = 0; i < 4; ++i)
        w->Timer1_Timer();
    w->mnuKaifuku_Click();
    QCOMPARE(w->play().animStep, 0);
    QCOMPARE(describe(positionOnBoard(*w)), describe(saved));
    QString why;
    QVERIFY2(w->play().consistent(&why), qPrintable(why));
    const QString restored = stateOf(*w);
    for (int i = 0; i < kTicksPerMove; ++i) // the later ticks find nothing to do
        w->Timer1_Timer();
    QCOMPARE(stateOf(*w), restored);

    // During a replay, mid-move: the replay stops and leaves the restored log alone.
    playKeys(*w, QStringLiteral("DD"));
    w->mnuSaigenStart_Click();
    w->Timer2_Timer();
    w->Timer1_Timer();
    w->mnuKaifuku_Click();
    QCOMPARE(w->play().saigenMode, 0);
    QVERIFY(!w->Timer2->isActive());
    QVERIFY(w->lblSaigen->isHidden());
    QCOMPARE(describe(positionOnBoard(*w)), describe(saved));
    QCOMPARE(stateOf(*w), restored);
    QVERIFY(m_platform->messages.empty());
}

void TestSaved::saveMidMoveMatchesLog_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("replay");
    QTest::newRow("key move, before its first tick") << 0 << false;
    QTest::newRow("key move, halfway") << 5 << false;
    QTest::newRow("replayed move, halfway") << 5 << true;
}

// The file never pairs a board with a log that does not lead to it: replaying the restored log
// from the stage's start comes back to the restored board.
void TestSaved::saveMidMoveMatchesLog() {
    QFETCH(int, ticks);
    QFETCH(bool, replay);
    playKeys(*w, QStringLiteral("RRRD"));
    if (replay) {
        playKeys(*w, QStringLiteral("DD"));
        w->mnuSaigenStart_Click();
        for (int i = 0; i < 4; ++i) {
            w->Timer2_Timer();
            finishMove(*w);
        }
        w->Timer2_Timer(); // the slide of the fifth letter
    } else {
        w->Form_KeyDown(kVkDown); // the slide
    }
    for (int i = 0; i < ticks; ++i)
        w->Timer1_Timer();
    const QString liveLog = w->game().tejun;
    w->mnuKiroku_Click();
    QCOMPARE(w->game().tejun, liveLog); // the live state goes on untouched
    QCOMPARE(w->play().saigenMode, replay ? 1 : 0);
    finishMove(*w);
    const SavedPosition after = [&] {
        SavedPosition p = positionOnBoard(*w);
        p.tejun = QStringLiteral("RRRDD");
        return p;
    }();

    const PositionRead r = readPositionFile(path(QStringLiteral("tarvu.bku")));
    QVERIFY(r.position);
    QCOMPARE(describe(*r.position), describe(after));

    w->mnuSaigenStop_Click();
    w->mnuKaifuku_Click();
    const SavedPosition restored = positionOnBoard(*w);
    w->mnuSaigenStart_Click();
    runReplay(*w);
    QCOMPARE(describe(positionOnBoard(*w)), describe(restored));
}

void TestSaved::failedSave_data() {
    QTest::addColumn<bool>("esc");
    QTest::addColumn<bool>("folderUnderFile");
    QTest::newRow("menu, tarvu.bku is a folder") << false << false;
    QTest::newRow("menu, folder path under a file") << false << true;
    QTest::newRow("Esc, tarvu.bku is a folder") << true << false;
    QTest::newRow("Esc, folder path under a file") << true << true;
}

// Failures that hold for root as well as for a user.
void TestSaved::failedSave() {
    QFETCH(bool, esc);
    QFETCH(bool, folderUnderFile);
    playKeys(*w, QStringLiteral("RR"));
    if (folderUnderFile) {
        writeFile(QStringLiteral("plain"), "x");
        w->game().appPath = path(QStringLiteral("plain")) + u'/';
    } else {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("tarvu.bku")));
    }
    w->Timer1->start();
    if (esc)
        w->Form_KeyDown(kVkEscape);
    else
        w->mnuKiroku_Click();
    QCOMPARE(m_platform->messages.size(), std::size_t(1));
    QCOMPARE(m_platform->messages[0].title, QStringLiteral("エラー"));
    QVERIFY(m_platform->messages[0].text.contains(QStringLiteral("tarvu.bku")));
    QCOMPARE(m_platform->endCalls, 0);
    QVERIFY(w->Timer1->isActive()); // the program stays and plays on
    w->Timer1->stop();
    if (esc) {
        QCOMPARE(m_platform->storeWrites, (std::vector<QString>{kPanic + QStringLiteral("=1"),
                                                                kPanic + QStringLiteral("=0")}));
    } else {
        QVERIFY(m_platform->storeWrites.empty());
    }
    if (!folderUnderFile)
        QVERIFY(QFileInfo(path(QStringLiteral("tarvu.bku"))).isDir());
    playKeys(*w, QStringLiteral("R"));
    QCOMPARE(w->game().tejun, QStringLiteral("RRR"));
}

// The store does not take the resume flag: the next start would not resume, so Esc says so and
// the program stays open, as for a position it cannot save.
void TestSaved::escWithAFailingStore() {
    playKeys(*w, QStringLiteral("RR"));
    w->Timer1->start();
    m_platform->storeWritable = false;
    w->Form_KeyDown(kVkEscape);
    QCOMPARE(m_platform->endCalls, 0);
    QVERIFY(w->Timer1->isActive());
    w->Timer1->stop();
    QCOMPARE(m_platform->messages.size(), std::size_t(1));
    QCOMPARE(m_platform->messages[0].title, QStringLiteral("エラー"));
    QVERIFY(m_platform->messages[0].text.contains(m_platform->settingsLocation()));
    playKeys(*w, QStringLiteral("R"));
    QCOMPARE(w->game().tejun, QStringLiteral("RRR"));
    // Once the store takes writes again, Esc leaves as ever.
    m_platform->storeWritable = true;
    w->Form_KeyDown(kVkEscape);
    QCOMPARE(m_platform->endCalls, 1);
}

// ---- Esc and the resume at the next start -------------------------------------------------------

void TestSaved::escIgnoredDuringMoveThenSavesAndEnds() {
    playKeys(*w, QStringLiteral("RRR"));
    w->Timer1->start();
    w->Form_KeyDown(kVkDown);
    w->Timer1_Timer();
    w->Form_KeyDown(kVkEscape); // dropped while the move animates
    QCOMPARE(m_platform->endCalls, 0);
    QVERIFY(m_platform->storeWrites.empty());
    QVERIFY(w->Timer1->isActive());
    QVERIFY(!QFile::exists(path(QStringLiteral("tarvu.bku"))));
    finishMove(*w);

    w->Form_KeyDown(kVkEscape);
    QCOMPARE(m_platform->endCalls, 1);
    QVERIFY(!w->Timer1->isActive());
    QCOMPARE(m_platform->store.value(kPanic), QStringLiteral("1"));
    QVERIFY(m_platform->messages.empty());
    const PositionRead r = readPositionFile(path(QStringLiteral("tarvu.bku")));
    QVERIFY(r.position);
    QCOMPARE(describe(*r.position), describe(positionOnBoard(*w)));
    QCOMPARE(r.position->tejun, QStringLiteral("RRRD"));
}

// A stage file that cannot be read leaves no board; Esc and the save then keep the position
// saved earlier instead of replacing it with an empty board.
void TestSaved::noBoardKeepsSavedPosition() {
    playKeys(*w, QStringLiteral("RR"));
    w->mnuKiroku_Click();
    const QByteArray saved = readFile(QStringLiteral("tarvu.bku"));
    m_s.reset();
    writeFile(QStringLiteral("tarvu.dat"), "1,2,3\r\n");
    auto s = start();
    QCOMPARE(m_platform->messages.size(), std::size_t(1)); // the stage file's error
    QVERIFY(s->w->Image2->isHidden());
    s->w->mnuKiroku_Click();
    s->w->Form_KeyDown(kVkEscape);
    QCOMPARE(m_platform->endCalls, 1);
    QVERIFY(!m_platform->store.contains(kPanic)); // no resume of a position never left
    QCOMPARE(readFile(QStringLiteral("tarvu.bku")), saved);
    QCOMPARE(m_platform->messages.size(), std::size_t(1));
    s->w->mnuKaifuku_Click(); // and it can still be brought back
    QCOMPARE(s->game.tejun, QStringLiteral("RR"));
    QVERIFY(!s->w->Image2->isHidden());
}

void TestSaved::escDuringReplayCutsLogAndResumes() {
    playKeys(*w, QStringLiteral("RRRDD"));
    w->mnuSaigenStart_Click();
    for (int i = 0; i < 3; ++i) {
        w->Timer2_Timer();
        finishMove(*w);
    }
    w->Form_KeyDown(kVkEscape);
    QCOMPARE(m_platform->endCalls, 1);
    QCOMPARE(w->game().tejun, QStringLiteral("RRR"));
    const PositionRead r = readPositionFile(path(QStringLiteral("tarvu.bku")));
    QVERIFY(r.position);
    QCOMPARE(r.position->tejun, QStringLiteral("RRR"));
    QCOMPARE(r.position->tekazu, std::int16_t(3)); // the moves replayed
    QCOMPARE(r.position->curPos, std::int16_t(3));
    const SavedPosition board = positionOnBoard(*w);
    QCOMPARE(describe(*r.position), describe(board));

    // The next start resumes it, and its log leads to it from the stage's start.
    m_s.reset();
    auto next = start();
    next->w->Timer1->stop();
    QCOMPARE(describe(positionOnBoard(*next->w)), describe(board));
    QCOMPARE(next->w->play().saigenMode, 0);
    QVERIFY(next->w->lblSaigen->isHidden());
    next->w->mnuSaigenStart_Click();
    runReplay(*next->w);
    QCOMPARE(describe(positionOnBoard(*next->w)), describe(board));
}

void TestSaved::panicFlagAcrossStarts() {
    // The position is on stage 2; a normal start would open stage 1.
    w->game().men = 2;
    w->menLoad();
    playKeys(*w, QStringLiteral("RU"));
    const SavedPosition board = positionOnBoard(*w);
    w->Form_KeyDown(kVkEscape);
    QCOMPARE(m_platform->endCalls, 1);
    QCOMPARE(m_platform->store.value(kPanic), QStringLiteral("1"));
    m_s.reset();

    m_platform->storeWrites.clear();
    auto second = start();
    QVERIFY(second->w->Timer1->isActive());
    second->w->Timer1->stop();
    QCOMPARE(describe(positionOnBoard(*second->w)), describe(board));
    QCOMPARE(second->w->lblMen->text(), QStringLiteral(" 2"));
    QCOMPARE(second->w->lblTekazu->text(), QStringLiteral(" 2"));
    QCOMPARE(m_platform->store.value(kPanic), QStringLiteral("0"));
    QVERIFY(m_platform->storeWrites.back() == kPanic + QStringLiteral("=0"));
    QVERIFY(m_platform->messages.empty());
    playKeys(*second->w, QStringLiteral("D"));
    QCOMPARE(second->game.tejun, QStringLiteral("R"));
    second.reset();

    // The flag has been acted on: the third start is a normal one.
    auto third = start();
    third->w->Timer1->stop();
    QCOMPARE(third->game.men, 1);
    QCOMPARE(third->game.tekazu, std::int16_t(0));
    QCOMPARE(third->w->play().curPos, std::int16_t(0));
    QVERIFY(m_platform->messages.empty());
}

void TestSaved::panicFlagValues_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("resumes");
    QTest::newRow("1") << QStringLiteral("1") << true;
    QTest::newRow("1.0") << QStringLiteral("1.0") << true;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("2") << QStringLiteral("2") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("not a number") << QStringLiteral("ja") << false;
}

void TestSaved::panicFlagValues() {
    QFETCH(QString, flag);
    QFETCH(bool, resumes);
    w->game().men = 2;
    w->menLoad();
    playKeys(*w, QStringLiteral("R"));
    w->mnuKiroku_Click();
    m_s.reset();
    m_platform->store.insert(kPanic, flag);
    m_platform->storeWrites.clear();
    auto s = start();
    s->w->Timer1->stop();
    QCOMPARE(s->game.men, resumes ? 2 : 1);
    QCOMPARE(s->game.tejun, resumes ? QStringLiteral("R") : QString());
    const bool flagWritten =
        std::find(m_platform->storeWrites.begin(), m_platform->storeWrites.end(),
                  kPanic + QStringLiteral("=0")) != m_platform->storeWrites.end();
    QCOMPARE(flagWritten, resumes);
    QVERIFY(m_platform->messages.empty());
}

void TestSaved::panicFlagWithoutUsableFile_data() {
    QTest::addColumn<QByteArray>("file"); // empty: no file at all
    QTest::addColumn<QString>("title");
    QTest::newRow("no file") << QByteArray() << QStringLiteral("確　認");
    QTest::newRow("damaged file") << QByteArray("1,2,3\r\n") << QStringLiteral("エラー");
}

void TestSaved::panicFlagWithoutUsableFile() {
    QFETCH(QByteArray, file);
    QFETCH(QString, title);
    m_s.reset();
    if (!file.isEmpty())
        writeFile(QStringLiteral("tarvu.bku"), file);
    m_platform->store.insert(kPanic, QStringLiteral("1"));
    auto s = start();
    s->w->Timer1->stop();
    QCOMPARE(m_platform->messages.size(), std::size_t(1));
    QCOMPARE(m_platform->messages[0].title, title);
    if (file.isEmpty())
        QCOMPARE(m_platform->messages[0].text, kNeverSaved);
    QCOMPARE(m_platform->store.value(kPanic), QStringLiteral("0"));
    // The normal start stage is on the board and can be played.
    QCOMPARE(s->game.men, 1);
    QCOMPARE(s->w->lblMen->text(), QStringLiteral(" 1"));
    QVERIFY(!s->w->Image2->isHidden());
    playKeys(*s->w, QStringLiteral("R"));
    s.reset();

    auto again = start();
    QCOMPARE(m_platform->messages.size(), std::size_t(1)); // shown once only
}

// ---- replay -----------------------------------------------------------------------------------

void TestSaved::replayClearedLogOpensNoDialog() {
    playKeys(*w, kSolution1);
    QCOMPARE(w->play().curPos, std::int16_t(kOutside));
    m_platform->modalTitles.clear();
    m_platform->messages.clear();
    const SavedPosition played = positionOnBoard(*w);

    w->mnuSaigenStart_Click();
    QVERIFY(m_platform->messages.empty()); // no question, even with moves made
    QVERIFY(!w->lblSaigen->isHidden());
    QCOMPARE(w->lblSaigen->text(), QStringLiteral("再現モード"));
    QVERIFY(w->Timer2->isActive());
    QCOMPARE(w->Timer2->interval(), 1200);
    QCOMPARE(w->game().tejun, kSolution1);
    QCOMPARE(w->game().tekazu, std::int16_t(0));
    QCOMPARE(w->play().curPos, std::int16_t(0));
    QCOMPARE(w->Image2->pos(), characterPos(0));

    // A tick while a move animates waits; the letter comes with the next one.
    w->Timer2_Timer();
    w->Timer1_Timer();
    w->Timer2_Timer();
    QCOMPARE(w->play().saigenIdx, qsizetype(1));
    finishMove(*w);
    runReplay(*w);

    QCOMPARE(w->play().saigenMode, 0);
    QVERIFY(w->lblSaigen->isHidden());
    QVERIFY(!w->Timer2->isActive());
    QVERIFY(m_platform->modalTitles.empty());
    QCOMPARE(w->game().tekazu, std::int16_t(kSolution1.size()));
    QCOMPARE(w->Image2->pos(), QPoint(278, 218));
    QCOMPARE(describe(positionOnBoard(*w)), describe(played));
}

void TestSaved::replayStartIgnoredAndKeysDropped() {
    // An empty log: nothing starts.
    w->mnuSaigenStart_Click();
    QCOMPARE(w->play().saigenMode, 0);
    QVERIFY(w->lblSaigen->isHidden());
    QVERIFY(!w->Timer2->isActive());

    playKeys(*w, QStringLiteral("RRR"));
    w->mnuSaigenStart_Click();
    w->Timer2_Timer();
    finishMove(*w);
    w->Timer2_Timer();
    finishMove(*w);
    const QString running = stateOf(*w);
    w->mnuSaigenStart_Click(); // both starts are ignored while one runs
    writeFile(QStringLiteral("tarvu.1"), "\"RRRDDDR\"\r\n");
    w->mnuSaigenFile_Click();
    w->Form_KeyDown(kVkRight); // arrow keys are dropped silently
    w->Form_KeyDown(kVkUp);
    QCOMPARE(stateOf(*w), running);
    QVERIFY(m_platform->messages.empty());
    QVERIFY(m_platform->soundsPlayed.empty());
}

void TestSaved::stopDuringMoveKeepsItsLetter() {
    playKeys(*w, QStringLiteral("RRRDD"));
    w->mnuSaigenStart_Click();
    w->Timer2_Timer();
    finishMove(*w);
    w->Timer2_Timer(); // the second R sets going
    for (int i = 0; i < 4; ++i)
        w->Timer1_Timer();
    w->mnuSaigenStop_Click();
    QCOMPARE(w->play().saigenMode, 0);
    QVERIFY(!w->Timer2->isActive());
    QVERIFY(w->lblSaigen->isHidden());
    QCOMPARE(w->game().tejun, QStringLiteral("RR"));
    finishMove(*w); // the move completes normally
    QCOMPARE(w->play().curPos, std::int16_t(2));
    QCOMPARE(w->game().tekazu, std::int16_t(2));
    w->Timer2_Timer(); // a late tick of the stopped timer issues nothing
    QCOMPARE(w->play().animStep, 0);
    playKeys(*w, QStringLiteral("R"));
    QCOMPARE(w->game().tejun, QStringLiteral("RRR"));
}

void TestSaved::stopWhenIdleChangesNothing() {
    playKeys(*w, QStringLiteral("RRRD"));
    const QString before = stateOf(*w);
    w->mnuSaigenStop_Click();
    QCOMPARE(stateOf(*w), before);
    // Also right after a replay has ended by itself.
    w->mnuSaigenStart_Click();
    runReplay(*w);
    const QString replayed = stateOf(*w);
    w->mnuSaigenStop_Click();
    QCOMPARE(stateOf(*w), replayed);
    QCOMPARE(w->game().tejun, QStringLiteral("RRRD"));
}

void TestSaved::replayEndedOnBoardThenMovesExtendLog() {
    playKeys(*w, QStringLiteral("RRRDUD"));
    QCOMPARE(w->game().tejun, QStringLiteral("RRRD"));
    w->mnuSaigenStart_Click();
    runReplay(*w);
    QCOMPARE(w->play().curPos, std::int16_t(7));
    QCOMPARE(w->game().tekazu, std::int16_t(4));
    playKeys(*w, QStringLiteral("DD"));
    QCOMPARE(w->game().tejun, QStringLiteral("RRRDDD"));
    QCOMPARE(w->game().tekazu, std::int16_t(6));
    playKeys(*w, QStringLiteral("U"));
    QCOMPARE(w->game().tejun, QStringLiteral("RRRDD"));
}

void TestSaved::fromFileStartsFromStageStart() {
    writeFile(QStringLiteral("tarvu.1"), "\"RRRDDDR\"\r\n");
    // Half played, from a restored position with the slide done.
    playKeys(*w, QStringLiteral("RRRDD"));
    w->mnuKiroku_Click();
    w->menLoad();
    w->mnuKaifuku_Click();
    w->mnuSaigenFile_Click();
    QCOMPARE(m_platform->messages.size(), std::size_t(1));
    QVERIFY(m_platform->messages[0].yesNo);
    QCOMPARE(m_platform->messages[0].text, QStringLiteral("現在の面をクリアしてよいですか？"));
    QCOMPARE(m_platform->messages[0].title, QStringLiteral("確　認"));
    // The stage's start position, whatever the restored board was.
    QCOMPARE(w->play().curPos, std::int16_t(0));
    QCOMPARE(w->play().typeAt(7), 6);
    QCOMPARE(w->play().typeAt(11), 0);
    QCOMPARE(w->game().tekazu, std::int16_t(0));
    QCOMPARE(w->game().tejun, kSolution1);
    QVERIFY(!w->lblSaigen->isHidden());
    QVERIFY(w->Timer2->isActive());
    m_platform->modalTitles.clear();
    runReplay(*w);
    QCOMPARE(w->play().curPos, std::int16_t(kOutside));
    QCOMPARE(w->game().tekazu, std::int16_t(7));
    QCOMPARE(w->game().tejun, kSolution1);
    QVERIFY(m_platform->modalTitles.empty());

    // After the exit no question is asked.
    w->mnuSaigenFile_Click();
    QCOMPARE(m_platform->messages.size(), std::size_t(1));
    QCOMPARE(w->play().saigenMode, 1);
}

void TestSaved::fromFileMissingOrInvalid_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("why"); // what the error box says is wrong with a present file
    QTest::newRow("missing") << false << QByteArray() << QString();
    QTest::newRow("empty sequence") << true << QByteArray("\"\"\r\n") << u"手順がありません"_s;
    QTest::newRow("empty file") << true << QByteArray() << u"手順がありません"_s;
    QTest::newRow("letter not a move")
        << true << QByteArray("\"RRxD\"\r\n") << u"U, D, L, R 以外の文字"_s;
    QTest::newRow("lower case") << true << QByteArray("\"rrr\"\r\n") << u"U, D, L, R 以外の文字"_s;
}

void TestSaved::fromFileMissingOrInvalid() {
    QFETCH(bool, present);
    QFETCH(QByteArray, file);
    QFETCH(QString, why);
    if (present)
        writeFile(QStringLiteral("tarvu.1"), file);
    playKeys(*w, QStringLiteral("RRRD"));
    const QString before = stateOf(*w);
    w->mnuSaigenFile_Click(); // Yes to the question, then no usable file
    QCOMPARE(m_platform->messages.size(), std::size_t(2));
    QVERIFY(m_platform->messages[0].yesNo);
    // "Not recorded" only when there is no file; a damaged one is named, with what is wrong.
    if (present) {
        const QString& text = m_platform->messages[1].text;
        QVERIFY2(text.contains(u"「tarvu.1」"_s) && text.contains(why), qPrintable(text));
    } else {
        QCOMPARE(m_platform->messages[1].text, kNoSolution);
    }
    QCOMPARE(m_platform->messages[1].title, QStringLiteral("エラー"));
    QCOMPARE(stateOf(*w), before);
}

void TestSaved::fromFileNoAnswerChangesNothing() {
    writeFile(QStringLiteral("tarvu.1"), "\"RRRDDDR\"\r\n");
    playKeys(*w, QStringLiteral("RR"));
    const QString before = stateOf(*w);
    m_platform->yesNoAnswers.push_back(false);
    w->mnuSaigenFile_Click();
    QCOMPARE(m_platform->messages.size(), std::size_t(1));
    QCOMPARE(stateOf(*w), before);
    // On a fresh stage nothing is asked.
    w->menLoad();
    w->mnuSaigenFile_Click();
    QCOMPARE(m_platform->messages.size(), std::size_t(1));
    QCOMPARE(w->play().saigenMode, 1);
}

void TestSaved::fromFileIllegalLetterEndsReplay_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("cell");
    QTest::newRow("off the top edge") << QByteArray("\"RRRUR\"\r\n") << QStringLiteral("RRR") << 3;
    QTest::newRow("right edge, not the exit")
        << QByteArray("\"RRRR\"\r\n") << QStringLiteral("RRR") << 3;
    QTest::newRow("no road, first letter") << QByteArray("\"DR\"\r\n") << QString() << 0;
    QTest::newRow("walk onto grass")
        << QByteArray("\"RRRDDLR\"\r\n") << QStringLiteral("RRRDD") << 11;
}

// A hand-edited solution can never put the board into an impossible state: the replay ends
// before the letter the movement rules refuse, as a stop there would.
void TestSaved::fromFileIllegalLetterEndsReplay() {
    QFETCH(QByteArray, file);
    QFETCH(QString, kept);
    QFETCH(int, cell);
    writeFile(QStringLiteral("tarvu.1"), file);
    w->mnuSaigenFile_Click();
    runReplay(*w);
    QCOMPARE(w->play().saigenMode, 0);
    QVERIFY(w->lblSaigen->isHidden());
    QVERIFY(!w->Timer2->isActive());
    QCOMPARE(w->game().tejun, kept);
    QCOMPARE(w->game().tekazu, std::int16_t(kept.size()));
    QCOMPARE(w->play().curPos, std::int16_t(cell));
    QString why;
    QVERIFY2(w->play().consistent(&why), qPrintable(why));
    QVERIFY(m_platform->soundsPlayed.empty()); // the replay never beeps
    QVERIFY(m_platform->modalTitles.empty());
}

void TestSaved::replayNotStartedOnBadStageFile() {
    playKeys(*w, QStringLiteral("RR"));
    writeFile(QStringLiteral("tarvu.1"), "\"RRRDDDR\"\r\n");
    writeFile(QStringLiteral("tarvu.dat"), "1,2,3\r\n");
    const QString before = stateOf(*w);
    w->mnuSaigenStart_Click();
    QCOMPARE(m_platform->messages.size(), std::size_t(1));
    QCOMPARE(m_platform->messages[0].title, QStringLiteral("エラー"));
    QCOMPARE(stateOf(*w), before);
    w->mnuSaigenFile_Click();
    QCOMPARE(m_platform->messages.back().title, QStringLiteral("エラー"));
    QCOMPARE(stateOf(*w), before);
}

QTEST_MAIN(TestSaved)
#include "tst_saved.moc"
