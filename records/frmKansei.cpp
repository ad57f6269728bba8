/*
 * Shows a finished run beside the stage's best record and stores it when it is better. The
 * constructor only lays out the widgets; Form_Load fills the labels, judges the run and saves, so
 * it has to run before the dialog is shown modally, as showKansei does. The game's record table is
 * changed here, and the main window redraws its record panel from it afterwards. Writing the
 * solution file is a separate step, done only when its button is clicked, and the dialog stays
 * open after it.
 */
#include "records/frmKansei.h"

#include "app/fonts.h"
#include "board/frmMain.h"
#include "records/completion.h"
#include "records/recordfile.h"
#include "records/solutionfile.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tarvu {

namespace {

void setText(QLabel* label, const QString& text) {
    label->setText(text);
    // The labels stand at fixed positions without a layout, so each must be resized to its new
    // text or a longer one would be cut off.
    label->adjustSize();
}

QString nativePath(const QString& appPath, const QString& fileName) {
    // No separator is put between the two, so appPath has to end in one.
    return QDir::toNativeSeparators(appPath + fileName);
}

} // namespace

frmKansei::frmKansei(frmMain& main) : QDialog(&main), m_main(main) {
    formDialog(this, QStringLiteral(" おつかれさま"), {245, 222}, QColor(224, 224, 224));

    auto label = [this](int x, int y, qreal points, const QColor& colour) {
        auto* l = new QLabel(this);
        l->setFont(pGothic(points));
        // An empty colour, passed as {}, is invalid and leaves the label with the dialog's own
        // text colour.
        if (colour.isValid()) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, colour);
            l->setPalette(p);
        }
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    lblMes = label(18, 12, 11.25, red);
    Label1 = label(18, 42, 9, blue);
    setText(Label1, QStringLiteral("これまでの記録"));
    Label2 = label(142, 42, 9, blue);
    setText(Label2, QStringLiteral("今回の記録"));
    lblOldDate = label(24, 60, 9, {});
    lblOldTime = label(24, 78, 9, {});
    lblOldTekazu = label(24, 96, 9, {});
    lblOldName = label(24, 114, 9, {});
    lblNewDate = label(144, 60, 9, {});
    lblNewTime = label(144, 78, 9, {});
    lblNewTekazu = label(144, 96, 9, {});
    lblNewName = label(144, 114, 9, {});

    cmdKiroku = new QPushButton(QStringLiteral("手順をファイルに出力する"), this);
    cmdKiroku->setFont(pGothic(9));
    cmdKiroku->setGeometry(18, 138, 199, 31);
    cmdClose = new QPushButton(QStringLiteral("閉 じ る"), this);
    cmdClose->setFont(pGothic(9.75));
    cmdClose->setGeometry(102, 180, 115, 31);
    // Enter closes the dialog; a reflexive Enter must not replace a stored solution file.
    cmdClose->setDefault(true);
    cmdClose->setFocus();
    // Both buttons are filtered because a key press goes to the widget with the focus before the
    // dialog sees it.
    cmdKiroku->installEventFilter(this);
    cmdClose->installEventFilter(this);
    connect(cmdKiroku, &QPushButton::clicked, this, &frmKansei::cmdKiroku_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmKansei::cmdClose_Click);
}

void frmKansei::Form_Load() {
    centreOver(this, &m_main);
    Game& g = m_main.game();
    const KirokuEntry old = g.kiroku[g.men];
    if (old.hasRecord()) {
        setText(lblOldDate, old.date);
        setText(lblOldTime, old.time);
        setText(lblOldTekazu, recordCountText(old.tekazu));
        setText(lblOldName, old.name);
    } else {
        setText(lblOldDate, QStringLiteral("記録なし"));
        setText(lblOldTime, QString());
        setText(lblOldTekazu, QString());
        setText(lblOldName, QString());
    }

    // Judged before the table is touched. Against a record of 50, a run of 49 is new, 50 ties and
    // 51 is worse; a stored count of 0 means no record, so any run is new.
    const Verdict v = judge(old, g.tekazu);
    setText(lblMes, verdictMessage(v));
    // One reading of the clock, so the date and the time belong to the same moment.
    const KirokuEntry run = makeRecord(m_main.platform().now(), g.tekazu, g.playerName);
    setText(lblNewDate, run.date);
    setText(lblNewTime, run.time);
    setText(lblNewTekazu, recordCountText(run.tekazu));
    setText(lblNewName, run.name);

    // A tie or a worse run leaves both the table and the file alone.
    if (v == Verdict::NewRecord) {
        g.kiroku[g.men] = run;
        // On failure the table keeps the record; the next successful save writes it. On success
        // the table takes any better entry that the file held (another copy of the game).
        const RecordSave save = saveRecordFile(g.appPath, g.kiroku);
        if (save.ok)
            g.kiroku = save.table;
        else
            m_main.platform().message(&m_main, save.error, QStringLiteral("エラー"));
    }
}

void frmKansei::cmdKiroku_Click() {
    const Game& g = m_main.game();
    QString reason;
    if (writeSolutionFile(g.appPath, g.men, g.tejun, &reason))
        m_main.platform().message(this, QStringLiteral("指定の処理が終了しました。"),
                                  QStringLiteral("通　知"));
    else
        m_main.platform().message(
            this, writeFailedMessage(nativePath(g.appPath, solutionFileName(g.men)), reason),
            QStringLiteral("エラー"));
}

void frmKansei::cmdClose_Click() {
    accept();
}

namespace {
bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
} // namespace

void frmKansei::keyPressEvent(QKeyEvent* e) {
    // Left to QDialog, Esc would reject the dialog. Other keys go on to it, so Enter still presses
    // the default button.
    if (e->key() == Qt::Key_Escape || isArrow(e->key())) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmKansei::closeEvent(QCloseEvent* e) {
    // Only a close asked for by the window system is refused; the program's own close goes on.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool frmKansei::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the event here, before the button can move the focus; Tab, Space and
    // Enter pass through.
    if (event->type() == QEvent::KeyPress && isArrow(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvu
