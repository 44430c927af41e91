#include "game/scenes/props/Sun.h"

#include "engine/present/EffectSupport.h"
#include "game/scenes/props/PropSprites.h"

Sun::Sun(const Vector3& newPosition, uint32_t tint, const std::wstring& glowSprite, float glowScale,
         uint32_t glowColour, float newScale)
    : glow(findPropQuad(glowSprite), 1.0, 0.0f)
{
    setQuad(findEffectSkin(L"sun:0"));
    scale.x = newScale;
    scale.y = newScale;
    position = newPosition;
    color = tint;
    update();

    glow.color = glowColour;
    glow.setScaleUniform(glowScale);
    glow.position = newPosition;
    glow.update();
}

// The corona and its disc go with the sun (the member ends after this body).
Sun::~Sun() = default;

void Sun::tick(double time, double dt)
{
    glow.tick(time, dt);
}

void Sun::render()
{
    glow.render();
    Renderable::render();
}
