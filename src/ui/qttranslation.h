// SPDX-License-Identifier: MIT
#pragma once
#include "ui/uilanguage.h"

namespace tarvu {
// Loads Qt's own texts for the language (the buttons of message boxes and of the file and input
// dialogs: はい, いいえ, キャンセル... or Yes, No, Cancel), in place of any loaded before, when
// they are installed. True when they were loaded.
bool installQtTranslation(UiLanguage language);
} // namespace tarvu
