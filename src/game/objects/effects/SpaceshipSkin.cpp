/*
 * Assembles the ship's look from three parts: a hull frame picked by bank, an ExhaustSpaceship
 * flame placed behind the host, and two side flames. setShipType and setBank choose the hull
 * sprites, setThrust sizes the exhaust, and tick places the exhaust and side flames at points in
 * the host's space. render draws the exhaust, then the side flames, then the hull on top of them.
 * The constructor calls setShipType before setBank because setBank reads hullSheet.
 */
#include "game/objects/effects/SpaceshipSkin.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "game/objects/effects/EffectMath.h"

#include <algorithm>
#include <cmath>

SpaceshipSkin::SpaceshipSkin()
{
    flameA.bSkipVisibility = flameB.bSkipVisibility = true;
    flameA.color = flameB.color = 0x80FFFFFF;
    setShipType(1);
    setBank(0.0f);
}

void SpaceshipSkin::setShipType(int type)
{
    shipType = type;
    if (type == 1)
        hullSheet = findEffectSpriteSheet(L"spaceshipClassic");
    else if (type == 2)
        hullSheet = findEffectSpriteSheet(L"spaceshipHensolo");
}

void SpaceshipSkin::setBank(float bank_)
{
    bank = bank_;
    // Maps bank -1..1 onto 0..1 and picks frame (n - 1) x h. With 9 frames, bank 0 gives h 0.5 and
    // frame 4.
    const float h = std::clamp((bank + 1.0f) / 2.0f, 0.0f, 1.0f);
    const int n = hullSheet ? static_cast<int>(hullSheet->skins.size()) : 0;
    if (n > 0)
        setQuad(hullSheet->skins[static_cast<size_t>(static_cast<float>(n - 1) * h)]);
}

void SpaceshipSkin::setExhaustColor(int colorIndex, uint32_t colour)
{
    exhaust.colorizeExhaust(colorIndex, colour);
    Texture* flames = findEffectSpriteSheet(L"exhaustSpaceship");
    // The index must exist in the flame sheet and must not exceed 3. Both side flames then share
    // the one frame.
    if (colorIndex < 0 || static_cast<size_t>(colorIndex) >= flames->skins.size() || colorIndex > 3)
        return; // refused and logged by the exhaust
    flameA.setQuad(flames->skins[static_cast<size_t>(colorIndex)]);
    flameB.setQuad(flameA.pSkin);
}

void SpaceshipSkin::setThrust(float thrust)
{
    float length;
    // Up to thrust 1 the length stays at its base of 32 (classic) or 64. Above that it scales, so
    // a classic hull at thrust 1.5 gives 48. An unknown type returns before touching the exhaust.
    if (shipType == 1)
        length = thrust > 1.0f ? 32.0f * thrust : 32.0f;
    else if (shipType == 2)
        length = thrust > 1.0f ? 64.0f * thrust : 64.0f;
    else
        return;
    exhaust.flickerThrust = thrust;
    exhaust.thrust = thrust;
    exhaust.travel = 100.0f * thrust;
    exhaust.length = length;
    const float h = exhaust.pSkin && exhaust.pSkin->skinHeight != 0.0f ? exhaust.pSkin->skinHeight : 16.0f;
    // Stretches the flame sprite to the wanted length. A missing skin, or a height of 0, divides
    // by 16 instead.
    exhaust.flameYScale = length / h;
}

bool SpaceshipSkin::showsSideFlames() const
{
    return shipType == 1 && effectHighDetail();
}

Vector3 SpaceshipSkin::hostPoint(const Vector3& local)
{
    // Offsets are in the host's local space when a host is set, otherwise in the skin's own space.
    return host ? host->local2world(local) : local2world(local);
}

void SpaceshipSkin::tick(double time, double dt)
{
    exhaust.position = hostPoint({-14, 0, 0});
    exhaust.update();
    // The rotation comes from the skin, which the host fills in before it ticks the skin.
    exhaust.rotation.z = rotation.z;
    exhaust.update();
    exhaust.tick(time, dt);
    if (!showsSideFlames())
        return;
    // Uses the same bank-to-0..1 mapping as setBank, but unclamped. The flames' offsets shift with
    // h, and their width is |bank|, so at bank 0 they have no width.
    const float h = (bank + 1.0f) / 2.0f;
    const Vector3 flameScale{std::fabs(bank), 0.1f, 1.0f};
    flameA.position = hostPoint({-21, -18 - 10 * h, 0});
    flameB.position = hostPoint({4 * h - 23, 28 - 10 * h, 0});
    for (Renderable* flame : {&flameA, &flameB}) {
        flame->rotation.z = exhaust.rotation.z;
        flame->scale = flameScale;
        flame->update();
    }
}

void SpaceshipSkin::render()
{
    exhaust.render();
    if (showsSideFlames()) {
        flameA.render();
        flameB.render();
    }
    // The hull is drawn last so it covers the flames.
    Renderable::render();
}
