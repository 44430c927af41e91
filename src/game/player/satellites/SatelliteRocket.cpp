/*
 * Satellite weapon 3, the ICBM: 3 rockets with no spin-up, a restart gap of 3 and a repeat
 * interval of 999. local_fire launches a rocket from the given point at ROCKET_SPEED and restarts
 * the reload easing at 0. Where the block does not skip, tick advances the reload and lays out a
 * rack of three rocket sprites. The number left by shotsLeft() decides how many are shown, and the
 * reload value decides where they sit.
 */
#include "game/player/satellites/SatelliteRocket.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/HostileShot.h"
#include "game/player/satellites/BulletRocket.h"
#include "game/player/satellites/SatelliteSupport.h"
#include "game/player/weapons/BulletRules.h"

#include <algorithm>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(SatelliteRocket, SatelliteWeapon, classIdOf(L"SatelliteRocket"))

SatelliteRocket::SatelliteRocket()
{
    type = 3;
    spinUpTime = 0.0;
    restartGap = 3.0;
    repeatInterval = 999.0;
    ammo = 3;
    for (auto& r : rack) {
        r = std::make_unique<Renderable>();
        r->bSkipVisibility = true;
        r->setQuad(skinOrNull(L"satelliteRocket:0"));
    }
    // The rack starts fully loaded, so it is shown in its settled layout until the first shot.
    reload.value = reload.from = reload.to = 1.0f;
    reload.t = 1.0f;
}

SatelliteRocket::~SatelliteRocket() = default;

void SatelliteRocket::local_fire(const Vector3& at, float angle)
{
    SatelliteWeapon::local_fire(at, angle);
    if (OvxBase* layer = shotLayer()) {
        auto* owner = dynamic_cast<PlayerInfo*>(getPlayerOwnerObject());
        bullets::fire(new BulletRocket, layer,
                      [&](BulletRocket& rocket) { rocket.launch(owner, at, angle, ROCKET_SPEED); });
    }
    // Restarts the reload easing from 0 toward 1. layOutRack keeps the rockets in their starting
    // places until the value passes 0.5.
    reload.value = reload.from = 0.0f;
    reload.to = 1.0f;
    reload.t = 0.0f;
    // This call is not wrapped in a ClientOnlyBlock, unlike the rack work.
    playNamedSoundAt(L"satelliteRocketFire", at, 0.0f, 0.0f);
}

void SatelliteRocket::tick(double time, double dt)
{
    SatelliteWeapon::tick(time, dt);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    reload.tick(time, dt);
    layOutRack();
}

void SatelliteRocket::layOutRack()
{
    // p stays at 0 until the reload reaches 0.5, then rises to 1. For example, a reload of 0.75
    // gives p = 0.5.
    const float p = std::clamp((reload.value - 0.5f) * 2.0f, 0.0f, 1.0f);
    const int left = shotsLeft();
    struct Place {
        float x, y, s, alpha, grey;
        int needs; // drawn while at least this many are left
    };
    // At p = 1 the places are (-10, 10) at scale 0.5, (-5, -10) at scale 0.75 with grey 204, and
    // (0, 0) at scale 1 with grey 255. At p = 0 the first place has scale 0 and alpha 0, so it
    // grows in as the reload finishes.
    const Place places[3] = {
        {5 * p - 15, 10.0f, 0.5f * p, 255 * p, 128.0f, 3},
        {5 * p - 10, 10 - 20 * p, 0.5f + 0.25f * p, 255.0f, 128 + 76 * p, 2},
        {5 * p - 5, 10 * p - 10, 0.75f + 0.25f * p, 255.0f, 204 + 51 * p, 1},
    };
    for (size_t i = 0; i < rack.size(); ++i) {
        Renderable& r = *rack[i];
        const Place& at = places[i];
        // Place i needs 3 - i rockets left. With 2 left the first place is hidden; with 0 left all
        // three are hidden.
        r.bHidden = left < at.needs;
        r.position = Vector3(at.x, at.y, 0.0f);
        r.scale = Vector3(at.s, at.s, 1.0f);
        const auto g = static_cast<uint32_t>(at.grey);
        // Packs the colour as ARGB: alpha in the top byte and the same grey in red, green and
        // blue.
        r.color = (static_cast<uint32_t>(at.alpha) << 24) | (g << 16) | (g << 8) | g;
        // Ties the rack to the satellite's world transform, so the rockets move with it.
        r.postMatrix = worldMatrix;
        r.update();
    }
}

void SatelliteRocket::appendTextures(std::vector<Texture*>& out)
{
    SatelliteWeapon::appendTextures(out);
    for (auto& r : rack)
        appendParts(out, {r.get()});
}

void SatelliteRocket::render()
{
    Satellite::render();
    // Hidden rockets and rockets with no skin are skipped, and the rack is drawn after the body.
    for (auto& r : rack)
        if (!r->bHidden && r->pSkin)
            r->render();
}
