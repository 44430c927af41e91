#pragma once
// Small helpers of the application that screens, weapons and wave scripts
// share: grouped numbers, a direction on the globe, where a ray leaves a
// rectangle, and where the resource archive lies.
#include "engine/present/Math3D.h"

#include <cstdint>
#include <string>

class FontQuad;

// A rectangle of the plane of play, y growing upward: x0 < x1 and y0 > y1
// (y0 is the top edge).
struct FloatRect {
    float x0, y0, x1, y1;
};

// The value in decimal with the current language's digit-group separator
// (English "1,234,567"); a negative value keeps its sign in front. Without
// a language the English separator is used.
std::wstring formatNumberGrouped(int32_t value);
// The same for 64-bit values (career totals).
std::wstring formatNumberGrouped64(int64_t value);

// The unit vector (0, 0, -1) turned by the pitch about x, then by -yaw about
// y: (cos pitch sin yaw, sin pitch, -cos pitch cos yaw). Radians.
Vector3 directionFromYawPitch(float yaw, float pitch);

// Where a ray from (x, y) inside `rect`, at `angle` radians (any value),
// leaves the rectangle; z is passed through.
Vector3 intersectRayWithRect(float x, float y, float z, float angle, const FloatRect& rect);

// The text of a language id in the current language; "" without a language
// (game/app/TextIds.h names the ids).
std::wstring languageText(int id);

// The bitmap font registered under `name` ("fontSmall", "fontLarge"...);
// null before the loader has made the fonts.
FontQuad* findFont(const wchar_t* name);

// The product code + ".dat": the main resource archive.
std::wstring getWadFileName();
// The data folder + the archive's name: the archive beside the program.
std::wstring getWadPath();
