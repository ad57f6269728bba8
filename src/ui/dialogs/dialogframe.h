// SPDX-License-Identifier: MIT
#pragma once
// What every dialog of the game shares: its frame (caption, fixed client size, no control box,
// its ground) and its place, centred over the main window; and the dialogs that only their own
// button closes.
#include <QColor>
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace tarvu {

// A dialog that only its own button closes. Esc (the key that leaves the game) and the window
// system's close do nothing, so a reflexive press cannot throw away what the dialog offers; the
// program's own close still goes on.
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    explicit FixedDialog(QWidget* parent) : QDialog(parent) {}

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

// Gives a dialog its caption and fixed client size, with no control box unless a close box is
// asked for, and a ground colour of its own when one is given.
void frameDialog(QWidget* dialog, const QString& caption, const QSize& client,
                 const QColor& ground = {}, bool closeBox = false);

// Centres a dialog over the main window: its top is the main window's top plus half the
// difference of the outer heights, and the same for the left. Done again once the dialog is
// shown and its frame is known.
void centreOver(QWidget* dialog, const QWidget* mainWindow);

// Where a window's frame must stand so that all of it, or at least its top-left part with the
// title bar, is inside `available` (a screen's area without the task bar).
QPoint clampedOnto(const QRect& frame, const QRect& available);

// Windows, unlike the window managers of X11, leaves a window where the program puts it, even
// with its title bar off the screen: there a window is moved onto its screen, now and whenever it
// is shown. Elsewhere the window manager sees to it, and nothing is done.
void keepOnScreen(QWidget* window);

} // namespace tarvu
