/*
 * Builds the list dialog in which the player picks a stage, and passes the choice to the main
 * window's game. The constructor lays out the controls and wires their signals; Form_Load must
 * then fill the list. List row and stage number are the same, because the header takes row 0.
 * Selecting a row only updates selMen, which the OK button copies into `men`; a double click takes
 * the row straight from the list.
 */
#include "records/frmRead.h"

#include "app/fonts.h"
#include "board/frmMain.h"
#include "records/recordfile.h"
#include "records/solutionfile.h"
#include "records/stagelist.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tarvu {

frmRead::frmRead(frmMain& main) : QDialog(&main), m_main(main) {
    formDialog(this, QStringLiteral(" 面の読み込み"), {289, 236});
    setFont(pGothic(9, false));

    auto label = [this](int x, int y, const QString& text) {
        auto* l = new QLabel(text, this);
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    Label1 = label(12, 12, QStringLiteral("読み込みたい面をクリックして「OK」ボタンを押すか、"));
    Label2 = label(12, 30, QStringLiteral("またはダブルクリックしてください。"));

    List1 = new QListWidget(this);
    List1->setGeometry(12, 48, 265, 136);
    // The fixed-pitch face keeps the columns of the lines under each other.
    List1->setFont(formFont(kGothic, 9, false));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setUniformItemSizes(true);

    const QFont buttonFont = pGothic(9.75);
    cmdOK = new QPushButton(QStringLiteral("O K"), this);
    cmdOK->setFont(buttonFont);
    cmdOK->setGeometry(96, 198, 79, 31);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setFont(buttonFont);
    cmdCancel->setGeometry(186, 198, 79, 31);

    // currentRowChanged follows the keyboard as well as the mouse, so selMen keeps up with the
    // arrow keys too. setCurrentRow in Form_Load also comes through here.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int) { List1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { List1_DblClick(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmRead::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRead::cmdCancel_Click);
}

void frmRead::Form_Load() {
    centreOver(this, &m_main);
    const Game& g = m_main.game();
    List1->clear();
    List1->addItem(stageListHeader());
    for (int n = 1; n <= kStages; ++n)
        List1->addItem(stageListLine(n, g.kiroku[n], solutionFileExists(g.appPath, n)));
    // Stage 1, whatever the current stage.
    List1->setCurrentRow(1);
    selMen = 1;
    List1->setFocus();
}

void frmRead::List1_Click() {
    // currentRow() is -1 while nothing is current, as after clear(); qMax turns that into 0, the
    // header's row.
    selMen = std::int16_t(qMax(0, List1->currentRow()));
}

void frmRead::List1_DblClick() {
    m_main.game().men = qMax(0, List1->currentRow());
    accept();
}

void frmRead::cmdOK_Click() {
    m_main.game().men = selMen;
    accept();
}

void frmRead::cmdCancel_Click() {
    m_main.game().men = 0;
    reject();
}

} // namespace tarvu
