#include "support/BotPlayer.h"

#include "engine/core/BasicLink.h"
#include "engine/core/Ovx.h"
#include "engine/net/NetRole.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/Enemy.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/PickupClasses.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int FIRE_BUTTON = 0;      // the default binding of each action
constexpr int SATELLITE_BUTTON = 1;
constexpr int MISSILE_BUTTON = 2;
constexpr float BELOW_ENEMY = 150.0f; // world units under the enemy it hunts
constexpr float SHOT_REACH = 90.0f;   // an enemy shot nearer than this is dodged
constexpr float DODGE_STEP = 110.0f;
constexpr uint32_t MISSILE_ODDS = 240; // one frame in this many clicks a missile
constexpr float KEEP_LOW = 30.0f;     // a careful bot's height over the field's lower edge
constexpr float CRASH_REACH = 110.0f;  // a careful bot veers from an enemy body nearer than this

struct Nearest {
    GameObject* object = nullptr;
    float distance2 = 0.0f;
};

float distance2(const Vector3& a, const Vector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Live, tangible enemies with health under `node`, through groups.
void nearestEnemy(OvxBase* node, const Vector3& from, Nearest& best)
{
    for (BasicLink* c = node ? node->firstChild : nullptr; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (o->bDead)
            continue;
        if (auto* e = dynamic_cast<Enemy*>(o); e && !e->bIntangible && e->health > 0) {
            const float d = distance2(e->centre, from);
            if (!best.object || d < best.distance2)
                best = {e, d};
        }
        nearestEnemy(o, from, best);
    }
}

// The nearest tangible enemy body under `node`, through groups, whatever
// its health (a falling shell crashes as hard as a chicken).
void nearestBody(OvxBase* node, const Vector3& from, Nearest& best)
{
    for (BasicLink* c = node ? node->firstChild : nullptr; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (o->bDead)
            continue;
        if (auto* e = dynamic_cast<Enemy*>(o); e && !e->bIntangible) {
            const float d = distance2(e->centre, from);
            if (!best.object || d < best.distance2)
                best = {e, d};
        }
        nearestBody(o, from, best);
    }
}

void nearestObject(OvxBase* layer, const Vector3& from, Nearest& best)
{
    for (BasicLink* c = layer ? layer->firstChild : nullptr; c; c = c->next)
        if (auto* g = dynamic_cast<GameObject*>(static_cast<OvxBase*>(c)); g && !g->bDead && !g->bIntangible) {
            const float d = distance2(g->centre, from);
            if (!best.object || d < best.distance2)
                best = {g, d};
        }
}

// The nearest key in `layer` inside the field's rectangle (on screen). A
// key is known by its class id: the enemies library lies above this one.
void nearestKey(OvxBase* layer, const PlayfieldRect& f, const Vector3& from, Nearest& best)
{
    for (BasicLink* c = layer ? layer->firstChild : nullptr; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (o->bDead || o->getClass()->id != PickupClasses::KEY)
            continue;
        auto* g = dynamic_cast<GameObject*>(o);
        if (!g)
            continue;
        const Vector3& at = g->centre;
        if (g->bIntangible || at.x < std::min(f.left, f.right) || at.x > std::max(f.left, f.right) ||
            at.y < std::min(f.top, f.bottom) || at.y > std::max(f.top, f.bottom))
            continue;
        const float d = distance2(at, from);
        if (!best.object || d < best.distance2)
            best = {g, d};
    }
}

} // namespace

BotPlayer::BotPlayer(uint32_t seed) : state(seed ? seed : 0x9E3779B9u)
{
    input.inputMode = OvxInput::INPUT_MOUSE;
}

uint32_t BotPlayer::next()
{
    // xorshift32: the bot's own numbers, never the game's generators.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

void BotPlayer::button(int index, bool bDown)
{
    if (held[index] == bDown)
        return;
    held[index] = bDown;
    if (bDown)
        input.onMouseButtonDown(index);
    else
        input.onMouseButtonUp(index);
}

PlayerInfo* BotPlayer::ownPlayer(NetRole& role)
{
    NetRole::Scope scope(&role);
    auto* root = dynamic_cast<MyRootObject*>(role.root);
    OvxBase* list = root ? root->getPlayerInfoList() : nullptr;
    for (BasicLink* c = list ? list->firstChild : nullptr; c; c = c->next)
        if (auto* p = dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c)); p && p->isLocalPlayer())
            return p;
    return nullptr;
}

void BotPlayer::play(NetRole& role, double dt)
{
    auto* root = dynamic_cast<MyRootObject*>(role.root);
    GameController* gc = root ? root->getController() : nullptr;
    PlayerInfo* me = ownPlayer(role);
    PlayerObject* ship = me ? me->getShip() : nullptr;
    if (gc && me) {
        const Vector3 from = ship && !ship->bDead ? ship->centre : me->localTarget;
        const PlayfieldRect& f = gc->playfield;
        Nearest best;
        if (bKeysFirst)
            nearestKey(gc->getLayer(GameControllerFace::LAYER_WORLD), f, from, best);
        if (!best.object)
            nearestObject(gc->getLayer(GameControllerFace::LAYER_WORLD), from, best);
        const bool bPickup = best.object != nullptr;
        if (!bPickup)
            nearestEnemy(gc->getLayer(GameControllerFace::LAYER_PLAY), from, best);
        if (best.object) {
            aim = best.object->centre;
            if (!bPickup)
                aim.y -= BELOW_ENEMY;
            // A careful bot keeps low, under its target, and lets pick-ups fall to it.
            if (bCareful)
                aim.y = std::min(f.top, f.bottom) + KEEP_LOW;
        }
        // Crude dodging: away, sideways, from the nearest shot closing in.
        Nearest shot;
        nearestObject(gc->getLayer(GameControllerFace::LAYER_BULLET), from, shot);
        if (shot.object && shot.distance2 < SHOT_REACH * SHOT_REACH)
            aim.x = from.x + (shot.object->centre.x <= from.x ? DODGE_STEP : -DODGE_STEP);
        // A careful bot veers sideways from the nearest enemy body closing
        // in, towards the middle when it is straight above.
        Nearest body;
        if (bCareful)
            nearestBody(gc->getLayer(GameControllerFace::LAYER_PLAY), from, body);
        if (body.object && body.distance2 < CRASH_REACH * CRASH_REACH) {
            const float dx = from.x - body.object->centre.x;
            const float side = std::abs(dx) > 8.0f ? dx : (from.x > (f.left + f.right) / 2.0f ? -1.0f : 1.0f);
            aim.x = from.x + (side > 0.0f ? DODGE_STEP : -DODGE_STEP);
            aim.y = from.y + (from.y >= body.object->centre.y ? DODGE_STEP : -DODGE_STEP) / 2.0f;
        }
        aim.x = std::clamp(aim.x, std::min(f.left, f.right), std::max(f.left, f.right));
        aim.y = std::clamp(aim.y, std::min(f.top, f.bottom), std::max(f.top, f.bottom));
        // The pointer the ship follows (mouse: no offset above it).
        const float k = gc->getViewScale();
        const float px = std::clamp(aim.x / k + LOGICAL_WIDTH / 2.0f, 0.0f, static_cast<float>(LOGICAL_WIDTH));
        const float py = std::clamp(aim.y / k + LOGICAL_HEIGHT / 2.0f, 0.0f, static_cast<float>(LOGICAL_HEIGHT));
        input.setPointerPosition(px, py, 0.0f);
    }
    // A ship out of lives waits for a new press of fire while a wave runs.
    const bool bWaiting = ship && ship->OvxBase::state == PlayerObject::OUT_OF_LIVES;
    button(FIRE_BUTTON, !bWaiting || ++waited % 16 < 8);
    button(SATELLITE_BUTTON, true);
    const bool bMissile = next() % MISSILE_ODDS == 0;
    if (bMissile && !held[MISSILE_BUTTON])
        ++missilesLaunched;
    button(MISSILE_BUTTON, bMissile);
    if (ovx)
        ovx->pOvxInput = &input;
    input.poll(dt);
}
