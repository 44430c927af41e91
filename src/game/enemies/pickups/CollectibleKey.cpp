/*
 * Runs a key on every machine. spawn sends the position alone, and its body, local_spawn, places
 * the key, draws a drift velocity and counts it. Each tick runs the base collection test, the
 * glow's wobble, a frame animation that cycles once a second, and the fall; after each bounce,
 * syncMotion sends the position and velocity. render draws the glow behind the key. collect adds a
 * profile key on the machine of a local taker who still has lives, gives the key bonus with this
 * machine's profile count, and plays the key sound on clients.
 */
#include "game/enemies/pickups/CollectibleKey.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/app/ProfileData.h"
#include "game/enemies/pickups/PickupCalls.h"
#include "game/flow/GameSettings.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/PickupClasses.h"
#include "game/objects/glow/CoronaGlow.h"
#include "game/player/PlayerInfo.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(CollectibleKey, Collectible, PickupClasses::KEY)

namespace {

constexpr double GLOW_WOBBLE_RATE = 4.0;
constexpr uint32_t GLOW_COLOUR = 0xffffffa0u;
constexpr float GLOW_SCALE = 0.4f;

// x, y (16-bit floats).
class CollectibleKeySpawnCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    CollectibleKeySpawnCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &CollectibleKey::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y); }
    void execute() override { static_cast<CollectibleKey*>(target)->local_spawn(Vector3(x, y, 0.0f)); }
    float x = 0.0f, y = 0.0f;
};
OVX_DEFINE_CLASS(CollectibleKeySpawnCall, RPC)

class CollectibleKeySyncCall : public PickupMotionSyncCall<CollectibleKey> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CollectibleKeySyncCall, RPC)

// The profile's keys on this machine (0 without a profile).
int profileKeys()
{
    // profile is a function pointer that may be unset; an unset pointer or a missing profile both
    // give 0.
    ProfileData* profile = GameSettings::profile ? GameSettings::profile() : nullptr;
    return profile ? profile->keys : 0;
}

} // namespace

CollectibleKey::CollectibleKey()
{
    basePoints = POINTS;
    sequence = sheetOrNull(L"key");
    animationPhase = privateRandomFraction();
    // The glow exists only if this skin is a Quad, which is why tick, render and appendTextures
    // each check glow for null.
    if (auto* source = dynamic_cast<Quad*>(skinOrNull(L"godcorona2:0"))) {
        glow = std::make_unique<CoronaGlow>(source, GLOW_WOBBLE_RATE, 0.0f);
        glow->color = GLOW_COLOUR;
        glow->setScaleUniform(GLOW_SCALE);
    }
}

CollectibleKey::~CollectibleKey() = default;

void CollectibleKey::tick(double time, double dt)
{
    Collectible::tick(time, dt);
    if (glow)
        glow->tick(time, dt);
    // animationPhase counts seconds and is wrapped into the range 0 to 1, so one cycle lasts a
    // second; a non-finite phase restarts at 0.
    animationPhase += static_cast<float>(dt);
    if (!std::isfinite(animationPhase))
        animationPhase = 0.0f;
    while (animationPhase >= 1.0f)
        animationPhase -= 1.0f;
    while (animationPhase < 0.0f)
        animationPhase += 1.0f;
    const int n = pickups::frameCount(sequence);
    if (n > 0)
        if (Skin* frame = pickups::frameOf(sequence, std::min(static_cast<int>(static_cast<float>(n) * animationPhase), n - 1));
            frame && frame != pSkin) {
            setQuad(frame);
            update();
        }
    if (pickups::bounce(*this, velocity))
        syncMotion(position, velocity);
    pickups::fall(*this, velocity, acceleration, dt);
}

void CollectibleKey::render()
{
    if (glow) {
        glow->position = position;
        glow->update();
        glow->render();
    }
    Collectible::render();
}

void CollectibleKey::netReplicate(Packet& packet)
{
    Collectible::netReplicate(packet);
    pickups::replicateXY(packet, velocity);
}

void CollectibleKey::collect(CollisionShape* shape)
{
    Collectible::collect(shape);
    if (PlayerInfo* player = collectorPlayer(shape)) {
        // Only the local player's own client, with lives left, raises the stored key count, so
        // each key taken adds one profile key on one machine.
        if (ClientOnlyBlock block; !block.bSkip && player->isLocalPlayer() && !player->bOutOfLives)
            if (ProfileData* profile = GameSettings::profile ? GameSettings::profile() : nullptr)
                ++profile->keys;
        // profileKeys reads this machine's profile, so the value given with the bonus can differ
        // from one machine to another.
        player->giveBonus(KEY_BONUS, profileKeys());
        if (ClientOnlyBlock block; !block.bSkip)
            if (Sound* sound = soundOrNull(L"keyCollect"))
                playSound(sound, 1.0f);
    }
    if (GameControllerFace* gc = currentGameController())
        ++gc->waveStats.keysCollected;
}

void CollectibleKey::creditPoints(PlayerInfo& player)
{
    // collect runs on every machine, so each credits the points itself.
    player.local_addPoints(basePoints, true);
}

void CollectibleKey::spawnPickup(const Vector3& at, int, OvxBase*)
{
    // The type is ignored, since there is one kind of key.
    spawn(at);
}

void CollectibleKey::spawn(const Vector3& at)
{
    CollectibleKeySpawnCall m;
    m.x = wireFloat(m, at.x);
    m.y = wireFloat(m, at.y);
    m.call(this);
}

void CollectibleKey::local_spawn(const Vector3& at)
{
    position = at;
    update();
    velocity = pickups::drawSpawnDrift();
    if (GameControllerFace* gc = currentGameController())
        ++gc->waveStats.keysSpawned;
}

void CollectibleKey::syncMotion(const Vector3& at, const Vector3& newVelocity)
{
    CollectibleKeySyncCall m;
    m.fill(at, newVelocity);
    m.call(this);
}

void CollectibleKey::local_syncMotion(const Vector3& at, const Vector3& newVelocity)
{
    position = at;
    update();
    velocity = newVelocity;
}

void CollectibleKey::appendTextures(std::vector<Texture*>& out)
{
    Collectible::appendTextures(out);
    appendSheets(out, {sequence});
    if (glow)
        glow->appendTextures(out);
}
