// SPDX-License-Identifier: MIT
#pragma once
// The real platform services: Qt's dialogs, the desktop's event sounds and the account database.
#include "ui/platform.h"

#include <memory>

namespace tarvu {

std::unique_ptr<Platform> makeDesktopPlatform();

// The owner name: on Windows the registered owner, elsewhere the account's full name; "不明"
// when there is none.
QString accountOwnerName();
// The full name in a passwd comment field (its first comma-separated part), or "不明".
QString ownerNameFromGecos(const char* gecos);

} // namespace tarvu
