// SPDX-License-Identifier: MIT
#include "ui/programicon.h"

namespace tarvu {

QIcon programIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/icon/tarvu.png"), QSize(32, 32));
    for (const int size : {16, 22, 24, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icon/tarvu-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace tarvu
