// SPDX-License-Identifier: MIT
#include "ui/dialogs/completiondialog.h"

#include "ui/dialogs/labels.h"
#include "ui/fonts.h"
#include "ui/recordtext.h"

#include <QKeyEvent>
#include <QPushButton>

namespace tarvu {

namespace {

// Shows a finished run beside the earlier record and keeps stray keys off the buttons. The
// constructor lays out both buttons, then fills two columns of labels from the record texts; the
// run is read only there. Arrow presses are dropped in two places: eventFilter() takes them before
// a button sees them, and keyPressEvent() takes those that reach the dialog itself.
bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

CompletionDialog::CompletionDialog(const Session::Completion& run, QWidget* parent)
    : FixedDialog(parent) {
    setObjectName(QStringLiteral("completion"));
    frameDialog(this, tr(" おつかれさま"), {245, 222}, QColor(224, 224, 224));

    auto* writeButton = new QPushButton(tr("手順をファイルに出力する"), this);
    writeButton->setObjectName(QStringLiteral("writeSolution"));
    writeButton->setFont(proportionalGothic(9));
    writeButton->setGeometry(18, 138, 199, 31);
    auto* closeButton = new QPushButton(tr("閉 じ る"), this);
    closeButton->setObjectName(QStringLiteral("close"));
    closeButton->setFont(proportionalGothic(9.75));
    closeButton->setGeometry(102, 180, 115, 31);
    // Enter closes the dialog; a reflexive Enter must not replace a stored solution file.
    closeButton->setDefault(true);
    // The solution button was made first and so comes first in the focus order; in Qt a focused
    // auto-default button takes Enter from the default one.
    closeButton->setFocus();
    // Qt's buttons move the focus on arrow keys themselves, before the dialog's keyPressEvent() is
    // asked, so each button needs the filter.
    writeButton->installEventFilter(this);
    closeButton->installEventFilter(this);
    connect(writeButton, &QPushButton::clicked, this, &CompletionDialog::solutionFileAsked);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    centreOver(this, parent);
    const RecordLines previous = recordLines(run.previous);
    const RecordLines now = recordLines(run.run);
    const QFont verdict = proportionalGothic(11.25);
    const QFont text = proportionalGothic(9);
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    addLabels(this, {
                        {"message", {18, 12}, verdictMessage(run.verdict), verdict, red},
                        {"previousCaption", {18, 42}, tr("これまでの記録"), text, blue},
                        {"runCaption", {142, 42}, tr("今回の記録"), text, blue},
                        {"previousDate", {24, 60}, previous.date, text},
                        {"previousTime", {24, 78}, previous.time, text},
                        {"previousMoves", {24, 96}, previous.moves, text},
                        {"previousName", {24, 114}, previous.name, text},
                        {"runDate", {144, 60}, now.date, text},
                        {"runTime", {144, 78}, now.time, text},
                        {"runMoves", {144, 96}, now.moves, text},
                        {"runName", {144, 114}, now.name, text},
                    });
}

void CompletionDialog::keyPressEvent(QKeyEvent* e) {
    if (isArrow(e->key())) {
        e->accept();
        return;
    }
    // Esc is swallowed by FixedDialog; Enter goes on to QDialog, which clicks the default button.
    FixedDialog::keyPressEvent(e);
}

bool CompletionDialog::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first, because only a key event may be cast to QKeyEvent. Returning true
    // ends the press here; releases pass.
    if (event->type() == QEvent::KeyPress && isArrow(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return FixedDialog::eventFilter(watched, event);
}

} // namespace tarvu
