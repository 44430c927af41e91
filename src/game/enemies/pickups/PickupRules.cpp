/*
 * Motion, spawn-draw, animation and replication helpers that the pick-ups and a few enemies call
 * from their own ticks and copies. Each kind picks one motion model: fall with bounce, sink, or
 * drift. Only the server part of bounce, sink and drift sets an item's dead flag. Spawn speeds
 * come from the role's replicated generator. The replication helpers check received values and
 * fail the packet instead of keeping bad data.
 */
#include "game/enemies/pickups/PickupRules.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/Packet.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/GameObject.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/MachineRole.h"

#include <cmath>

namespace pickups {

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float DRIFT_SPEED_MIN = 100.0f; // units per second
constexpr float DRIFT_SPEED_SPAN = 200.0f;
constexpr float SINK_SPEED_MIN = 50.0f;
constexpr float SINK_SPEED_SPAN = 50.0f;
// Half the floor's lift per unit of zoom plus one: 0.5 x 25.
constexpr float FLOOR_LIFT = 12.5f;

// Null when no role exists; the draws below then fall back to fixed values.
NetRandom* sharedRandom()
{
    NetRole* role = THEROLE;
    return role ? &role->netRandom : nullptr;
}

} // namespace

float floorHeight(GameControllerFace& gc)
{
    // With the view's bottom at -300 and a view scale of 3: -300 + 12.5 x 4 = -250.
    return gc.playfield.bottom + FLOOR_LIFT * (1.0f + gc.getViewScale());
}

void fall(GameObject& item, Vector3& velocity, const Vector3& acceleration, double dt)
{
    const float t = static_cast<float>(dt);
    // Velocity changes before the move, so the step uses the new speed: from vy 0 with
    // acceleration y -256 and dt 0.1, vy becomes -25.6 and the item moves down 2.56.
    velocity = velocity + acceleration * t;
    item.position = item.position + velocity * t;
    item.update();
}

bool bounce(GameObject& item, Vector3& velocity)
{
    ServerOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    if (block.bSkip || !gc || item.bDead)
        return false;
    bool bBounced = false;
    const PlayfieldRect& view = gc->playfield;
    // A wall turns the item only while it is outside and still moving outwards, so an item already
    // heading back is not flipped again on the next tick.
    if (item.position.x < view.left && velocity.x < 0.0f) {
        velocity.x = std::fabs(velocity.x);
        bBounced = true;
    } else if (item.position.x > view.right && velocity.x > 0.0f) {
        velocity.x = -std::fabs(velocity.x);
        bBounced = true;
    }
    if (item.position.y < floorHeight(*gc) && velocity.y < 0.0f) {
        velocity.y = std::fabs(velocity.y);
        // Both components are halved, not only y: (40, -120) below the floor becomes (20, 60),
        // which stays at or above MIN_BOUNCE_SPEED and returns true.
        velocity = velocity * 0.5f;
        bBounced = true;
        // (0, -80) becomes (0, 40), under the limit, so the item is marked dead and false means no
        // motion is sent for it.
        if (velocity.y < MIN_BOUNCE_SPEED) {
            item.bDead = true;
            return false;
        }
    }
    return bBounced;
}

void sink(GameObject& item, const Vector3& velocity, double dt)
{
    item.position = item.position + velocity * static_cast<float>(dt);
    item.update();
    if (ServerOnlyBlock block; block.bSkip || item.bDead)
        return;
    // Visibility is refreshed before it is read, so the item dies only when it is both below this
    // line and off screen.
    if (item.position.y < -static_cast<float>(LOGICAL_HEIGHT / 2)) {
        item.refreshVisibility();
        if (!item.bVisible)
            item.bDead = true;
    }
}

void drift(GameObject& item, const Vector3& velocity, double& lifetime, double dt)
{
    item.position = item.position + velocity * static_cast<float>(dt);
    item.update();
    ServerOnlyBlock block;
    if (block.bSkip || item.bDead)
        return;
    item.refreshVisibility();
    if (GameControllerFace* gc = currentGameController(); gc && !item.bVisible) {
        const PlayfieldRect& view = gc->playfield;
        const Vector3& p = item.position;
        // The tests include zero speed, so an item standing still beyond an edge also dies; one
        // moving back towards the view is kept.
        if ((p.x > view.right && velocity.x >= 0.0f) || (p.x < view.left && velocity.x <= 0.0f) ||
            (p.y > view.top && velocity.y >= 0.0f) || (p.y < view.bottom && velocity.y <= 0.0f))
            item.bDead = true;
    }
    // Lifetime counts down only on the server, after the early return, so a client's copy never
    // runs it out.
    lifetime -= dt;
    if (lifetime < 0.0)
        item.bDead = true;
}

Vector3 drawSpawnDrift()
{
    NetRandom* random = sharedRandom();
    if (!random)
        return {};
    const float angle = random->getF(TWO_PI);
    const float speed = random->getF(DRIFT_SPEED_SPAN) + DRIFT_SPEED_MIN;
    return {std::cos(angle) * speed, std::sin(angle) * speed, 0.0f};
}

Vector3 drawSinkVelocity()
{
    NetRandom* random = sharedRandom();
    // Without a role the draw is 0, which gives the minimum sink speed of 50 downwards.
    const float r = random ? random->getF(SINK_SPEED_SPAN) : 0.0f;
    return {0.0f, -(r + SINK_SPEED_MIN), 0.0f};
}

int frameCount(const Texture* sheet)
{
    return sheet ? static_cast<int>(sheet->skins.size()) : 0;
}

Skin* frameOf(const Texture* sheet, int index)
{
    if (index < 0 || index >= frameCount(sheet))
        return nullptr;
    return sheet->skins[static_cast<size_t>(index)];
}

void animateFrames(GameObject& item, const Texture* sheet, float& phase, double dt)
{
    phase += static_cast<float>(dt);
    // Restarting a non-finite phase at 0 also keeps the loop below from running forever.
    if (!std::isfinite(phase))
        phase = 0.0f;
    while (phase >= 1.0f)
        phase -= 1.0f;
    const int n = frameCount(sheet);
    if (n == 0)
        return;
    // With 4 frames and a phase of 0.8, int(3 x 0.8) = 2. The skin is set only when it differs
    // from the current one.
    Skin* skin = frameOf(sheet, static_cast<int>(static_cast<float>(n - 1) * phase));
    if (skin && skin != item.pSkin) {
        item.setQuad(skin);
        item.update();
    }
}

void replicateXY(Packet& packet, Vector3& v)
{
    // Working on copies leaves v untouched while writing, and on reading lets the values be
    // checked before v changes.
    float x = v.x;
    float y = v.y;
    packet.doFloat(x);
    packet.doFloat(y);
    if (packet.bWriting)
        return;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        packet.fail();
        return;
    }
    v = Vector3(x, y, 0.0f);
}

void acceptType(Packet& packet, int received, int& type, bool (*isType)(int))
{
    if (packet.bWriting || packet.bError)
        return;
    if (!isType(received)) {
        packet.fail();
        return;
    }
    type = received;
}

bool knownType(int type, bool (*isType)(int), const wchar_t* what, const wchar_t* shownAs)
{
    if (isType(type))
        return true;
    // On a client the copy is kept and only logged; on any other role the unknown type goes to
    // OVX_FAIL.
    if (onClient())
        OVX_LOG(L"A %s of type %d; shown %s.", what, type, shownAs);
    else
        OVX_FAIL(L"Unknown type.");
    return false;
}

} // namespace pickups
