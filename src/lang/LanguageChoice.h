#pragma once
// The language settings of the configuration files, brought into range before
// the loader acts on them. They come from files the player can edit, so a value
// that cannot be used is replaced (and the replacement logged) rather than
// allowed to stop every start of the game.
#include <string>

// "singleLanguage" of the static configuration: 0 to 10 fixes the language, a
// negative value lets the player choose. 11 or more becomes 0.
int settleSingleLanguage(int configured);

// "defaultLanguage" of the user configuration: -2 detects the language, other
// negative values ask the player, 0 to 10 is used. 11 or more becomes -1 (ask).
int settleStoredLanguage(int stored);

// "languageMask": empty offers every language; otherwise character i is '1'
// when language i is offered. A mask shorter than one character per language
// is padded with '0'; a mask that offers no language is dropped, so that every
// language is offered.
std::wstring settleLanguageMask(const std::wstring& mask);

// Whether a settled mask offers the language.
bool isLanguageOffered(const std::wstring& settledMask, int language);
