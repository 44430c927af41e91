/*
 * Brings the language settings read from editable configuration into range, logging each value it
 * replaces. The two integer settlers pass any in-range or negative value unchanged, and
 * isLanguageOffered expects a mask that has already gone through settleLanguageMask.
 */
#include "lang/LanguageChoice.h"

#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "lang/Language.h"

int settleSingleLanguage(int configured)
{
    // Negative values are returned as they are, so a request to let the player choose survives
    // this check.
    if (configured < Language::LANGUAGE_MAX)
        return configured;
    OVX_LOG(L"Single language %d does not exist; using language 0.", configured);
    return 0;
}

int settleStoredLanguage(int stored)
{
    if (stored < Language::LANGUAGE_MAX)
        return stored;
    OVX_LOG(L"Stored language %d does not exist; asking for the language.", stored);
    return -1;
}

std::wstring settleLanguageMask(const std::wstring& mask)
{
    if (mask.empty())
        return mask;
    std::wstring settled = mask;
    // Padding with '0' means any language the short mask leaves out is not offered. For example,
    // "101" becomes "101" followed by eight '0' when there are 11 languages.
    if (settled.size() < static_cast<size_t>(Language::LANGUAGE_MAX)) {
        OVX_LOG(L"Language mask '%s' is shorter than %d characters; the languages it leaves out are not offered.",
                mask.c_str(), Language::LANGUAGE_MAX);
        settled.resize(Language::LANGUAGE_MAX, L'0');
    }
    // find returns npos when there is no '1', and npos is never below LANGUAGE_MAX. A '1' placed
    // only beyond the last language counts as none too, so with 11 languages "000000000001" offers
    // nothing.
    if (settled.find(L'1') >= static_cast<size_t>(Language::LANGUAGE_MAX)) {
        OVX_LOG(L"Language mask '%s' offers no language; every language is offered.", mask.c_str());
        return std::wstring();
    }
    return settled;
}

bool isLanguageOffered(const std::wstring& settledMask, int language)
{
    if (language < 0 || language >= Language::LANGUAGE_MAX)
        return false;
    if (settledMask.empty())
        return true;
    // The size test matters only for masks that did not come from settleLanguageMask, because a
    // settled non-empty mask is never shorter than LANGUAGE_MAX.
    return static_cast<size_t>(language) < settledMask.size() && settledMask[language] == L'1';
}
