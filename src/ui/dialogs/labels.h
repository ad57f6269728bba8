// SPDX-License-Identifier: MIT
#pragma once
// The text labels of the windows, each made from one line of a table: its name, its place, its
// text, and the font and colour it has when they differ from its window's.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

#include <initializer_list>
#include <optional>

class QLabel;
class QWidget;

namespace tarvu {

enum class LabelSize {
    AtOnce,   // sized to its text when it is made
    WhenShown // left unsized, so that Qt sizes it to its text when it is first shown
};

struct LabelSpec {
    const char* name; // the object name, by which the tests find the label
    QPoint at;
    QString text;
    std::optional<QFont> font = {}; // none: the font of the window it sits in
    QColor colour = {};             // invalid: the style's text colour
    LabelSize size = LabelSize::AtOnce;
};

// Makes the label on `parent`, at its point and, unless it is sized when shown, sized to its
// text.
QLabel* addLabel(QWidget* parent, const LabelSpec& spec);
// Makes every label of a table.
void addLabels(QWidget* parent, std::initializer_list<LabelSpec> specs);

} // namespace tarvu
