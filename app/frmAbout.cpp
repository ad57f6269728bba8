/*
 * Builds the version box in two steps: the constructor creates the controls with both labels
 * empty, and Form_Load, which has to run before the dialog is shown, fills and places them. The
 * button ends the dialog through accept(), while the two event handlers swallow the other ways of
 * closing it.
 */
#include "app/frmAbout.h"

#include "app/fonts.h"
#include "board/frmMain.h"
#include "version.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tarvu {

namespace {

QLabel* blueLabel(QWidget* parent, const QPoint& at, qreal points) {
    auto* l = new QLabel(parent);
    l->setFont(pGothic(points));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(pal);
    l->move(at);
    return l;
}

} // namespace

frmAbout::frmAbout(frmMain& main) : QDialog(&main), m_main(main) {
    formDialog(this, QStringLiteral("  バ ー ジ ョ ン"), {270, 157}, QColor(255, 255, 192));

    Image1 = new QLabel(this);
    Image1->setGeometry(16, 24, 32, 32);
    Image1->setPixmap(QIcon(QStringLiteral(":/icon/tarvu.png")).pixmap(32, 32));
    Label1 = blueLabel(this, {64, 24}, 11.25);
    Label3 = blueLabel(this, {78, 48}, 12);

    cmdOK = new QPushButton(QStringLiteral("閉じる"), this);
    cmdOK->setGeometry(156, 120, 79, 27);
    cmdOK->setFont(pGothic(9.75));
    // Enter presses this button through QDialog::keyPressEvent, which still receives every key but
    // Esc.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
}

// Cuts at the last dot only, so my.tarvu.exe gives my.tarvu.
QString frmAbout::programFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString frmAbout::versionLine(const QString& name) {
    return name + QStringLiteral(".exe  Ver. ") +
           QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

void frmAbout::Form_Load() {
    Label1->setText(QStringLiteral("Tarvu for Windows"));
    Label1->adjustSize();
    // Read at load time, so a fileName assigned after construction still counts.
    Label3->setText(versionLine(fileName));
    Label3->adjustSize();
    centreOver(this, &m_main);
}

void frmAbout::cmdOK_Click() {
    accept();
}

void frmAbout::keyPressEvent(QKeyEvent* e) {
    // QDialog would answer Esc with reject(), so the key stops here.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmAbout::closeEvent(QCloseEvent* e) {
    // Only a close asked for by the window system is refused; the program's own close goes on.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace tarvu
