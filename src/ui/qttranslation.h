// SPDX-License-Identifier: MIT
#pragma once

namespace tarvu {
// Loads Qt's own Japanese texts (the buttons of message boxes and of the file and input dialogs:
// はい, いいえ, キャンセル...) when they are installed. True when they were loaded.
bool installQtTranslation();
} // namespace tarvu
