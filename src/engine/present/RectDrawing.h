#pragma once
// Untextured rectangles in one ARGB colour, drawn with the world transform
// set to the identity, so the corners are in the coordinates of the current
// view (the plane z = 0 of the context being drawn). Each call uses a
// temporary vertex buffer; without a graphics device nothing is drawn.
#include <cstdint>

// The rectangle between (x1, y1) and (x2, y2), filled.
void drawFilledRect(float x1, float y1, float x2, float y2, uint32_t colour);
// Its outline, as one closed line strip.
void drawRectOutline(float x1, float y1, float x2, float y2, uint32_t colour);
