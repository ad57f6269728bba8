// SPDX-License-Identifier: MIT
#pragma once
// What every dialog of the game shares: its frame (caption, fixed client size, no control box,
// its ground) and its place, centred over the main window; and the dialogs that only their own
// button closes.
#include <QColor>
#include <QDialog>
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

} // namespace tarvu
