/*
 * Replaces each "%s" in turn and resumes the search after the inserted value, so a value's own
 * "%s" is never filled.
 */
#include "game/flow/TextFill.h"

std::wstring fillText(std::wstring text, std::initializer_list<std::wstring> values)
{
    size_t from = 0;
    for (const std::wstring& v : values) {
        const size_t at = text.find(L"%s", from);
        if (at == std::wstring::npos)
            break;
        text.replace(at, 2, v);
        from = at + v.size();
    }
    return text;
}
