// SPDX-License-Identifier: MIT
#include "ui/programicon.h"

#include "ui/builtinpicture.h"

namespace tarvu {

QIcon programIcon() {
    // The window system is handed every size when the window is made, so each is decoded now,
    // each with the reader that needs no image plugin.
    QIcon icon;
    icon.addPixmap(builtInPixmap(QStringLiteral(":/icon/tarvu.png")));
    for (const int size : {16, 22, 24, 48, 64, 128, 256})
        icon.addPixmap(builtInPixmap(QStringLiteral(":/icon/tarvu-%1.png").arg(size)));
    return icon;
}

} // namespace tarvu
