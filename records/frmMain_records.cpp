// The main window's record panel and stage commands.
#include "board/frmMain.h"

#include "records/recordfile.h"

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
    if (kirokuLoad(m_game.appPath, m_game.kiroku) == LoadResult::Unreadable)
        showError(QStringLiteral("記録ファイル「%1」を読み込めません。記録なしで始めます。")
                      .arg(QString::fromLatin1(kRecordFileName)));
}

void frmMain::showKansei() {
    tekazuDisp();
}

bool frmMain::clearConfirm() {
    if (m_game.tekazu > 0 && m_play.curPos < kOutside)
        return m_platform.askYesNo(this, QStringLiteral("現在の面をクリアしてよいですか？"),
                                   QStringLiteral("確　認"));
    return true;
}

void frmMain::mnuRetry_Click() {
    menLoad();
}

void frmMain::mnuNext_Click() {
    if (!clearConfirm())
        return;
    if (m_game.men < 100)
        ++m_game.men;
    menLoad();
}

void frmMain::mnuRead_Click() {}

} // namespace tarvu
