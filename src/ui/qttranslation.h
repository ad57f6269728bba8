// SPDX-License-Identifier: MIT
#pragma once
#include "ui/uilanguage.h"

namespace tarvu {
// Loads Qt's own texts for the language (the buttons of message boxes and of the file and input
// dialogs: はい, いいえ, キャンセル...), in place of any loaded before, when they are installed.
// English is Qt's own language: it loads nothing and puts the Japanese texts away. True when the
// language has its texts.
bool installQtTranslation(UiLanguage language);
} // namespace tarvu
