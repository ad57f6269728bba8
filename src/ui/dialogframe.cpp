// SPDX-License-Identifier: MIT
#include "ui/dialogframe.h"

#include "ui/windowhints.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace tarvu {

namespace {

void centreNow(QWidget* dialog, const QWidget* mainWindow) {
    const QRect m = mainWindow->frameGeometry();
    QSize d = dialog->frameGeometry().size();
    if (!dialog->isVisible()) {
        // Before it is shown a dialog's frame is unknown; the main window's is the best guess.
        d = dialog->size() + (m.size() - mainWindow->geometry().size());
    }
    dialog->move(m.left() + (m.width() - d.width()) / 2, m.top() + (m.height() - d.height()) / 2);
}

// Centres the dialog again when it is shown and its real frame is known.
class CentreOnShow : public QObject {
public:
    CentreOnShow(QWidget* dialog, const QWidget* mainWindow)
        : QObject(dialog), m_main(mainWindow) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && m_main)
            centreNow(static_cast<QWidget*>(watched), m_main);
        return false;
    }

private:
    QPointer<const QWidget> m_main;
};

// Asks for the title bar's buttons as the dialog is shown: its native window is made by then,
// and the manager has not read its hints yet.
class TitleBarOnShow : public QObject {
public:
    TitleBarOnShow(QWidget* dialog, TitleBarButtons buttons)
        : QObject(dialog), m_buttons(buttons) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show)
            askTitleBarButtons(static_cast<QWidget*>(watched), m_buttons);
        return false;
    }

private:
    TitleBarButtons m_buttons;
};

} // namespace

void FixedDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FixedDialog::closeEvent(QCloseEvent* e) {
    // Only a close asked for by the window system is refused; the program's own close goes on.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frameDialog(QWidget* dialog, const QString& caption, const QSize& client, const QColor& ground,
                 bool closeBox) {
    dialog->setWindowTitle(caption);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowCloseButtonHint;
    dialog->setWindowFlags(flags);
    dialog->installEventFilter(
        new TitleBarOnShow(dialog, closeBox ? TitleBarButtons::CloseOnly : TitleBarButtons::None));
    dialog->setFixedSize(client);
    if (ground.isValid()) {
        QPalette pal = dialog->palette();
        pal.setColor(QPalette::Window, ground);
        dialog->setPalette(pal);
        dialog->setAutoFillBackground(true);
    }
}

void centreOver(QWidget* dialog, const QWidget* mainWindow) {
    dialog->adjustSize();
    centreNow(dialog, mainWindow);
    dialog->installEventFilter(new CentreOnShow(dialog, mainWindow));
}

} // namespace tarvu
