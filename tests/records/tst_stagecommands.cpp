// Stage selection and the three stage commands with the clear confirmation.
#include "app/fonts.h"
#include "records/frmKansei.h"
#include "records/frmRead.h"
#include "recordsfixture.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {

// Compared in full by confirmations(), so a change to the wording in the program must be made here
// too.
const QString kConfirm = u"現在の面をクリアしてよいですか？"_s;

// A short write counts as a failure, as does the -1 that write returns on an error.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Counts only yes/no boxes with this exact text and title. Any other box is passed over, which is
// why confirmation() also checks the total number of messages.
int confirmations(const test::ScriptedPlatform& p) {
    int n = 0;
    for (const auto& m : p.messages)
        if (m.yesNo && m.text == kConfirm && m.title == u"確　認"_s)
            ++n;
    return n;
}

// Columns of a text in the fixed-pitch face: a full-width character takes two.
int columns(const QString& s) {
    int c = 0;
    // Enough for the texts used here, which are ASCII or full-width: "記録なし" gives 8, and "山田 9"
    // gives 4 + 1 + 1 = 6.
    for (QChar ch : s)
        c += ch.unicode() < 0x80 ? 1 : 2;
    return c;
}

// A table with a record on stage 2, on stage 3 (with a solution file), a five-digit count on
// stage 4, and a solution file without a record on stage 5.
void fillRecords(recordstest::Fixture& fx) {
    fx.game.kiroku[2] = {u"2026/12/20"_s, u"09:05"_s, 30, u"山田"_s};
    fx.game.kiroku[3] = {u"2026/01/02"_s, u"23:59"_s, 7, u"Bob, Jr."_s};
    // The comma in the name shows that the list prints a name whole and does not split it.
    fx.game.kiroku[4] = {u"2026/12/20"_s, u"09:05"_s, 12345, u"山田"_s};
    QVERIFY(writeBytes(fx.path(u"tarvu.3"_s), "\"RRRR\"\r\n"));
    QVERIFY(writeBytes(fx.path(u"tarvu.5"_s), "\"RRRR\"\r\n"));
}

// Unclosed picks a row and then returns without pressing a button, so the dialog ends without
// having been accepted.
enum class Choice { OkUntouched, ClickThenOk, DoubleClick, Cancel, Unclosed };

void clickRow(QListWidget* list, int row, bool twice) {
    // The list is far too short for 101 rows, and visualItemRect is relative to the visible part,
    // so the row has to be scrolled into view before its position is taken.
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    if (twice) {
        // A real double click: press, release, press, double click, release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        // Mouse events go to the viewport, the child widget that receives them in a scrolling view
        // and in whose coordinates the position is given.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
}

} // namespace

// Drives the stage commands through the main window's menu handlers and checks the stage, the move
// count and the character's cell afterwards. Each test has its own Fixture. Dialogs are operated
// from platform.onModal, which therefore has to be set before the command that opens one, and the
// answer to the confirmation comes from yesNoAnswers. A reload shows as count 0 and cell 12; a
// refused command leaves the earlier moves in place.
class TstStageCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Has to run before the tests create widgets, since the layout and column checks measure text
    // in the named Japanese faces.
    void initTestCase() { installFontSubstitutions(); }
    void layout();
    void listLines();
    void columnsLineUp();
    void choose_data();
    void choose();
    void confirmation_data();
    void confirmation();
    void commandDuringReplay_data();
    void commandDuringReplay();
};

void TstStageCommands::layout() {
    recordstest::Fixture fx;
    // A current stage far from 1, so that the selection check below can tell a fixed default from
    // the current stage.
    fx.game.men = 50;
    fx.w->menLoad();
    frmRead d(*fx.w);
    d.Form_Load();
    QCOMPARE(d.windowTitle(), u" 面の読み込み"_s);
    QCOMPARE(d.size(), QSize(289, 236));
    // Equal limits mean that the dialog cannot be resized.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(!(d.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(d.Label1->pos(), QPoint(12, 12));
    QCOMPARE(d.Label1->text(), u"読み込みたい面をクリックして「OK」ボタンを押すか、"_s);
    QCOMPARE(d.Label1->size(), d.Label1->sizeHint());
    QCOMPARE(d.Label2->pos(), QPoint(12, 30));
    QCOMPARE(d.Label2->text(), u"またはダブルクリックしてください。"_s);
    QCOMPARE(d.List1->geometry(), QRect(12, 48, 265, 136));
    QCOMPARE(d.List1->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(d.List1->font().family(), u"ＭＳ ゴシック"_s);
    QCOMPARE(d.List1->font().pointSizeF(), 9.0);
    QVERIFY(!d.List1->font().bold());
    QCOMPARE(d.cmdOK->geometry(), QRect(96, 198, 79, 31));
    QCOMPARE(d.cmdOK->text(), u"O K"_s);
    QCOMPARE(d.cmdCancel->geometry(), QRect(186, 198, 79, 31));
    QCOMPARE(d.cmdCancel->text(), u"Cancel"_s);
    for (QPushButton* b : {d.cmdOK, d.cmdCancel}) {
        QCOMPARE(b->font().family(), u"ＭＳ Ｐゴシック"_s);
        QCOMPARE(b->font().pointSizeF(), 9.75);
        QVERIFY(b->font().bold());
    }
    // Stage 1 is selected, whatever the current stage.
    QCOMPARE(d.List1->currentRow(), 1);
    QVERIFY(d.List1->item(1)->isSelected());
    QCOMPARE(d.selMen, std::int16_t(1));
    // Centred over the main window once shown with its frame.
    d.show();
    const QRect m = fx.w->frameGeometry();
    const QRect f = d.frameGeometry();
    // The halved difference is rounded by integer division: a frame 400 wide around a dialog 289
    // wide gives an offset of 111 / 2 = 55.
    QCOMPARE(f.left(), m.left() + (m.width() - f.width()) / 2);
    QCOMPARE(f.top(), m.top() + (m.height() - f.height()) / 2);
}

void TstStageCommands::listLines() {
    recordstest::Fixture fx;
    fillRecords(fx);
    frmRead d(*fx.w);
    d.Form_Load();
    // One header and 100 stages; stages without a record are listed too.
    QCOMPARE(d.List1->count(), 101);
    auto line = [&](int row) { return d.List1->item(row)->text(); };
    QCOMPARE(line(0), u"面番号         記  録"_s);
    QCOMPARE(line(1), u"   1       記録なし"_s);
    // The stage number is right-aligned in 4 columns and the count in the next 5. Column 10 holds
    // the mark or a space, column 11 is blank and the date starts in column 12.
    QCOMPARE(line(2), u"   2   30  2026/12/20  09:05  山田"_s);
    // The star stands for a solution file beside the record, here tarvu.3, and takes the place of
    // a blank so that the date does not shift.
    QCOMPARE(line(3), u"   3    7* 2026/01/02  23:59  Bob, Jr."_s);
    // Five digits fill the count's field, so they touch the stage number: "   4" and "12345" read
    // as 412345.
    QCOMPARE(line(4), u"   412345  2026/12/20  09:05  山田"_s);
    // Seven spaces after the number bring the text to column 12, where the date stands on other
    // lines.
    QCOMPARE(line(5), u"   5       記録なし"_s); // a solution file alone is not marked
    QCOMPARE(line(99), u"  99       記録なし"_s);
    QCOMPARE(line(100), u" 100       記録なし"_s);

    // Rebuilt at every opening: a record made since shows up.
    fx.game.kiroku[1] = {u"2026/12/21"_s, u"10:00"_s, 4, u"山田"_s};
    frmRead again(*fx.w);
    again.Form_Load();
    QCOMPARE(again.List1->count(), 101);
    QCOMPARE(again.List1->item(1)->text(), u"   1    4  2026/12/21  10:00  山田"_s);
}

// The face is fixed-pitch with full-width characters two columns wide, so positions 5-9, 10 and
// 12 on stand under each other on lines with and without a record and under the header.
void TstStageCommands::columnsLineUp() {
    recordstest::Fixture fx;
    fillRecords(fx);
    frmRead d(*fx.w);
    d.Form_Load();
    // Measured rather than asked: fontconfig calls the Japanese faces dual-width, not mono.
    const QFontMetrics fm(d.List1->font());
    // The width of one space is the unit that all other widths are compared with.
    const int col = fm.horizontalAdvance(u' ');
    QVERIFY(col > 0);
    QCOMPARE(fm.horizontalAdvance(u'9'), col);
    QCOMPARE(fm.horizontalAdvance(u'*'), col);
    QCOMPARE(fm.horizontalAdvance(u"記"_s), 2 * col);
    QCOMPARE(fm.horizontalAdvance(u"記録なし"_s), 8 * col);
    QCOMPARE(fm.horizontalAdvance(u"面番号"_s), 6 * col);
    for (int row = 0; row < d.List1->count(); ++row) {
        const QString s = d.List1->item(row)->text();
        // These are the ends of the stage number, the count, the mark and the blank. The expected
        // width comes from columns() and not from the character count, because the first 4
        // characters of the header, three full-width ones and a space, take 7 columns.
        for (int k : {4, 9, 10, 11}) {
            QVERIFY2(fm.horizontalAdvance(s.left(k)) == columns(s.left(k)) * col,
                     qPrintable(u"row %1, first %2 characters: "_s.arg(row).arg(k) + s));
        }
        QCOMPARE(fm.horizontalAdvance(s), columns(s) * col);
    }
    // Where the fields start, in pixels, on lines with and without a record.
    for (int row : {2, 3, 4}) {
        // Row 1 serves as the line without a record, since fillRecords leaves stage 1 empty.
        const QString with = d.List1->item(row)->text();
        const QString without = d.List1->item(1)->text();
        for (int k : {4, 9, 10, 11})
            QCOMPARE(fm.horizontalAdvance(with.left(k)), fm.horizontalAdvance(without.left(k)));
    }
    // The full five-digit count must not push into the stage number's four columns.
    QCOMPARE(fm.horizontalAdvance(d.List1->item(4)->text().left(4)), 4 * col);
}

void TstStageCommands::choose_data() {
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("men");     // the stage afterwards
    QTest::addColumn<bool>("loaded"); // the board was reloaded
    QTest::newRow("OK without a click loads stage 1") << Choice::OkUntouched << 1 << 1 << true;
    QTest::newRow("click then OK") << Choice::ClickThenOk << 42 << 42 << true;
    QTest::newRow("click the last stage then OK") << Choice::ClickThenOk << 100 << 100 << true;
    QTest::newRow("double click") << Choice::DoubleClick << 17 << 17 << true;
    // Picking the current stage is not ignored: the move made before is dropped and the board
    // starts afresh.
    QTest::newRow("the stage already loaded reloads") << Choice::ClickThenOk << 3 << 3 << true;
    QTest::newRow("Cancel") << Choice::Cancel << 42 << 3 << false;
    // The header is no stage, so accepting it must load nothing, although the dialog was closed
    // with OK.
    QTest::newRow("header then OK") << Choice::ClickThenOk << 0 << 3 << false;
    QTest::newRow("header double click") << Choice::DoubleClick << 0 << 3 << false;
    // Row 42 is selected when the dialog ends, yet it must not be loaded, because nothing
    // confirmed it.
    QTest::newRow("closed another way (Esc)") << Choice::Unclosed << 42 << 3 << false;
}

// "任意の面へ" on stage 3 after one move (the confirmation answered Yes).
void TstStageCommands::choose() {
    QFETCH(Choice, choice);
    QFETCH(int, row);
    QFETCH(int, men);
    QFETCH(bool, loaded);
    recordstest::Fixture fx;
    fx.game.men = 3;
    fx.w->menLoad();
    // The move makes a reload visible: it takes the count back from 1 to 0 and the character from
    // cell 13 to 12, even when the stage number stays 3.
    fx.move(kVkRight);
    QCOMPARE(fx.game.tekazu, std::int16_t(1));
    int dialogs = 0;
    // No row has this number, so a callback that never ran cannot pass for a selection.
    int selMenSeen = -1;
    fx.platform.onModal = [&](QDialog* dlg) {
        auto* r = qobject_cast<frmRead*>(dlg);
        // On another kind of dialog this leaves only the callback; dialogs then stays 0 and the
        // check after the command fails as well.
        QVERIFY(r);
        ++dialogs;
        switch (choice) {
        case Choice::OkUntouched:
            QTest::mouseClick(r->cmdOK, Qt::LeftButton);
            break;
        case Choice::ClickThenOk:
            clickRow(r->List1, row, false);
            // Read between the click and OK, which shows that the click alone sets it. On the
            // header row the expected value is 0.
            selMenSeen = r->selMen;
            QTest::mouseClick(r->cmdOK, Qt::LeftButton);
            break;
        case Choice::DoubleClick:
            // No OK press follows: the double click has to close the dialog and accept the row by
            // itself.
            clickRow(r->List1, row, true);
            break;
        case Choice::Cancel:
            clickRow(r->List1, row, false);
            QTest::mouseClick(r->cmdCancel, Qt::LeftButton);
            break;
        case Choice::Unclosed:
            clickRow(r->List1, row, false);
            break;
        }
    };
    fx.w->mnuRead_Click();
    QCOMPARE(dialogs, 1);
    QCOMPARE(confirmations(fx.platform), 1);
    if (choice == Choice::ClickThenOk)
        QCOMPARE(selMenSeen, row);
    QCOMPARE(fx.game.men, men);
    // The label puts a space before the number, so stage 42 reads " 42".
    QCOMPARE(fx.w->lblMen->text(), u" "_s + QString::number(men));
    if (loaded) {
        QCOMPARE(fx.game.tekazu, std::int16_t(0));
        QCOMPARE(fx.w->play().curPos, std::int16_t(12));
    } else {
        QCOMPARE(fx.game.tekazu, std::int16_t(1));
        QCOMPARE(fx.game.tejun, u"R"_s);
        QCOMPARE(fx.w->play().curPos, std::int16_t(13));
    }
}

// The question is due only for next and read, and only when moves have been made on a stage not
// yet cleared. Retry never asks, and neither does any command on a fresh or cleared stage.
void TstStageCommands::confirmation_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("start");   // the stage the command starts from
    QTest::addColumn<int>("moves");   // rights made first; 4 leave the board
    QTest::addColumn<bool>("answer"); // the answer to the confirmation, if asked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("men"); // the stage afterwards; 0: no load
    // "任意の面へ" picks stage 9 in its dialog.
    QTest::newRow("retry, fresh stage") << u"retry"_s << 1 << 0 << true << false << 1;
    // The answer is No on purpose: if the question were asked after all, the refusal would show as
    // a stage that was not reloaded.
    QTest::newRow("retry after moves") << u"retry"_s << 1 << 2 << false << false << 1;
    QTest::newRow("retry after clearing") << u"retry"_s << 1 << 4 << false << false << 1;
    QTest::newRow("next, fresh stage") << u"next"_s << 1 << 0 << false << false << 2;
    QTest::newRow("next after moves, Yes") << u"next"_s << 1 << 2 << true << true << 2;
    QTest::newRow("next after moves, No") << u"next"_s << 1 << 2 << false << true << 0;
    QTest::newRow("next after clearing") << u"next"_s << 1 << 4 << false << false << 2;
    // There is no stage 101, so next loads stage 100 again, but still asks first when moves would
    // be lost.
    QTest::newRow("next on stage 100, Yes") << u"next"_s << 100 << 1 << true << true << 100;
    QTest::newRow("next on stage 100, fresh") << u"next"_s << 100 << 0 << true << false << 100;
    QTest::newRow("read, fresh stage") << u"read"_s << 1 << 0 << false << false << 9;
    QTest::newRow("read after moves, Yes") << u"read"_s << 1 << 2 << true << true << 9;
    QTest::newRow("read after moves, No") << u"read"_s << 1 << 2 << false << true << 0;
    QTest::newRow("read after clearing") << u"read"_s << 1 << 4 << false << false << 9;
}

void TstStageCommands::confirmation() {
    QFETCH(QString, command);
    QFETCH(int, start);
    QFETCH(int, moves);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(int, men);
    recordstest::Fixture fx;
    fx.game.men = start;
    fx.w->menLoad();
    int readDialogs = 0;
    // Set before the moves, because the fourth right leaves the board and opens the completion
    // dialog, which has to be closed before the command can be tried.
    fx.platform.onModal = [&](QDialog* dlg) {
        if (auto* k = qobject_cast<frmKansei*>(dlg)) {
            k->cmdClose_Click();
        } else if (auto* r = qobject_cast<frmRead*>(dlg)) {
            ++readDialogs;
            r->List1->setCurrentRow(9);
            r->cmdOK_Click();
        }
    };
    for (int i = 0; i < moves; ++i)
        fx.move(kVkRight);
    QCOMPARE(fx.game.tekazu, std::int16_t(moves));
    // Drops what the start-up and the moves may have said, so that the counts below cover the
    // command alone.
    fx.platform.messages.clear();
    // In rows where nothing is asked, this answer is simply left over.
    fx.platform.yesNoAnswers = {answer};

    if (command == u"retry"_s)
        fx.w->mnuRetry_Click();
    else if (command == u"next"_s)
        fx.w->mnuNext_Click();
    else
        fx.w->mnuRead_Click();

    QCOMPARE(confirmations(fx.platform), asked ? 1 : 0);
    // Catches a box of another kind, which confirmations() would not count.
    QCOMPARE(int(fx.platform.messages.size()), asked ? 1 : 0);
    const bool loads = men != 0;
    // The question comes before the dialog: after a No, the stage list does not open at all.
    if (command == u"read"_s)
        QCOMPARE(readDialogs, loads ? 1 : 0);
    if (loads) {
        QCOMPARE(fx.game.men, men);
        QCOMPARE(fx.game.tekazu, std::int16_t(0));
        QVERIFY(fx.game.tejun.isEmpty());
        QCOMPARE(fx.w->play().curPos, std::int16_t(12));
    } else {
        QCOMPARE(fx.game.men, start);
        QCOMPARE(fx.game.tekazu, std::int16_t(moves));
        // The rows that load nothing make two moves, so the character must still be in cell 12 + 2
        // = 14.
        QCOMPARE(fx.w->play().curPos, std::int16_t(12 + moves));
    }
}

void TstStageCommands::commandDuringReplay_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("retry") << u"retry"_s;
    QTest::newRow("next") << u"next"_s;
    QTest::newRow("read") << u"read"_s;
}

// A stage command while a replay runs stops the replay first, so the replay timer does not go on
// issuing the old stage's moves on the newly loaded board.
void TstStageCommands::commandDuringReplay() {
    QFETCH(QString, command);
    recordstest::Fixture fx;
    // Two moves are recorded and only one is replayed before the command, so a replay that went on
    // would still have a right to issue.
    fx.move(kVkRight);
    fx.move(kVkRight);
    fx.w->mnuSaigenStart_Click();
    // Without a running replay the checks below would hold for the wrong reason, so the row is
    // reported as skipped and not as passed.
    if (fx.w->play().saigenMode != 1)
        QSKIP("the replay command is not available in this build");
    fx.w->Timer2_Timer(); // the replay issues its first move
    for (int i = 0; i < kTicksPerMove; ++i)
        fx.w->Timer1_Timer();
    // Only read opens a dialog here; two rights do not leave the board, so no completion dialog
    // appears.
    fx.platform.onModal = [&](QDialog* dlg) {
        if (auto* r = qobject_cast<frmRead*>(dlg)) {
            r->List1->setCurrentRow(9);
            r->cmdOK_Click();
        }
    };
    if (command == u"retry"_s)
        fx.w->mnuRetry_Click();
    else if (command == u"next"_s)
        fx.w->mnuNext_Click();
    else
        fx.w->mnuRead_Click();
    // The mode, the timer and the label are checked separately, since stopping the replay has to
    // reset all three.
    QCOMPARE(fx.w->play().saigenMode, 0);
    QVERIFY(!fx.w->Timer2->isActive());
    QVERIFY(fx.w->lblSaigen->isHidden());
    QCOMPARE(fx.game.tekazu, std::int16_t(0));
    // Further replay ticks move nothing on the new board.
    const std::int16_t pos = fx.w->play().curPos;
    // The handler is called directly, so it must do nothing even when a tick reaches it after the
    // timer has stopped. Three rounds are more than the one move left over, and each runs the
    // ticks a move would need to show.
    for (int i = 0; i < 3; ++i) {
        fx.w->Timer2_Timer();
        for (int t = 0; t < kTicksPerMove; ++t)
            fx.w->Timer1_Timer();
    }
    QCOMPARE(fx.w->play().curPos, pos);
    QCOMPARE(fx.game.tekazu, std::int16_t(0));
    QVERIFY(fx.w->play().consistent());
}

QTEST_MAIN(TstStageCommands)
#include "tst_stagecommands.moc"
