/*
 * Helpers that enemy shots call from their launch, tick and replication code. They place and aim a
 * shot, move it and hit the first ship on the server, and check received speeds. They also pick
 * and animate frames of a sprite sheet, with indices kept inside it.
 */
#include "game/player/hostile/HostileShot.h"

#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Skin.h"
#include "engine/net/NetRole.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/Texture.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/player/DamageSource.h"
#include "game/player/weapons/BulletRules.h"

#include <algorithm>
#include <cmath>

namespace hostile {

void replicateSpeed(Packet& packet, float& speed)
{
    float s = speed;
    packet.doFloat(s);
    if (packet.bWriting)
        return;
    // A non-finite speed fails the whole packet and leaves the old speed in place.
    if (!std::isfinite(s)) {
        packet.fail();
        return;
    }
    speed = s;
}

void launchStraight(DamageSource& shot, const Vector3& at, float heading, bool bTurn)
{
    shot.onLaunch(nullptr);
    shot.position = at;
    shot.update();
    shot.setHeading(heading);
    if (bTurn) {
        shot.rotation.z = shot.heading;
        shot.update();
    }
}

void flyStraight(DamageSource& shot, float speed, float radius, double dt)
{
    // Speed 200 and dt 0.05 move the shot 10 units along its heading vector.
    shot.position = shot.position + shot.headingVector * static_cast<float>(speed * dt);
    shot.update();
    if (onServer()) {
        hitFirstShip(shot, shot.position, radius);
        if (!shot.bHidden)
            bullets::removeOffScreen(shot);
    }
}

bool hitFirstShip(DamageSource& source, const Vector3& at, float radius)
{
    GameControllerFace* gc = currentGameController();
    if (!gc)
        return false;
    for (BasicLink* link = gc->playerShapes.firstChild; link; link = link->next) {
        CollisionShape* shape = bullets::candidateShape(link);
        if (shape && shape->collidesWithSphere(at, radius)) {
            source.hit(shape);
            return true;
        }
    }
    return false;
}

Texture* sheetNamed(const wchar_t* name)
{
    return findEffectSpriteSheet(name);
}

int skinCount(const Texture* sheet)
{
    return sheet ? static_cast<int>(sheet->skins.size()) : 0;
}

int32_t clampIntoSheet(const Texture* sheet, int32_t index, const wchar_t* what)
{
    const int32_t n = skinCount(sheet);
    // max keeps the range valid on an empty sheet, where n 0 gives [0, 0]. With 4 pictures, 7
    // becomes 3.
    const int32_t clamped = std::clamp(index, int32_t{0}, std::max(n - 1, int32_t{0}));
    if (clamped != index)
        OVX_LOG(L"%s %d is outside the sheet's %d pictures; %d is shown", what, index, n, clamped);
    return clamped;
}

float randomPhase()
{
    return static_cast<float>(effectRandomFraction());
}

void animateSheet(GameObject& object, const Texture* sheet, float& phase, double rate, double dt, bool backAndForth)
{
    const int n = skinCount(sheet);
    if (n == 0)
        return;
    double p = static_cast<float>(phase + rate * dt);
    if (!std::isfinite(p))
        p = 0.0;
    // Keeps only the fraction, so 1.3 becomes 0.3 and -0.2 becomes 0.8.
    p -= std::floor(p);
    if (p >= 1.0)
        p = 0.0;
    phase = static_cast<float>(p);
    // A tiny negative p leaves a double just below 1 that rounds to 1.0f, so the float is checked
    // again.
    if (phase >= 1.0f)
        phase = 0.0f;
    // Back and forth folds the cycle, so phases 0.25 and 0.75 both show 0.5 of the sheet.
    const double shown = backAndForth ? 2.0 * std::min<double>(phase, 1.0 - phase) : phase;
    // The min covers shown reaching 1: with 4 pictures and phase 0.5 back and forth, 4 × 1 gives
    // 4, which is shown as 3.
    const int index = std::min(static_cast<int>(n * shown), n - 1);
    Skin* skin = sheet->skins[static_cast<size_t>(index)];
    if (skin != object.pSkin) {
        object.setQuad(skin);
        object.update();
    }
}

} // namespace hostile
