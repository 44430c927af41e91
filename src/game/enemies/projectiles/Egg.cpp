/*
 * A straight-flying enemy projectile. The server's launch sends EggLaunchCall so every machine
 * runs local_launch with the same rounded position, angle, speed and look. After that, each role
 * moves the egg itself in tick. Only the server marks it dead, either off screen or at its own
 * floor, where it first sends EggCrackCall so the clients show the splat, and then runs the ship
 * test. netReplicate adds the velocity to the replicated state.
 */
#include "game/enemies/projectiles/Egg.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EggBreak.h"
#include "game/player/hostile/HostileShot.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Egg, DamageSource, classIdOf(L"Egg"))

namespace {

constexpr float BREAK_DEPTH = 16.0f; // the floor lies up to this much lower

// x, y, angle, speed (16-bit floats), the two look flags (bits).
class EggLaunchCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    EggLaunchCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Egg::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(angle);
        p.doFloat(speed);
        p.doBool(bFirst);
        p.doBool(bSecond);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(angle) &&
               std::isfinite(speed);
    }
    void execute() override
    {
        static_cast<Egg*>(target)->local_launch(Vector3(x, y, 0.0f), angle, speed, bFirst, bSecond);
    }
    float x = 0.0f, y = 0.0f, angle = 0.0f, speed = 0.0f;
    bool bFirst = false;
    bool bSecond = false;
};
OVX_DEFINE_CLASS(EggLaunchCall, RPC)

// Runs on the clients only.
class EggCrackCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    EggCrackCall() : RPC(false, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Egg::classRecord; }
    void execute() override { static_cast<Egg*>(target)->local_crack(); }
};
OVX_DEFINE_CLASS(EggCrackCall, RPC)

} // namespace

Egg::Egg()
{
    damageKind = 0;
    damage = 1;
    bDiesOnHit = true;
    bCountsAsShot = true;
    // Each machine draws its own offset, but only the server tests the floor, so the server's draw
    // decides where the egg breaks; a fraction of 0.25 gives 0.25 x 16 - 16 = -12.
    breakOffset = privateRandomFraction() * BREAK_DEPTH - BREAK_DEPTH;
    sheet = sheetOrNull(L"egg");
    // Frame 0 is shown until a launch picks the look; a missing sheet leaves the quad unset.
    if (Skin* first = pickups::frameOf(sheet, 0))
        setQuad(first);
}

void Egg::launch(const Vector3& at, float angle, float speed, bool bFirst, bool bSecond)
{
    EggLaunchCall m;
    m.x = wireFloat(m, at.x);
    m.y = wireFloat(m, at.y);
    m.angle = wireFloat(m, angle);
    m.speed = wireFloat(m, speed);
    m.bFirst = bFirst;
    m.bSecond = bSecond;
    m.call(this);
}

void Egg::local_launch(const Vector3& at, float angle, float speed, bool bFirst, bool bSecond)
{
    onLaunch(nullptr);
    setHeading(angle);
    position = at;
    update();
    // Angle 0 and speed 200 give a velocity of (200, 0).
    velocity = Vector3(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f);
    rotation.z = angle;
    update();
    // bFirst picks 0 or 1 and bSecond adds 2, so bFirst false with bSecond true shows frame 3; an
    // index past the sheet keeps the current skin.
    if (Skin* frame = pickups::frameOf(sheet, (bFirst ? 0 : 1) + (bSecond ? 2 : 0)); frame && frame != pSkin)
        setQuad(frame);
}

float Egg::floorHeight() const
{
    GameControllerFace* gc = currentGameController();
    // Without a controller the floor lies far below any position, so the egg never cracks.
    return gc ? pickups::floorHeight(*gc) + breakOffset : -1.0e30f;
}

void Egg::tick(double time, double dt)
{
    position = position + velocity * static_cast<float>(dt);
    update();
    if (ServerOnlyBlock block; !block.bSkip && !bDead) {
        // A hidden egg skips the off-screen rule but still cracks and still runs the ship test.
        if (!bHidden) {
            refreshVisibility();
            if (!bVisible)
                bDead = true;
        }
        // crack() sends the splat to the clients before the egg is marked dead here.
        if (position.y < floorHeight()) {
            crack();
            bDead = true;
        }
        OVX_ASSERT_TEXT(THEROLE->isServer, L"THEROLE->isServer()");
        hostile::hitFirstShip(*this, position, 0.0f);
    }
    // The base tick runs on every role, after the move.
    DamageSource::tick(time, dt);
}

void Egg::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    // A non-finite received velocity fails the packet and leaves the old velocity in place.
    pickups::replicateXY(packet, velocity);
}

void Egg::crack()
{
    EggCrackCall m;
    m.call(this);
}

void Egg::local_crack()
{
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr;
    // The splat needs both the back layer and the eggBreak sheet; the sound plays either way.
    if (layer && sheetOrNull(L"eggBreak"))
        layer->addChild(new EggBreak(position));
    playNamedSoundAt(L"eggBreakSound", position, -0.25f, 0.0f);
}
