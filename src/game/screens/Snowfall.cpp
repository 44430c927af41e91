/*
 * Owns a fixed set of flake sprites and scatters them at random over a view-sized rectangle when
 * built. Each tick it wraps, drifts, sways and re-frames them relative to the camera. The flakes
 * sit in a private vector and are drawn directly, before the object's own children.
 */
#include "game/screens/Snowfall.h"

#include "engine/present/Camera.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/Texture.h"
#include "game/objects/LogicalScreen.h"
#include "game/screens/SnowFlake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float W = static_cast<float>(LOGICAL_WIDTH);
constexpr float H = static_cast<float>(LOGICAL_HEIGHT);
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

float draw()
{
    return static_cast<float>(effectRandomFraction());
}

} // namespace

Snowfall::Snowfall(Camera* camera_, float scale_, float density) : camera(camera_), scale(scale_)
{
    sprite = findEffectSpriteSheet(L"snowFlake");
    // Density 0.5 gives 64 flakes; a negative density clamps to none.
    const int count = std::max(0, static_cast<int>(128.0f * density));
    flakes.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto* f = new SnowFlake;
        f->phase = draw() * TWO_PI;
        // Depth lies between trunc(-W / 3) and 0; for example, with W = 640 that bound is
        // trunc(-213.33) = -213.
        f->place.z = draw() * std::trunc(-W / 3.0f);
        f->place.y = -H * scale / 2.0f + draw() * H * scale;
        f->place.x = -W * scale / 2.0f + draw() * W * scale;
        f->scale = Vector3(0.5f, 0.5f, 1.0f);
        // Tilt within plus or minus pi / 4.
        f->rotation.z = draw() * std::numbers::pi_v<float> / 2.0f - std::numbers::pi_v<float> / 4.0f;
        f->position = f->place;
        f->bSkipVisibility = true;
        if (sprite && !sprite->skins.empty())
            f->setQuad(sprite->skins[0]);
        f->update();
        flakes.push_back(f);
    }
}

Snowfall::~Snowfall()
{
    for (SnowFlake* f : flakes)
        delete f;
}

void Snowfall::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    const float cx = camera ? camera->position.x : 0.0f;
    const float cy = camera ? camera->position.y : 0.0f;
    const float left = cx - W * scale / 2.0f;
    const float right = cx + W * scale / 2.0f;
    const float bottom = cy - H * scale / 2.0f;
    const float top = cy + H * scale / 2.0f;
    const float step = static_cast<float>(dt);
    const size_t frames = sprite ? sprite->skins.size() : 0;
    for (SnowFlake* f : flakes) {
        Vector3& p = f->place;
        // Shifting by one full width brings back a flake that is out by less than one width, which
        // keeps the snow around a moving camera.
        if (p.x < left)
            p.x += right - left;
        else if (p.x > right)
            p.x -= right - left;
        if (p.y < bottom)
            p.y += top - bottom;
        else if (p.y > top)
            p.y -= top - bottom;
        // fmod, not a loop: a long frame must not spin here.
        f->phase = std::fmod(f->phase + 2.0f * step, TWO_PI);
        if (f->phase < 0.0f)
            f->phase += TWO_PI;
        // Catches NaN or an infinite dt, which fmod cannot bring back into range.
        if (!(f->phase < TWO_PI) || !(f->phase >= 0.0f))
            f->phase = 0.0f;
        p.x -= 32.0f * step;
        p.y -= 64.0f * step;
        // The sway shifts only the drawn x; the stored place keeps the straight drift.
        f->position = Vector3(p.x + 16.0f * std::cos(f->phase), p.y, p.z);
        if (frames > 0) {
            // Maps phase to frame: with 8 frames and phase pi, t = 0.5 gives index int(7 x 0.5) =
            // 3.
            const float t = std::clamp(f->phase / TWO_PI, 0.0f, 1.0f);
            const size_t index = static_cast<size_t>(static_cast<float>(frames - 1) * t);
            if (index < frames)
                f->pSkin = sprite->skins[index];
        }
        f->update();
    }
}

void Snowfall::render()
{
    for (SnowFlake* f : flakes)
        f->render();
    OvxBase::render();
}
