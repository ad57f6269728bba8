// SPDX-License-Identifier: MIT
#include "ui/aboutdialog.h"

#include "ui/dialogframe.h"
#include "ui/fonts.h"
#include "version.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tarvu {

namespace {

// Builds the version box: an icon, two blue labels and one button, placed at fixed pixel positions
// over the parent. The caller supplies the file name, which versionLine turns into the second
// label's text. The event handlers narrow the ways out: Escape and a close from the window system
// are both swallowed, which leaves the button for the player.
QLabel* blueLabel(QWidget* parent, const char* name, const QPoint& at, qreal points,
                  const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(proportionalGothic(points));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(pal);
    l->move(at);
    // No layout manages the label, so it takes its size from its text here, after the font is set.
    l->adjustSize();
    return l;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent, const QString& fileName) : QDialog(parent) {
    setObjectName(QStringLiteral("about"));
    frameDialog(this, QStringLiteral("  バ ー ジ ョ ン"), {270, 157}, QColor(255, 255, 192));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setGeometry(16, 24, 32, 32);
    icon->setPixmap(QIcon(QStringLiteral(":/icon/tarvu.png")).pixmap(32, 32));
    blueLabel(this, "title", {64, 24}, 11.25, QStringLiteral("Tarvu for Windows"));
    blueLabel(this, "version", {78, 48}, 12, versionLine(fileName));

    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setGeometry(156, 120, 79, 27);
    close->setFont(proportionalGothic(9.75));
    // Enter presses this button, so the box can still be closed from the keyboard although Escape
    // does nothing.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    centreOver(this, parent);
}

QString AboutDialog::programFileName() {
    // Only the last suffix is dropped: "tarvu.exe" gives "tarvu", and "tarvu.old.exe" gives
    // "tarvu.old".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString AboutDialog::versionLine(const QString& fileName) {
    // The name must come without its suffix, since ".exe" is added here whatever it holds.
    return fileName + QStringLiteral(".exe  Ver. ") +
           QStringLiteral("%1.%2.%3")
               .arg(QString::number(kVersionMajor), QString::number(kVersionMinor),
                    QString::number(kVersionRevision));
}

void AboutDialog::keyPressEvent(QKeyEvent* e) {
    // QDialog's own handler would reject the dialog on Escape, so the key must stop here.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void AboutDialog::closeEvent(QCloseEvent* e) {
    // Only a close asked for by the window system is refused; the program's own close goes on.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace tarvu
