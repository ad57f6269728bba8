// SPDX-License-Identifier: MIT
#include "ui/completiondialog.h"

#include "core/session.h"
#include "ui/dialogframe.h"
#include "ui/fonts.h"
#include "ui/platform.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tarvu {

namespace {

// Builds a fixed-position dialog that finishes the run in its constructor and then shows the
// previous record and this run side by side. The constructor makes the buttons first, then asks
// the session for the result, and fills the labels from that one answer. Afterwards the session is
// used only when the write button is clicked. Keys pass two gates: the event filter sees them
// before a button does, and keyPressEvent handles those the buttons leave over.
bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

CompletionDialog::CompletionDialog(Session& session, Platform& platform, QWidget* parent)
    : QDialog(parent), m_session(session), m_platform(platform) {
    setObjectName(QStringLiteral("completion"));
    frameDialog(this, QStringLiteral(" おつかれさま"), {245, 222}, QColor(224, 224, 224));

    auto label = [this](const char* name, int x, int y, qreal points, const QColor& colour,
                        const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(proportionalGothic(points));
        // An invalid colour, passed as {}, keeps the dialog's own text colour; the record values
        // use this.
        if (colour.isValid()) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, colour);
            l->setPalette(p);
        }
        l->move(x, y);
        // No layout manages these labels, so each must take its size from its text here.
        l->adjustSize();
        return l;
    };
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);

    auto* writeButton = new QPushButton(QStringLiteral("手順をファイルに出力する"), this);
    writeButton->setObjectName(QStringLiteral("writeSolution"));
    writeButton->setFont(proportionalGothic(9));
    writeButton->setGeometry(18, 138, 199, 31);
    auto* closeButton = new QPushButton(QStringLiteral("閉 じ る"), this);
    closeButton->setObjectName(QStringLiteral("close"));
    closeButton->setFont(proportionalGothic(9.75));
    closeButton->setGeometry(102, 180, 115, 31);
    // Enter closes the dialog; a reflexive Enter must not replace a stored solution file.
    closeButton->setDefault(true);
    // The write button was created first and would otherwise come first in the focus order.
    closeButton->setFocus();
    writeButton->installEventFilter(this);
    closeButton->installEventFilter(this);
    connect(writeButton, &QPushButton::clicked, this, &CompletionDialog::writeSolution);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    centreOver(this, parent);
    // This changes the session, so construct the dialog once per finished run. The result carries
    // the earlier record along with the run, so both columns can be filled after a new record is
    // stored.
    const Session::Completion run = session.finishRun(platform.now());
    const RecordLines previous = recordLines(run.previous);
    const RecordLines now = recordLines(run.run);
    label("message", 18, 12, 11.25, red, verdictMessage(run.verdict));
    label("previousCaption", 18, 42, 9, blue, QStringLiteral("これまでの記録"));
    label("runCaption", 142, 42, 9, blue, QStringLiteral("今回の記録"));
    // Rows are 18 pixels apart, from 60 to 114, which ends the table above the write button at
    // 138.
    label("previousDate", 24, 60, 9, {}, previous.date);
    label("previousTime", 24, 78, 9, {}, previous.time);
    label("previousMoves", 24, 96, 9, {}, previous.moves);
    label("previousName", 24, 114, 9, {}, previous.name);
    label("runDate", 144, 60, 9, {}, now.date);
    label("runTime", 144, 78, 9, {}, now.time);
    label("runMoves", 144, 96, 9, {}, now.moves);
    label("runName", 144, 114, 9, {}, now.name);
    // A new record that could not be saved: said over the main window, before the dialog shows.
    tell(platform, parent, run.messages);
}

void CompletionDialog::writeSolution() {
    // The messages appear over this dialog, which stays open, so the button can be pressed again.
    tell(m_platform, this, m_session.writeSolutionFile().messages);
}

void CompletionDialog::keyPressEvent(QKeyEvent* e) {
    // QDialog's own handler would reject the dialog on Esc; Enter still reaches it below and
    // presses the default button.
    if (e->key() == Qt::Key_Escape || isArrow(e->key())) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void CompletionDialog::closeEvent(QCloseEvent* e) {
    // Only a close asked for by the window system is refused; the program's own close goes on.
    if (e->spontaneous()) {
        // A close event starts out accepted, so returning without this would let the window close.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool CompletionDialog::eventFilter(QObject* watched, QEvent* event) {
    // The type test must come first, as it makes the cast valid. Returning true keeps the arrow
    // from the button, which would move the focus.
    if (event->type() == QEvent::KeyPress && isArrow(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvu
