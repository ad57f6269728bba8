// SPDX-License-Identifier: MIT
#pragma once
// Whether the windows can be shown at all, asked before the application object is made: without
// a display the toolkit would abort with a message of its own.

namespace tarvu {

// False when the toolkit would use the X server and none can be reached ($DISPLAY unset, or no
// server answers there). Other window systems (a Wayland session, a platform named in
// $QT_QPA_PLATFORM other than X11) are left to the toolkit.
bool displayReachable();

// The sentence said when there is none, with its line end.
inline constexpr char kNoDisplayText[] =
    "tarvu: no display could be reached (DISPLAY is not set, or no X server answers there), "
    "and the game needs one to show its window.\n";

} // namespace tarvu
