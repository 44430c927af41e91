#pragma once
// An integer rectangle of pixels (a viewport, a frame of a texture), stored in
// the order left, top, bottom, right; right and bottom are exclusive.
struct IntRect {
    int left = 0;
    int top = 0;
    int bottom = 0;
    int right = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const IntRect&) const = default;
};
