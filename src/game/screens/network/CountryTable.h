#pragma once
// The countries a player can name as the own location: 241 rows, row 0 "--"
// for none given. Screens show them by position in a list sorted by code,
// with row 0 always first.
#include "engine/present/Math3D.h"

#include <cstdint>

struct CountryEntry {
    const wchar_t* code; // two upper-case letters, or "--"
    float latitude;      // degrees, north positive
    float longitude;     // degrees, east positive
};

constexpr int NUMCOUNTRIES = 241;
constexpr int COUNTRY_TEXT_BASE = 202; // the text id of row 0; row i is named by base + i

extern const CountryEntry countryTable[NUMCOUNTRIES];

// Position in the sorted list -> row of countryTable.
const int* countryOrder();
// The row at a list position; a position outside 0..240 gives row 0.
const CountryEntry& countryAtPosition(int32_t position);
// The text id naming the row at a list position (row 0's outside 0..240).
int countryTextId(int32_t position);
// The unit direction on the globe of the row's point; (0, 0, -1) for row 0.
Vector3 countryDirection(const CountryEntry& entry);
