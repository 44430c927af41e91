#pragma once
// What the presentation needs of the current language: the reading order,
// the code page of the bitmap fonts' glyph pages and whether those fonts
// stack accents onto base letters. The language writes it into the engine
// when it becomes current (the engine libraries sit below the texts and never
// ask the language themselves). Until then text runs left to right in code
// page 1252 with composed letters, as the English texts do.
#include <string>

struct TextConventions {
    bool bRightToLeft = false;
    std::wstring codePage = L"1252";
    bool bCompositeChars = true;
};
