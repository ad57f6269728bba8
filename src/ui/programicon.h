// SPDX-License-Identifier: MIT
#pragma once
// The program's icon, in every size it is drawn at.
#include <QIcon>

namespace tarvu {

// The icon of the game's windows: each size drawn on its own pixel grid, so that the title bar,
// the task bar and a screen scaled to twice the size each pick a picture of their own size
// instead of scaling one.
QIcon programIcon();

} // namespace tarvu
