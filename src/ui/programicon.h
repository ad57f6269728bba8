// SPDX-License-Identifier: MIT
#pragma once
// The program's icon, in every size it is drawn at.
#include <QIcon>
#include <QList>

namespace tarvu {

// The sizes the icon is drawn at, each on its own pixel grid, smallest first.
QList<int> programIconSizes();

// The icon of the game's windows: each size drawn on its own pixel grid, so that the title bar,
// the task bar and a screen scaled to twice the size each pick a picture of their own size
// instead of scaling one. A size is decoded only when it is asked for, and the icon keeps none:
// the window system takes its copies when the window is made (X11 takes every size at once)
// and asks again only when the icon changes, so held pictures would be memory kept for nothing.
QIcon programIcon();

} // namespace tarvu
