// The main window's record panel and stage commands.
#include "board/frmMain.h"

#include "records/frmKansei.h"
#include "records/frmRead.h"
#include "records/recordfile.h"

#include <QDir>
#include <QLabel>

namespace tarvu {

void frmMain::tekazuDisp() {
    const KirokuEntry& e = m_game.kiroku[m_game.men];
    if (e.hasRecord()) {
        setLabelText(lblDate, e.date);
        setLabelText(lblTime, e.time);
        setLabelText(lblRecTekazu, QString::number(e.tekazu) + QStringLiteral("手"));
        setLabelText(lblName, e.name);
    } else {
        setLabelText(lblDate, QStringLiteral("記録なし"));
        setLabelText(lblTime, QString());
        setLabelText(lblRecTekazu, QString());
        setLabelText(lblName, QString());
    }
}

void frmMain::loadRecords() {
    const RecordLoad load = loadRecordFile(m_game.appPath);
    m_game.kiroku = load.table;
    const QString file =
        QDir::toNativeSeparators(m_game.appPath + QLatin1StringView(kRecordFileName));
    if (load.status == LoadResult::Unreadable) {
        // The file is kept as it is: every save refuses to replace what could not be read.
        showError(QStringLiteral("記録ファイル「%1」を読み込めません。\n（%2）\n"
                                 "記録なしで始めます。このファイルを読み込めるようになるまで、"
                                 "記録はファイルに保存されません。")
                      .arg(file, load.reason));
    } else if (!load.unreadStages.empty()) {
        showError(
            QStringLiteral("記録ファイル「%1」の一部が壊れているため、第 %2 面の記録を"
                           "読み込めませんでした。\n元のファイルは、記録を書き直す前に"
                           "「%3.bak」などの名前で同じフォルダに残します。")
                .arg(file, stageRanges(load.unreadStages), QLatin1StringView(kRecordFileName)));
    }
}

void frmMain::showKansei() {
    {
        frmKansei dlg(*this);
        dlg.Form_Load();
        m_platform.runModal(&dlg);
    }
    tekazuDisp();
}

bool frmMain::clearConfirm() {
    if (m_game.tekazu > 0 && m_play.curPos < kOutside)
        return m_platform.askYesNo(this, QStringLiteral("現在の面をクリアしてよいですか？"),
                                   QStringLiteral("確　認"));
    return true;
}

namespace {

// A stage command while a replay runs first stops it, as "中止" would: otherwise the replay
// timer would go on issuing the old stage's moves on the newly loaded board.
void stopReplayFirst(frmMain& w) {
    if (w.play().saigenMode == 1)
        w.mnuSaigenStop_Click();
}

} // namespace

void frmMain::mnuRetry_Click() {
    stopReplayFirst(*this);
    menLoad();
}

void frmMain::mnuNext_Click() {
    stopReplayFirst(*this);
    if (!clearConfirm())
        return;
    if (m_game.men < 100)
        ++m_game.men;
    menLoad();
}

void frmMain::mnuRead_Click() {
    stopReplayFirst(*this);
    if (!clearConfirm())
        return;
    const int remembered = m_game.men;
    int result = QDialog::Rejected;
    {
        frmRead dlg(*this);
        dlg.Form_Load();
        result = m_platform.runModal(&dlg);
    }
    // Closed without a choice (Cancel, Esc, the header): the stage stays as it was.
    if (result != QDialog::Accepted || m_game.men < 1 || m_game.men > 100) {
        m_game.men = remembered;
        return;
    }
    menLoad();
}

} // namespace tarvu
