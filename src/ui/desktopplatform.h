// SPDX-License-Identifier: MIT
#pragma once
// The real platform services: Qt's dialogs, the desktop's event sounds and the account database.
#include "ui/platform.h"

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

// The owner name: on Windows the registered owner, elsewhere the account's full name or, when
// it has none, its login name; "不明" when there is neither.
QString accountOwnerName();
// The full name in a passwd comment field (its first comma-separated part); when that is empty,
// the login name; when both are, "不明".
QString ownerNameFromAccount(const char* gecos, const char* login);

} // namespace tarvu
