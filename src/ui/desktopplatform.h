// SPDX-License-Identifier: MIT
#pragma once
// The real platform services: Qt's dialogs, the desktop's event sounds and the account database.
#include "ui/platform.h"

#include <memory>

namespace tarvu {

std::unique_ptr<Platform> makeDesktopPlatform();

// The owner name: on Windows the registered owner, elsewhere the account's full name or, when
// it has none, its login name; "不明" when there is neither.
QString accountOwnerName();
// The full name in a passwd comment field (its first comma-separated part); when that is empty,
// the login name; when both are, "不明".
QString ownerNameFromAccount(const char* gecos, const char* login);

} // namespace tarvu
