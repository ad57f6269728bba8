// SPDX-License-Identifier: MIT
#pragma once
// The real platform services: Qt's dialogs, the desktop's event sounds and the owner's name
// from the system layer (accountOwnerName).
#include "core/system/system.h"
#include "ui/platform/platform.h"

#include <memory>

class QMessageBox;

namespace tarvu {

std::unique_ptr<Platform> makeDesktopPlatform();

// What a window manager's title bar takes besides the title itself: the program's icon and the
// buttons, in pixels.
constexpr int kTitleBarRoom = 120;
// Widens a box whose text is shorter than its title, so that the title bar shows the whole title
// (a short "Done." under "Notice", say). A box that is wide enough already is left as it is.
void makeRoomForTitle(QMessageBox& box);

} // namespace tarvu
