/*
 * Implements the yolk structure. A construction call sends the ship reference and scale, and
 * local_construct sets full health and a Lissajous sway aimed at the ship. Each tick moves it,
 * squashes its scale by the hit wobble and, on clients, lays the back, egg-white and front parts
 * in the ship's world matrix and tints the yolk. Its death empties the bullet layer on every
 * machine. On the server it then marks the ship dead and drops satellites only when no chip is
 * left, and on clients it plays the explosion.
 */
#include "game/bosses/motherhen/BossMotherHen4Structure.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/GridSkin.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Quad.h"
#include "game/bosses/BossSupport.h"
#include "game/bosses/motherhen/BossMotherHen4A.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/objects/effects/SparkParticle.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/player/hostile/BulletBolt4Red.h"
#include "game/player/satellites/Satellite.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossMotherHen4Structure, Enemy, classIdOf(L"BossMotherHen4Structure"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr int UNLOCK_ALL_SATELLITES = 14;
constexpr float CIRCLE_RADIUS = 70.0f;
constexpr float SWAY_RADIUS = 60.0f;
constexpr float SWAY_RATE = 0.05f; // loops a second
constexpr float JOLT_AMPLITUDE = 0.12f;
constexpr float JOLT_SECONDS = 2.5f;
constexpr float GRID_AMPLITUDE = 4.0f;
constexpr double GRID_SPEED = 8.0;

// Refuses NaN, infinite, zero and negative scales.
bool isScale(float s)
{
    return std::isfinite(s) && s > 0.0f;
}

// Refuses null and any object that is not a mother-hen ship or a subclass of it.
bool isShip(const OvxBase* ship)
{
    return ship && ship->getClass()->isKindOf(&BossMotherHen4A::classRecord);
}

// ship (reference), scale (16-bit float).
class MotherHenStructureConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    MotherHenStructureConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &BossMotherHen4Structure::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(ship);
        p.doFloat(scale);
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && isShip(ship) && isScale(scale); }
    void execute() override
    {
        // The cast holds because isAcceptable checked isShip.
        static_cast<BossMotherHen4Structure*>(target)->local_construct(static_cast<BossMotherHen4A*>(ship), scale);
    }
    OvxBase* ship = nullptr;
    float scale = 1.0f;
};
OVX_DEFINE_CLASS(MotherHenStructureConstructCall, RPC)

GridSkin* eggWhiteGrid()
{
    auto* white = dynamic_cast<Quad*>(skinOrNull(L"bossMotherHen4EggWhite:0"));
    // Returns a new grid each call; the constructor marks it owned by its part.
    return white ? new GridSkin(white, 8, 8) : nullptr;
}

} // namespace

BossMotherHen4Structure::BossMotherHen4Structure()
{
    // The first attack comes after 7 s, then one every second (the minimum and maximum intervals
    // are equal).
    firstAttackDelay = 7.0;
    attackIntervalMin = 1.0;
    attackIntervalMax = 1.0;
    basePoints = BASE_POINTS;
    // Drop slot 0 is given chance 1 and count 1.
    dropChance[0] = 1.0f;
    dropCount[0] = 1;
    if (Skin* back = skinOrNull(L"bossMotherHen4StructureBack:0"))
        backPart.setQuad(back);
    if (Skin* front = skinOrNull(L"bossMotherHen4StructureFront:0"))
        frontPart.setQuad(front);
    if (GridSkin* grid = eggWhiteGrid()) {
        eggWhitePart.pSkin = grid;
        eggWhitePart.bOwnsSkin = true;
    }
    if (Skin* yolk = skinOrNull(L"bossMotherHen4Yolk:0"))
        setQuad(yolk);
}

BossMotherHen4Structure::~BossMotherHen4Structure() = default;

BossMotherHen4A* BossMotherHen4Structure::getShip() const
{
    // Null when no ship is set. Replication reads accept null, and otherwise only a ship that
    // passed isShip.
    return static_cast<BossMotherHen4A*>(ship.target);
}

float BossMotherHen4Structure::squashFor(float p)
{
    // Example: p = 1 gives 1 + 0.1 × sin(32), about 1.055; p = 0 gives 1.
    return 1.0f + 0.1f * p * std::sin(32.0f * p);
}

uint32_t BossMotherHen4Structure::yolkColour(int health)
{
    const auto c = static_cast<uint32_t>(
        std::clamp(static_cast<int>(255.0f * static_cast<float>(health) / static_cast<float>(MAX_HEALTH)), 0, 255));
    return 0xFFFF0000u | (c << 8) | c;
}

bool BossMotherHen4Structure::onlyStructureLeft(const OvxBase& shipObject, const OvxBase& structure)
{
    // A chip shot earlier in this frame is flagged dead but still listed.
    for (const BasicLink* c = shipObject.firstChild; c; c = c->next)
        if (c != &structure && !c->bDead)
            return false;
    return true;
}

// bAllTypes picks 0 to 3 evenly. Otherwise planet 0 or below gives 0 and planet 1 gives 1. Planet
// 2 draws from 0 to 2, and planet 3 or higher draws from 0 to 3.
int BossMotherHen4Structure::satelliteType(int planet, bool bAllTypes)
{
    if (bAllTypes)
        return static_cast<int>((privateRandomStep() >> 16) % 4u);
    if (planet <= 0)
        return 0;
    if (planet == 1)
        return 1;
    const auto kinds = static_cast<uint32_t>(std::min(4, planet + 1));
    return static_cast<int>((privateRandomStep() >> 16) % kinds);
}

void BossMotherHen4Structure::construct(BossMotherHen4A* newShip, float newScale)
{
    OVX_CHECK(isShip(newShip) && isScale(newScale), L"No ship to carry the structure.");
    MotherHenStructureConstructCall m;
    m.ship = newShip;
    m.scale = Packet::quantizeFloat(newScale);
    m.call(this);
}

void BossMotherHen4Structure::local_construct(BossMotherHen4A* newShip, float newScale)
{
    Enemy::local_init();
    // The reference is set before the sway is aimed at the ship.
    ship.set(newShip);
    baseScale = newScale;
    setHealth(MAX_HEALTH, -1);
    if (MoverController* mc = getMoverController()) {
        mc->setLoop(1);
        mc->setRotationMode(0);
        auto* sway = new MoverLissajous;
        THEROLE->registerObject(sway, 0);
        // A rate of 0.05 loops per second makes one circle of radius 60 every 20 seconds.
        sway->setup(SWAY_RADIUS, SWAY_RATE, 0.0f, 0.0f);
        sway->netPostReplicateAll();
        sway->netPostSpawnAll();
        // The sway is centred on the ship, so the yolk circles inside it.
        sway->setTarget(newShip);
        mc->queueMover(sway);
    }
    addShape(Vector3(), CIRCLE_RADIUS);
}

void BossMotherHen4Structure::tick(double time, double dt)
{
    MoverController* mc = getMoverController();
    if (mc)
        mc->tick(time, dt);
    // A hit sets the wobble to 1 and it eases to 0, so the squash settles back to 1.
    wobble.tick(time, dt);
    const float g = squashFor(wobble.value);
    if (mc) {
        position = mc->position;
        rotation = Vector3(0.0f, 0.0f, mc->heading);
    }
    // x is multiplied by g and y divided by it, keeping the area: g 1.055 at base scale 2 gives
    // (2.11, 1.896).
    scale = Vector3(baseScale * g, baseScale / g, 1.0f);
    update();
    if (ClientOnlyBlock block; !block.bSkip) {
        if (auto* grid = dynamic_cast<GridSkin*>(eggWhitePart.pSkin))
            grid->wobble(time * GRID_SPEED, GRID_AMPLITUDE, 4.0f * PI, 2.0f * PI);
        // The framework and the egg white are drawn in the ship's frame.
        if (BossMotherHen4A* s = getShip())
            for (Renderable* part : {&backPart, &eggWhitePart, &frontPart}) {
                // These parts follow the ship's frame rather than the yolk's sway and squash.
                part->setPostMatrix(s->worldMatrix);
                part->update();
            }
        color = yolkColour(health);
    }
    Enemy::tick(time, dt);
}

void BossMotherHen4Structure::appendTextures(std::vector<Texture*>& out)
{
    Enemy::appendTextures(out);
    appendParts(out, {&backPart, &eggWhitePart, &frontPart});
}

void BossMotherHen4Structure::render()
{
    // The back part is drawn before the yolk, and the egg white and front after it, so the yolk
    // looks as if it sits inside the framework.
    if (!bHidden && backPart.pSkin)
        backPart.render();
    Enemy::render();
    if (!bHidden) {
        if (eggWhitePart.pSkin)
            eggWhitePart.render();
        if (frontPart.pSkin)
            frontPart.render();
    }
}

void BossMotherHen4Structure::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    // Works on copies, so a packet read with bad values leaves the fields unchanged. A null ship
    // is accepted.
    OvxBase* s = ship.target;
    float k = baseScale;
    packet.doPointer2(s);
    packet.doFloat(k);
    if (packet.bWriting || packet.bError)
        return;
    if ((s && !isShip(s)) || !isScale(k)) {
        packet.fail();
        return;
    }
    ship.set(s);
    baseScale = k;
}

void BossMotherHen4Structure::local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    Enemy::local_onHit(source, hitPosition, bKilled);
    // Every hit starts the wobble again from full.
    wobble.setValue(1.0f);
    wobble.setTarget(0.0f);
    if (ClientOnlyBlock block; !block.bSkip)
        playNamedSoundAt(L"bubbleGlop", hitPosition, -0.25f, 0.0f);
}

void BossMotherHen4Structure::local_attack(const Vector3& at, int)
{
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
    // The offsets are multiplied by scale.x, squash included: at base scale 2 and no squash the
    // bolts start 100 units left, up and down of `at`.
    static const Vector3 OFFSETS[3] = {{-50.0f, 0.0f, 0.0f}, {0.0f, 50.0f, 0.0f}, {0.0f, -50.0f, 0.0f}};
    for (const Vector3& offset : OFFSETS) {
        // Without a bullet layer no bolt is made, but the sound still plays.
        if (!layer)
            break;
        auto* bolt = new BulletBolt4Red;
        THEROLE->registerObject(bolt, 0);
        // An angle of π sends each bolt to the left.
        bolt->launch(at + offset * scale.x, PI, BOLT_SPEED);
        bolt->netPostReplicateAll();
        bolt->netPostSpawnAll();
        layer->netAddChild(bolt);
    }
    playNamedSoundAt(L"zap4", at, 0.0f, 0.0f);
}

void BossMotherHen4Structure::local_onKilled(GameObject* killer)
{
    Enemy::local_onKilled(killer);
    // The death runs on every machine: each empties its own bullet layer.
    GameControllerFace* gc = bosses::emptyBulletLayer();
    if (ServerOnlyBlock block; !block.bSkip)
        if (BossMotherHen4A* s = getShip()) {
            // Worked out from the ship's child list before the ship is marked dead.
            const bool bCleared = onlyStructureLeft(*s, *this);
            s->bDead = true;
            // Three drops, only when no live chip is left and a controller exists.
            for (int i = 0; bCleared && gc && i < NUM_SATELLITES; ++i)
                Satellite::drop(satelliteType(gc->planet, gc->unlockables[UNLOCK_ALL_SATELLITES]), position);
        }
    explode();
}

void BossMotherHen4Structure::explode()
{
    ClientOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    if (block.bSkip || !gc)
        return;
    OvxBase* effects = gc->getLayer(GameControllerFace::LAYER_EFFECT);
    // Ten sparks, only at high detail.
    if (effects && effectHighDetail())
        for (int i = 0; i < 10; ++i)
            effects->addChild(new SparkParticle(position, 1.0f, 0xFFFF8080u, 0x00FFFF80u, 0xFFFFFF00u, 0xFF800000u,
                                                1.0, 0.0, privateRandomFraction() * TWO_PI,
                                                200.0f + 300.0f * privateRandomFraction()));
    // The debris burst is fatal without its sheet.
    if (effects && sheetOrNull(L"debrisEggshell"))
        effects->addChild(createDebris(new ParticleGroup, 5, 30, position, 0.0f, TWO_PI, 100.0f, 400.0f, 0.5f, 1.5f,
                                       true, 1.0, 0.0));
    if (auto* ring = dynamic_cast<Quad*>(skinOrNull(L"ringC:0")); ring && effects) {
        static constexpr float RADII[3] = {1000.0f, 750.0f, 500.0f};
        for (float radius : RADII) {
            // Three rings with radii of 1000, 750 and 500 times the scale, each given a random
            // turn.
            auto* r = new ExpandingRing(ring, position, 0xFFFFFFFFu, radius * scale.x, 0.5, 1.0);
            r->rotation.z = privateRandomFraction() * TWO_PI;
            effects->addChild(r);
        }
    }
    if (Skin* flare = skinOrNull(L"flareBig:0"); flare && effects) {
        // A red flash at 16 times the scale and a yellow one at 12 times.
        effects->addChild(new FlashSprite(flare, position, 0xFFFF0000u, 16.0f * scale.x, 2.0));
        effects->addChild(new FlashSprite(flare, position, 0xFFFFFF00u, 12.0f * scale.x, 2.0));
    }
    playNamedSoundAt(L"explosionBoss", position, 0.0f, 0.0f);
    // This machine's own jolt: the death runs on every machine already.
    gc->shakeBackground(JOLT_AMPLITUDE, JOLT_SECONDS);
}
