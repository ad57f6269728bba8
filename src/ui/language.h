// SPDX-License-Identifier: MIT
#pragma once
// Which language the player reads, the game's own Japanese or English, and the catalogues that
// put the windows' texts and Qt's own into it.
#include <QStringList>

namespace tarvu {

// Japanese when the first of the user's languages (best first, as the desktop lists them) is
// Japanese, or when the locale is C or POSIX (in any spelling: "C.UTF-8" is the C locale too): that
// is the program's own language, and what scripts and the tests run under. English for every other
// language, and Japanese again for an empty list, where nothing asks for anything else.
bool japaneseUi(const QStringList& uiLanguages, bool cLocale);

// Whether a locale name (as LC_ALL, LC_MESSAGES or LANG give it) names the C locale: "C",
// "POSIX", either with a codeset or modifier ("C.UTF-8", "C.utf8", "C@euro"), or no name at all.
bool isCLocaleName(const QString& name);

// The locale that chooses the language of messages: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty, or an empty text when none is.
QString messagesLocaleName();

// The same decision for the language of the running system (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG, as Qt reads them; on Windows the user's display languages alone).
bool japaneseUi();

// The same choice for the windows, which are written in Japanese; every other player gets the
// English catalogue compiled into the program.
enum class UiLanguage { Japanese, English };

// The language the running system asks for, by japaneseUi().
UiLanguage systemUiLanguage();

// Installs the game's catalogue and Qt's own texts (the standard buttons) for the language, in
// place of any installed before. Japanese needs no catalogue of the game's. True when every
// translation the language needs was loaded.
bool installTranslations(UiLanguage language);

// Loads Qt's own texts for the language (the buttons of message boxes and of the file and input
// dialogs: はい, いいえ, キャンセル...), in place of any loaded before, when they are installed.
// English is Qt's own language: it loads nothing and puts the Japanese texts away. True when the
// language has its texts. installTranslations calls it; it is here on its own for the tests.
bool installQtTranslation(UiLanguage language);

// The language last installed (Japanese until then).
UiLanguage uiLanguage();
inline bool uiLanguageIsJapanese() {
    return uiLanguage() == UiLanguage::Japanese;
}

} // namespace tarvu
