// SPDX-License-Identifier: MIT
#include "ui/dialogs/labels.h"

#include <QLabel>

namespace tarvu {

// Turns table lines into child labels owned by the parent, each specified font or colour
// overriding what the label would inherit.
QLabel* addLabel(QWidget* parent, const LabelSpec& spec) {
    auto* l = new QLabel(spec.text, parent);
    l->setObjectName(QString::fromLatin1(spec.name));
    if (spec.font)
        l->setFont(*spec.font);
    if (spec.colour.isValid()) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, spec.colour);
        l->setPalette(pal);
    }
    l->move(spec.at);
    // The size is measured from the text in the current font, so the font is set before this.
    if (spec.size == LabelSize::AtOnce)
        l->adjustSize();
    return l;
}

void addLabels(QWidget* parent, std::initializer_list<LabelSpec> specs) {
    for (const LabelSpec& spec : specs)
        addLabel(parent, spec);
}

} // namespace tarvu
