// SPDX-License-Identifier: MIT
#pragma once
// The real platform services: Qt's dialogs, Qt Multimedia, QSettings and the account database.
#include "ui/platform.h"

#include <memory>

namespace tarvu {

std::unique_ptr<Platform> makeDesktopPlatform();

} // namespace tarvu
