#pragma once
// The sprites the scene props ask for by key. A key the resource service does
// not know, or one of another kind, is its fatal resource error.
#include <cstdint>
#include <string>

class Quad;
class Skin;
class Texture;

// One frame ("sun:0") that must be a single quad (a glow is built from it).
Quad* findPropQuad(const std::wstring& key);
// A sprite set ("spaceBurger"), frames addressed 0 .. count-1.
Texture* findPropFrames(const std::wstring& key);
// Frame `index` of the set, or null when the set has no such frame.
Skin* propFrame(const Texture* frames, int index);
int propFrameCount(const Texture* frames);
// One index draw of the private generator: (seed >> 16) mod n, n > 0.
uint32_t propIndexDraw(uint32_t n);
