/*
 * Holds the helpers shared by the feather-run waves. start runs Wave::start, draws a scroll angle,
 * doubles the playfield scale and drops a random weapon gift from above the current field.
 * driftSpeed maps the variant to a speed, and drawFeatherLook draws a feather's size and coin.
 * Slots turns one random offset across the drift into a start point on the border of the grown
 * field. Every draw goes through the role's NetRandom via shared(), so the order of calls decides
 * every value.
 */
#include "game/waves/feathers/FeatherRun.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/pickups/CollectibleGift.h"
#include "game/flow/GameController.h"
#include "game/flow/Wave.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/WeaponChoice.h"
#include "game/waves/WaveScript.h"

#include <algorithm>
#include <cmath>

namespace featherRun {

namespace {

constexpr float PI = 3.14159265f;
constexpr float GIFT_SPREAD = 0.9f;   // of the half width, either way
constexpr float GIFT_ABOVE = 50.0f;   // units above the top edge
constexpr float MARGIN = 128.0f;      // units at scale 1 around the field
constexpr float SPREAD_TURN = 2.0f;   // radians off the reverse drift
constexpr float SLOWEST = 150.0f;     // units a second
constexpr float SPEED_RANGE = 100.0f; // units a second over the run
constexpr int RUN_LENGTH = 8;

NetRandom& shared()
{
    NetRole* role = THEROLE;
    // The check fails the call if there is no role; otherwise the role's random source is
    // returned.
    OVX_CHECK(role, L"A wave draws without a network role.");
    return role->netRandom;
}

bool inside(const FloatRect& r, const Vector3& p)
{
    // y0 is the top and y1 the bottom here, as the field {-w, h, w, -h} shows. The left and top
    // edges count as inside; the right and bottom edges do not.
    return r.x0 <= p.x && p.x < r.x1 && r.y1 < p.y && p.y <= r.y0;
}

} // namespace

void start(Wave& wave)
{
    // The qualified call runs the base start directly. The wave's own start calls this function,
    // so a virtual call would come straight back here.
    wave.Wave::start();
    NetRandom& random = shared();
    wave.scrollAngle = random.getF(2.0f * PI);
    wave.playfieldScale = VIEW_SCALE;

    auto* gc = dynamic_cast<GameController*>(currentGameController());
    OVX_CHECK(gc, L"A wave starts without a game controller.");
    const PlayfieldRect now = gc->getPlayfieldBounds();
    // getPlayfieldBounds is read before the new scale reaches the controller. The gift's x lies in
    // [-0.9, 0.9) of the current right edge.
    const float x = random.getF(2.0f * GIFT_SPREAD * now.right) - GIFT_SPREAD * now.right;
    const int type = pickRandomWeaponType(true);
    auto* gift = new CollectibleGift;
    // The gift is registered, spawned, replicated and then added to the world layer, in that
    // order.
    THEROLE->registerObject(gift, 0);
    gift->spawn(type, Vector3(x, now.top + GIFT_ABOVE, 0.0f));
    gift->netPostReplicateAll();
    gift->netPostSpawnAll();
    OvxBase* pickups = gc->getLayer(GameControllerFace::LAYER_WORLD);
    OVX_CHECK(pickups, L"A wave places a gift without a pick-up layer.");
    pickups->netAddChild(gift);
}

float driftSpeed(int variant)
{
    // t is the variant over 8, clamped to [0, 1]. Variant 4 gives 150 + 100 × 0.5 = 200, and
    // variant 8 or above gives 250.
    const float t = std::clamp(static_cast<float>(variant) / RUN_LENGTH, 0.0f, 1.0f);
    return SLOWEST + SPEED_RANGE * t;
}

FeatherLook drawFeatherLook()
{
    NetRandom& random = shared();
    const float q = random.getF(1.0f);
    // An ease-out of q skews sizes toward 1. q = 0.5 gives 0.25 + 0.75 × 0.75 = 0.8125, and q near
    // 1 approaches 1.
    const float size = 0.25f + 0.75f * (1.0f - (1.0f - q) * (1.0f - q));
    int coin = 0;
    // Only a draw of 0 out of 3 gives a coin. Its type follows the size: 1 below 0.5, 2 below
    // 0.75, 3 otherwise. Size 0.8125 gets type 3.
    if (random.getI(3) == 0)
        coin = size < 0.5f ? 1 : size < 0.75f ? 2 : 3;
    return {size, coin};
}

Slots::Slots(const WaveScript& s, float scrollAngle, float waveScale)
    : drift(scrollAngle + PI)
{
    const float w = s.halfWidth(), h = s.halfHeight();
    const float m = MARGIN * waveScale;
    field = {-w, h, w, -h};
    // The margin scales with the wave: at scale 2 it is 256 units on each side.
    grown = {-w - m, h + m, w + m, -h - m};
    // The spread is the distance from the centre to the field's edge along the scroll direction
    // turned by 2 radians, since drift + pi is the scroll angle again.
    const Vector3 edge = intersectRayWithRect(0.0f, 0.0f, 0.0f, drift + PI + SPREAD_TURN, field);
    spread = std::hypot(edge.x, edge.y);
}

Vector3 Slots::startOf(float o) const
{
    const Vector3 p(o * std::cos(drift + PI / 2.0f), o * std::sin(drift + PI / 2.0f), 0.0f);
    // A point inside the grown rectangle is pushed back against the drift to that rectangle's
    // border, so every item enters from off screen. A point already outside is kept as it is.
    return inside(grown, p) ? intersectRayWithRect(p.x, p.y, 0.0f, drift + PI, grown) : p;
}

Vector3 Slots::next()
{
    const float o = shared().getF(2.0f * spread) - spread;
    return startOf(o);
}

} // namespace featherRun
