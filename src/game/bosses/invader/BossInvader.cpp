/*
 * Implements a mothership piece that stays shielded while guards hold targets and opens up once
 * they are gone. setup and setGuards send messages whose local_ bodies run on every machine:
 * local_setup gives full health and one shape with damage factor 0, and local_setGuards stores
 * three references. Each tick, the server raises that factor to 1 once no guard remains, clients
 * tint by the factor, and the position follows the mover controller snapped to GRID. Attacks are
 * skipped while guarded, and a death on the server spawns a chunk, plus a satellite for the last
 * piece.
 */
#include "game/bosses/invader/BossInvader.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/enemies/safeboxes/Safebox.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/hostile/BulletBossInvaderChunk.h"
#include "game/player/hostile/BulletInvader.h"
#include "game/player/satellites/Satellite.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossInvader, Enemy, classIdOf(L"BossInvader"))

namespace {

constexpr float DOWN = 4.712389f; // 3 pi / 2
constexpr float BULLET_DROP = 20.0f; // units below the piece
constexpr float SHAPE_RADIUS = 18.0f;
constexpr uint32_t PLAIN_TINT = 0xFFFFFFFFu;
constexpr int UNLOCK_ALL_SATELLITES = 14;

// A null reference passes, so a message or copy may leave a guard slot empty. Any object that is
// set must be of the Enemy class or a subclass of it.
bool isGuardObject(const OvxBase* guard)
{
    return !guard || guard->getClass()->isKindOf(&Enemy::classRecord);
}

class BossInvaderCall : public RPC {
public:
    BossInvaderCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &BossInvader::classRecord; }
    BossInvader* piece() const { return static_cast<BossInvader*>(target); }
};

// skin (signed varint): a frame of "invaderBoss".
class BossInvaderSetupCall : public BossInvaderCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(skin);
    }
    // A skin outside 0..NUM_SKINS - 1 makes the message unacceptable, so local_setup never
    // receives it.
    bool isAcceptable() const override { return RPC::isAcceptable() && BossInvader::isSkin(skin); }
    void execute() override { piece()->local_setup(skin); }
    int skin = 0;
};
OVX_DEFINE_CLASS(BossInvaderSetupCall, RPC)

// Three object references, each null or an enemy.
class BossInvaderSetGuardsCall : public BossInvaderCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        for (OvxBase*& g : guards)
            p.doPointer2(g);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && isGuardObject(guards[0]) && isGuardObject(guards[1]) &&
               isGuardObject(guards[2]);
    }
    void execute() override
    {
        piece()->local_setGuards(static_cast<Enemy*>(guards[0]), static_cast<Enemy*>(guards[1]),
                                 static_cast<Enemy*>(guards[2]));
    }
    OvxBase* guards[BossInvader::NUM_GUARDS] = {};
};
OVX_DEFINE_CLASS(BossInvaderSetGuardsCall, RPC)

} // namespace

BossInvader::BossInvader()
{
    attackIntervalMin = 3.0;
    attackIntervalMax = 10.0;
    basePoints = 2500;
    dropChance[0] = 1.0f / 30.0f;
    dropCount[0] = 1;
    dropChance[1] = 0.1f;
    dropCount[1] = 1;
}

float BossInvader::snap(float v)
{
    // Rounds |v| to the nearest multiple of GRID, with ties going up, then puts the sign back. For
    // example, v = -13.6 gives (13.6 + 4.5) / 9 = 2.01, truncated to 2, so the result is -18; v =
    // 4.5 gives 9, and v = 4.4 gives 0.
    const float g = static_cast<float>(static_cast<int>((std::fabs(v) + GRID / 2.0f) / GRID)) * GRID;
    return v < 0.0f ? -g : g;
}

void BossInvader::setup(int skin)
{
    BossInvaderSetupCall m;
    m.skin = skin;
    m.call(this);
}

void BossInvader::local_setup(int skin)
{
    // local_init comes first, then the skin and full health. The picture for the skin is set
    // later, by netPostReplicate.
    Enemy::local_init();
    skinIndex = skin;
    setHealth(MAX_HEALTH, -1);
    // Every machine runs this: the shape starts out shielded everywhere.
    addShape(Vector3(), SHAPE_RADIUS)->damageFactor = 0.0f;
}

void BossInvader::setGuards(Enemy* first, Enemy* second, Enemy* third)
{
    BossInvaderSetGuardsCall m;
    m.guards[0] = first;
    m.guards[1] = second;
    m.guards[2] = third;
    m.call(this);
}

void BossInvader::local_setGuards(Enemy* first, Enemy* second, Enemy* third)
{
    guards[0].set(first);
    guards[1].set(second);
    guards[2].set(third);
}

bool BossInvader::isGuarded() const
{
    // A piece is guarded while any of the three slots still holds a target. It is exposed only
    // once all three are empty.
    for (const ObjectRef& g : guards)
        if (g.target)
            return true;
    return false;
}

CollisionShape* BossInvader::bodyShape() const
{
    // local_setup adds the only shape, so the first child of shapes is that shape.
    return static_cast<CollisionShape*>(static_cast<OvxBase*>(shapes.firstChild));
}

bool BossInvader::isLastOfGroup() const
{
    const EnemyGroup* g = getGroup();
    if (!g)
        return true;
    for (BasicLink* c = g->firstChild; c; c = c->next)
        if (c != this && !c->bDead)
            return false;
    return true;
}

void BossInvader::netPostReplicate()
{
    Enemy::netPostReplicate();
    if (Skin* image = pickups::frameOf(sheetOrNull(L"invaderBoss"), skinIndex))
        setQuad(image);
}

void BossInvader::tick(double time, double dt)
{
    MoverController* mc = getMoverController();
    if (mc)
        mc->tick(time, dt);
    CollisionShape* shape = bodyShape();
    // Only the server changes the factor. It goes from 0 to 1 at the first unguarded tick and is
    // never lowered here.
    if (ServerOnlyBlock block; !block.bSkip && shape && shape->damageFactor == 0.0f && !isGuarded())
        shape->setDamageFactor(1.0f);
    if (ClientOnlyBlock block; !block.bSkip)
        color = shape && shape->damageFactor == 1.0f ? EXPOSED_TINT : PLAIN_TINT;
    if (mc)
        position = Vector3(snap(mc->position.x), snap(mc->position.y), mc->position.z);
    update();
    Enemy::tick(time, dt);
}

void BossInvader::local_attack(const Vector3& at, int)
{
    // A guarded piece never shoots, whoever asks for the attack.
    if (isGuarded())
        return;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
    if (!layer)
        return;
    // The bullet is registered and launched, then post-replicated, post-spawned and added to the
    // bullet layer, in the same order as the chunk in local_onKilled.
    auto* bullet = new BulletInvader;
    THEROLE->registerObject(bullet, 0);
    bullet->launch(Vector3(at.x, at.y - BULLET_DROP, at.z), DOWN, BULLET_SPEED);
    bullet->netPostReplicateAll();
    bullet->netPostSpawnAll();
    layer->netAddChild(bullet);
    playNamedSoundAt(L"zapInvader", at, 0.0f, 0.0f);
}

void BossInvader::local_onKilled(GameObject* killer)
{
    // Enemy's handling runs first. The extra spawns happen only on the server, and the sound plays
    // only on clients.
    Enemy::local_onKilled(killer);
    GameControllerFace* gc = currentGameController();
    if (ServerOnlyBlock block; !block.bSkip && gc) {
        if (isLastOfGroup()) {
            // The top 16 bits of the private random step go to Safebox::satelliteType together
            // with the planet and an unlock flag.
            const uint32_t r = privateRandomStep() >> 16;
            Satellite::drop(Safebox::satelliteType(gc->planet, gc->unlockables[UNLOCK_ALL_SATELLITES], r),
                            position);
        }
        if (OvxBase* bullets = gc->getLayer(GameControllerFace::LAYER_BULLET)) {
            auto* chunk = new BulletBossInvaderChunk;
            THEROLE->registerObject(chunk, 0);
            chunk->launch(skinIndex, position, DOWN, CHUNK_SPEED);
            chunk->netPostReplicateAll();
            chunk->netPostSpawnAll();
            bullets->netAddChild(chunk);
        }
    }
    if (ClientOnlyBlock block; !block.bSkip)
        playNamedSoundAt(L"explosionInvader", position, 0.0f, 0.0f);
}

void BossInvader::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    OvxBase* g[NUM_GUARDS] = {guards[0].target, guards[1].target, guards[2].target};
    for (OvxBase*& guard : g)
        packet.doPointer2(guard);
    int skin = skinIndex;
    packet.doInt(skin);
    if (packet.bWriting || packet.bError)
        return;
    // A refused copy is logged and fails the packet, and the guards and skin keep their old
    // values.
    if (!isSkin(skin) || !isGuardObject(g[0]) || !isGuardObject(g[1]) || !isGuardObject(g[2])) {
        OVX_LOG(L"A mothership piece with skin %d or a guard that is no enemy: copy refused.", skin);
        packet.fail();
        return;
    }
    for (int i = 0; i < NUM_GUARDS; ++i)
        guards[i].set(g[i]);
    skinIndex = skin;
}
