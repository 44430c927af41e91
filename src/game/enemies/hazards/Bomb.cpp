/*
 * Builds, ticks, replicates and blows up a networked bomb enemy. construct sends one RPC, and
 * every machine runs local_construct from it to set health, a random tilt and one collision
 * circle. Each tick follows the mover controller if there is one, throws fuse sparks on clients,
 * then runs Enemy's tick. netReplicate adds the blast radius after Enemy's fields. On death the
 * server alone spawns a replicated Shockwave for the killer's player owner, while clients add a
 * ring and a sound.
 */
#include "game/enemies/hazards/Bomb.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Quad.h"
#include "game/enemies/hazards/Shockwave.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/ExpandingRing.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Bomb, Enemy, classIdOf(L"Bomb"))

namespace {

// Bounds the random tilt in local_construct to plus or minus this many radians.
constexpr float QUARTER_PI = 0.78539819f;
constexpr float TWO_PI = 6.2831855f;
constexpr float SHAPE_RADIUS = 20.0f;
// Converted with local2world when used, so the sparks follow the bomb's position and tilt.
const Vector3 FUSE_TIP{20.0f, 5.0f, 0.0f}; // local units
constexpr uint32_t RING_COLOUR = 0xFFFF8000u;
constexpr uint32_t SPARK_COLOUR = 0xFFFFFFFFu;

// The blast radius (16-bit float).
class BombConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    BombConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Bomb::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(radius);
    }
    // A radius that is not finite makes the call unacceptable, so local_construct never runs with
    // it.
    bool isAcceptable() const override { return RPC::isAcceptable() && std::isfinite(radius); }
    void execute() override { static_cast<Bomb*>(target)->local_construct(radius); }
    float radius = 0.0f;
};
OVX_DEFINE_CLASS(BombConstructCall, RPC)

} // namespace

Bomb::Bomb()
{
    basePoints = 10;
    if (Skin* sprite = skinOrNull(L"bomb:0"))
        setQuad(sprite);
}

void Bomb::construct(float radius)
{
    BombConstructCall m;
    m.radius = wireFloat(m, radius);
    m.call(this);
}

void Bomb::local_construct(float radius)
{
    // Enemy's init runs first; the health, tilt and shape set after it are not overwritten by it.
    Enemy::local_init();
    blastRadius = radius;
    setHealth(HEALTH, -1);
    // A look of each machine's own.
    rotation.z = (privateRandomFraction() * 2.0f - 1.0f) * QUARTER_PI;
    update();
    addShape(Vector3(), SHAPE_RADIUS);
}

void Bomb::tick(double time, double dt)
{
    // Without a mover controller the bomb keeps its position.
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        position = mc->position;
        update();
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        // The timer is reset to zero rather than reduced, so any overshoot is dropped. With dt
        // 0.016 it reaches 0.064 on the fourth frame, which gives one spark every four frames.
        fuseTimer += dt;
        if (fuseTimer >= fuseInterval) {
            fuseTimer = 0.0;
            GameControllerFace* gc = currentGameController();
            // No spark is made when there is no game controller, no particle layer or no glint
            // skin.
            if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_PARTICLE) : nullptr;
                layer && skinOrNull(L"glint:0")) {
                auto* sparks = new ParticleGroup;
                sparks->createGlints(1, local2world(FUSE_TIP), 5.0f, 20.0f, 0.0f, TWO_PI, SPARK_COLOUR, 2.0);
                layer->addChild(sparks);
            }
        }
    }
    Enemy::tick(time, dt);
}

void Bomb::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    // Read or written through a local copy, so blastRadius changes only after a read passes the
    // check below.
    float radius = blastRadius;
    packet.doFloat(radius);
    if (packet.bWriting || packet.bError)
        return;
    if (!std::isfinite(radius)) {
        packet.fail();
        return;
    }
    blastRadius = radius;
}

void Bomb::local_onKilled(GameObject* killer)
{
    Enemy::local_onKilled(killer);
    GameControllerFace* gc = currentGameController();
    if (ServerOnlyBlock block; !block.bSkip) {
        // No killer, or a killer with no player owner, means no shockwave, because the wave needs
        // an owner.
        OvxBase* owner = killer ? killer->getPlayerOwnerObject() : nullptr;
        // The first layer to tick, not the player shots': its hits (and the
        // kills and drops they make) then come before the enemies' and the
        // pick-ups' turns on the server, as on the clients, which take them
        // before their own turns. It draws nothing, so its place in the
        // drawing order does not matter.
        OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr;
        if (owner && layer) {
            auto* wave = new Shockwave;
            THEROLE->registerObject(wave, 0);
            // Registration, construct and both netPost calls all come before netAddChild, which
            // attaches the wave to the layer.
            wave->construct(owner, position, blastRadius, BLAST_START_DAMAGE, BLAST_END_DAMAGE, BLAST_FLAGS,
                            BLAST_RATE);
            wave->netPostReplicateAll();
            wave->netPostSpawnAll();
            layer->netAddChild(wave);
        }
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        // The skin must be a Quad for the ring; the ring grows out to the blast radius.
        if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr)
            if (auto* ring = dynamic_cast<Quad*>(skinOrNull(L"ringC:0")))
                layer->addChild(new ExpandingRing(ring, position, RING_COLOUR, blastRadius, 0.5, 1.0));
        playNamedSoundAt(L"explosionMissile", position, 0.0f, 0.25f);
    }
}
