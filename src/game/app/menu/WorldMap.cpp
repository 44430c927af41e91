/*
 * Shows the world map skin at a uniform scale with a pushpin child. The pin's position comes from
 * a globe direction: longitude maps to u and latitude to v, across the map's width and height.
 */
#include "game/app/menu/WorldMap.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Skin.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float PI = 3.14159265358979323846f;

Skin* findSkin(const std::wstring& name)
{
    if (!ovx || !ovx->pResourceManager)
        return nullptr;
    return dynamic_cast<Skin*>(ovx->pResourceManager->find(false, name));
}

} // namespace

WorldMap::WorldMap(float x, float y, float z, int pinIndex, float mapScale)
{
    position = Vector3(x, y, z);
    // A missing skin leaves the map without a quad; setPinDirection then treats the map as 0 by 0,
    // so the pin lands on the map's position.
    setQuad(findSkin(L"worldmap:0"));
    setScaleUniform(mapScale);
    pin = new Renderable();
    pin->setQuad(findSkin(L"pushpin:" + std::to_wstring(pinIndex)));
    addChild(pin);
    // The default direction places the pin at the map's centre.
    setPinDirection(Vector3(0.0f, 0.0f, -1.0f));
}

void WorldMap::setPinDirection(const Vector3& direction)
{
    Vector3 d = direction;
    const float l = length(d);
    // A zero, NaN or infinite length falls back to the default direction, so atan2 and asin never
    // see an unnormalised vector.
    if (!(l > 0.0f) || !std::isfinite(l))
        d = Vector3(0.0f, 0.0f, -1.0f);
    else
        d = d * (1.0f / l);
    // The added quarter turn puts direction (0, 0, -1) at longitude 0: atan2(-1, 0) = -π/2, plus
    // π/2, gives 0, so u = 0.5.
    float longitude = std::atan2(d.z, d.x) + PI / 2;
    // The wrap keeps longitude within [-π, π], so u stays within [0, 1].
    if (longitude > PI)
        longitude -= 2 * PI;
    if (longitude < -PI)
        longitude += 2 * PI;
    const float u = (longitude + PI) / (2 * PI);
    // The clamp keeps rounding in the normalisation from pushing asin's input past ±1. For
    // example, y = 0 gives latitude 0 and v = 0.5; y = 1 gives v = 1, the top edge.
    const float latitude = std::asin(std::clamp(d.y, -1.0f, 1.0f));
    const float v = (latitude + PI / 2) / PI;
    const float w = pSkin ? pSkin->skinWidth : 0.0f, h = pSkin ? pSkin->skinHeight : 0.0f;
    // The offset is measured from the map's centre and scaled by the map's x scale, matching the
    // uniform scale set in the constructor.
    pin->position = position + Vector3(-w / 2 + u * w, -h / 2 + v * h, 0.0f) * scale.x;
    pin->update();
}

void WorldMap::render()
{
    // The map quad is drawn first, so the pin is drawn over it.
    Renderable::render();
    if (!bHidden)
        OvxBase::render();
}
