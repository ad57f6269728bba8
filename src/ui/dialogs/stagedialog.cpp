// SPDX-License-Identifier: MIT
#include "ui/dialogs/stagedialog.h"

#include "core/formats/solutionfile.h"
#include "core/gamefolder.h"
#include "core/records.h"
#include "ui/dialogs/dialogframe.h"
#include "ui/dialogs/labels.h"
#include "ui/fonts.h"
#include "ui/recordtext.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace tarvu {

StageDialog::StageDialog(const RecordTable& records, const GameFolder& folder, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("stageChoice"));
    frameDialog(this, tr(" 面の読み込み"), {289, 236});
    setFont(proportionalGothic(9, false));

    addLabels(this,
              {
                  {"hint", {12, 12}, tr("読み込みたい面をクリックして「OK」ボタンを押すか、")},
                  {"hintContinued", {12, 30}, tr("またはダブルクリックしてください。")},
              });

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("stages"));
    m_list->setGeometry(12, 48, 265, 136);
    // The fixed-pitch face keeps the columns of the lines under each other.
    m_list->setFont(gothicFont(kFixedGothic, 9, false));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);

    const QFont buttonFont = proportionalGothic(9.75);
    auto* ok = new QPushButton(tr("O K"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setFont(buttonFont);
    ok->setGeometry(96, 198, 79, 31);
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setFont(buttonFont);
    cancel->setGeometry(186, 198, 79, 31);

    centreOver(this, parent);
    // Line n is stage n; line 0 is the header.
    m_list->addItem(stageListHeader());
    for (int n = 1; n <= kStageCount; ++n)
        m_list->addItem(stageListLine(n, records[n], solutionFileExists(folder.solutionFile(n))));
    // Stage 1, whatever the current stage.
    m_list->setCurrentRow(1);
    m_clicked = 1;
    m_list->setFocus();

    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_clicked = qMax(0, row); });
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { choose(qMax(0, m_list->currentRow())); });
    connect(ok, &QPushButton::clicked, this, [this] { choose(m_clicked); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void StageDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog takes Esc for Cancel; this list was never closed that way, and a player who presses
    // Esc out of habit keeps the list in front of them.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void StageDialog::choose(int line) {
    // The header hands back no stage, as Cancel does.
    if (line >= 1 && line <= kStageCount)
        m_chosen = line;
    accept();
}

} // namespace tarvu
