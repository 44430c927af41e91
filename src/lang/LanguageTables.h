#pragma once
// The generated tables behind Language (src/lang/tables, written by
// tools/langgen.py from data/lang).
#include "lang/Language.h"

// The key of every text id; null for the reserved ids.
extern const char* const textKeys[Language::STRING_MAX];
