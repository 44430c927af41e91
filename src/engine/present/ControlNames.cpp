/*
 * Bounds-checked storage of control names by code; a static empty string lets get return a
 * reference for codes out of range.
 */
#include "engine/present/ControlNames.h"

const std::wstring& ControlNames::get(int code) const
{
    static const std::wstring none;
    if (code < 0 || code >= NUMCONTROLS)
        return none;
    return names[code];
}

void ControlNames::set(int code, const std::wstring& name)
{
    if (code >= 0 && code < NUMCONTROLS)
        names[code] = name;
}
