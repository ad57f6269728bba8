// SPDX-License-Identifier: MIT
#pragma once
// What a dialog asks the window manager to put on its title bar.

class QWidget;

namespace tarvu {

enum class TitleBarButtons {
    None,      // a caption only: no window menu, no minimise, maximise or close button
    CloseOnly, // the caption and a close button
};

// Asks the window manager for exactly these buttons on the window's title bar, and for a frame
// that is not resized, in the hints managers read (the decorations and the functions they
// allow). The toolkit's own hints always allow resizing and, for a caption without buttons,
// leave the decorations to the manager. Does nothing where there are no such hints (outside
// X11) or before the window has its native window.
void askTitleBarButtons(QWidget* window, TitleBarButtons buttons);

} // namespace tarvu
