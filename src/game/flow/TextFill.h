#pragma once
// Language texts with "%s" places: each place in turn takes the next value,
// which goes in as it stands (a key's or player's name is never a format).
// Places beyond the values stay; values beyond the places are dropped.
#include <initializer_list>
#include <string>

std::wstring fillText(std::wstring text, std::initializer_list<std::wstring> values);
