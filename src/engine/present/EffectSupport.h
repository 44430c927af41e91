#pragma once
// What the ready-made effects share: fractions of the private generator and
// the sprites they look up by name. A sprite the effects cannot draw with is
// a fault of the data set, reported as a resource error that names it.
#include <cstdint>
#include <string>

class Skin;
class Texture;

// One step of the private generator as a fraction in [0, 1): the high 16 bits
// of the new seed over 65536.
double effectRandomFraction();

// 2 pi as a float; a spread this wide or wider is a full circle.
inline constexpr float EFFECT_TWO_PI = 6.2831854820251465f;

// The skin or the sprite sheet registered under `name`; a missing name, or a
// resource of another kind, is fatal.
Skin* findEffectSkin(const std::wstring& name);
Texture* findEffectSpriteSheet(const std::wstring& name);

// One direction and speed inside a cone about `direction` (radians) that is
// `spread` wide, drawing two fractions: the angle first, then the speed.
// Inside a cone narrower than a full circle, particles near its edge go less
// far (the speed times cos(t x pi/2), t in [-1, 1) across the cone).
struct ConeDraw {
    float angle = 0.0f;
    float speed = 0.0f;
};
ConeDraw drawIntoCone(float direction, float spread, float minSpeed, float maxSpeed);

// Fatal unless the sheet has at least one frame: a particle plays its frames.
void checkSpriteSheetHasFrames(const Texture* sheet);
// Fatal unless the skin has a width: a streak is scaled by 1 / skinWidth.
void checkSkinHasWidth(const Skin* skin);
