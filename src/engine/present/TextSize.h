#pragma once
// The measured size of a text: raw pixels of its font, or drawn units.
struct TextSize {
    float width = 0.0f;
    float height = 0.0f;
};

struct RawTextSize {
    int width = 0;
    int height = 0;
};
