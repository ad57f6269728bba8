// SPDX-License-Identifier: MIT
#pragma once
// The language the windows speak. The game's texts are written in Japanese; every other player
// gets the English catalogue compiled into the program.
#include <QStringList>

namespace tarvu {

enum class UiLanguage { Japanese, English };

// The language for the desktop's list of the user's languages, most wanted first (as
// QLocale::uiLanguages() gives it). Japanese for a list that starts with Japanese, and for the
// "C" or POSIX locale, which is the game's own language and what scripts run under; English for
// every other language.
UiLanguage uiLanguageFor(const QStringList& uiLanguages);

// The language the desktop asks for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
UiLanguage systemUiLanguage();

// Installs the game's catalogue and Qt's own texts (the standard buttons) for the language, in
// place of any installed before. Japanese needs no catalogue of the game's. True when every
// translation the language needs was loaded.
bool installTranslations(UiLanguage language);

// The language last installed (Japanese until then). The help window picks its document by it.
UiLanguage uiLanguage();
inline bool uiLanguageIsJapanese() {
    return uiLanguage() == UiLanguage::Japanese;
}

} // namespace tarvu
