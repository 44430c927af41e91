/*
 * Creates a burst whose flare shrinks away in tick() while its BurstSpark children fly off on
 * their own; render() draws the children first and then the flare over them.
 */
#include "engine/present/SparkBurst.h"

#include "engine/present/BurstSpark.h"
#include "engine/present/EffectSupport.h"

#include <algorithm>

SparkBurst::SparkBurst(int count, const Vector3& position_, float minLength, float maxLength, float direction,
                       float spread, uint32_t colour, float flareScale_, double rate)
    : flareScale(flareScale_)
{
    pSkin = findEffectSkin(L"flareBig:0");
    position = position_;
    update();
    // Looked up (and checked) once, even for a burst without sparks.
    Skin* sparkSkin = findEffectSkin(colour == 0 ? L"spark:1" : L"spark:0");
    checkSkinHasWidth(sparkSkin);
    const uint32_t sparkColour = colour == 0 ? 0xFFFFFFFF : colour;
    for (int i = 0; i < count; ++i) {
        const ConeDraw cone = drawIntoCone(direction, spread, minLength, maxLength);
        addChild(new BurstSpark(sparkSkin, position_, cone.angle, cone.speed, sparkColour, rate));
    }
    color = colour == 0 ? DEFAULT_FLARE_COLOUR : colour;
}

SparkBurst::~SparkBurst() = default;

void SparkBurst::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    // The flare shrinks linearly with time in state: at 0.1 s p is 0.4 and the scale is 0.6 x
    // flareScale; from 0.25 s on p is 1 and the scale is 0.
    const float p = std::min(static_cast<float>(timeInState * 4.0), 1.0f);
    setScaleUniform(flareScale * (1.0f - p));
    // The burst ends only when the flare has reached zero and no spark child is left.
    if (p == 1.0f && !firstChild)
        bDead = true;
}

void SparkBurst::render()
{
    OvxBase::render();
    Renderable::render();
}
