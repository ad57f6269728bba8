// SPDX-License-Identifier: MIT
#include "ui/dialogs/dialogframe.h"

#include "ui/platform/windowhints.h"

#include <algorithm>

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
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
    keepOnScreen(dialog);
}

#ifdef Q_OS_WIN
class KeepOnScreenOnShow : public QObject {
public:
    explicit KeepOnScreenOnShow(QWidget* window) : QObject(window) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show)
            keepOnScreen(static_cast<QWidget*>(watched));
        return false;
    }
};
#endif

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

QPoint clampedOnto(const QRect& frame, const QRect& available) {
    // A frame larger than the screen keeps its top-left corner, and so its title bar, on it.
    const auto along = [](int at, int length, int first, int room) {
        return std::max(first, std::min(at, first + room - length));
    };
    return {along(frame.left(), frame.width(), available.left(), available.width()),
            along(frame.top(), frame.height(), available.top(), available.height())};
}

void keepOnScreen(QWidget* window) {
#ifdef Q_OS_WIN
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    if (!window->property("tarvuKeptOnScreen").toBool()) {
        window->setProperty("tarvuKeptOnScreen", true);
        window->installEventFilter(new KeepOnScreenOnShow(window));
    }
    const QRect frame = window->frameGeometry();
    const QPoint at = clampedOnto(frame, screen->availableGeometry());
    if (at != frame.topLeft())
        window->move(at);
#else
    (void)window;
#endif
}

void centreOver(QWidget* dialog, const QWidget* mainWindow) {
    dialog->adjustSize();
    centreNow(dialog, mainWindow);
    dialog->installEventFilter(new CentreOnShow(dialog, mainWindow));
}

} // namespace tarvu
