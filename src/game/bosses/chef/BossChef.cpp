/*
 * Runs the chef boss's body on every machine, with server and client blocks deciding who makes
 * pickups and who draws or plays sound. The constructor sets the score, the damage flags, the drop
 * slot and the body and apron quads. local_init adds the two hit circles and, on clients, starts
 * the engine hum, which tick keeps panned and slideEngine retunes. tick lets the group move first,
 * then copies its world matrix to the body and apron and steps the apron's one-second loop. wander
 * spends four shared random draws on every machine before it builds a Bezier leg, and the stage
 * change and the death split their work between server drops and client effects.
 */
#include "game/bosses/chef/BossChef.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Quad.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundChannel.h"
#include "engine/present/Texture.h"
#include "game/bosses/BossSupport.h"
#include "game/enemies/pickups/CollectibleFood.h"
#include "game/enemies/pickups/CollectibleGift.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/WeaponChoice.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/objects/movers/MoverBezier.h"

#include <algorithm>
#include <cmath>

// Only its fighting kind is ever made: the body alone has no arms or cycle.
OVX_CLASS_RECORD_(BossChef, EnemyGroupDamageStage, classIdOf(L"BossChef"), hashedClassName(classIdOf(L"BossChef")),
                  nullptr, OVX_LOCAL_)

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr float DOWN = 4.712389f; // 3 pi / 2
constexpr float WANDER_TANGENT = 100.0f; // units, upwards at both ends
constexpr double ENGINE_SLIDE = 1.0;     // seconds
constexpr float JOLT_AMPLITUDE = 0.12f;
constexpr float JOLT_SECONDS = 2.5f;
constexpr uint32_t DEBUG_BODY_ALPHA = 0x40FFFFFFu;

struct Circle {
    float x, y, radius;
};
// Hit circles in the chef's own units: radius 70 centred 60 below its origin, and radius 35
// centred 55 above it.
constexpr Circle CIRCLES[2] = {{0.0f, -60.0f, 70.0f}, {0.0f, 55.0f, 35.0f}};

} // namespace

BossChef::BossChef()
{
    bCounts = true;
    bDieWhenEmpty = false;
    bEssential = true;
    classprop_numDamageStages = NUM_STAGES;
    basePoints = 500000;
    damageWeakFlags = 0x80;
    damageResistFlags = 0x10;
    dropChance[1] = 1.0f;
    dropCount[1] = 1;
    if (Skin* s = skinOrNull(L"ironchefBody:0"))
        body.setQuad(s);
    apronSprite = sheetOrNull(L"ironchefApron");
    // The apron starts on frame 0 of its sheet when the sheet has one; otherwise it has no quad
    // until tick finds frames.
    if (Skin* first = pickups::frameOf(apronSprite, 0))
        apron.setQuad(first);
    apron.position = Vector3(0.0f, 2.0f, 0.0f);
}

BossChef::~BossChef() = default;

void BossChef::local_init()
{
    Enemy::local_init();
    // The shapes are added after the base init and on every machine, so the server has them too;
    // only the hum is client only.
    for (const Circle& c : CIRCLES)
        addShape(Vector3(c.x, c.y, 0.0f), c.radius);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    // With no engine sound resource there is no hum, and tick and slideEngine then find no playing
    // channel and do nothing.
    if (Sound* hum = soundOrNull(L"engineChef"))
        engineSound.play(hum, position, 1.0f, 1.0f, 0.0);
}

void BossChef::tick(double time, double dt)
{
    // The group ticks first, so worldMatrix already holds this tick's pose when the body and apron
    // copy it. On the server nothing after the block runs.
    EnemyGroupDamageStage::tick(time, dt);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    body.setPostMatrix(worldMatrix);
    // The phase wraps into [0, 1): at 0.98 with dt 0.05 it becomes 1.03, then 0.03.
    apronPhase += static_cast<float>(dt);
    apronPhase -= std::floor(apronPhase);
    if (const int n = pickups::frameCount(apronSprite); n > 0) {
        // The frame is the phase's share of the sheet, clamped to the last frame: with 8 frames,
        // phase 0.03 gives 0 and 0.99 gives 7. With no frames the apron keeps its quad.
        const int f = std::min(static_cast<int>(static_cast<float>(n) * apronPhase), n - 1);
        if (Skin* frame = pickups::frameOf(apronSprite, f))
            apron.setQuad(frame);
    }
    apron.setPostMatrix(worldMatrix);
    // The pan follows the chef only while the hum is playing.
    if (engineSound.channel && engineSound.channel->isPlaying())
        engineSound.setPan(position);
}

void BossChef::appendTextures(std::vector<Texture*>& out)
{
    EnemyGroupDamageStage::appendTextures(out);
    appendParts(out, {&body, &apron});
    appendSheets(out, {apronSprite});
}

void BossChef::render()
{
    // A hidden chef draws nothing, the body included.
    if (bHidden)
        return;
    if (apron.pSkin)
        apron.render();
    EnemyGroupDamageStage::render();
    if (body.pSkin) {
        // With DEBUG_ENEMIES set in the debug level the body takes the DEBUG_BODY_ALPHA colour.
        // Without ovx, or without the bit, it uses 0xFFFFFFFF.
        body.color = ovx && (ovx->debugLevel & DEBUG_ENEMIES) ? DEBUG_BODY_ALPHA : 0xFFFFFFFFu;
        body.render();
    }
}

void BossChef::slideEngine(float ratio)
{
    ClientOnlyBlock block;
    // On the server, or when the channel is silent, nothing changes. Otherwise the frequency moves
    // to `ratio` over ENGINE_SLIDE seconds, so 0.5 halves the hum's rate and 1.0 restores it.
    if (!block.bSkip && engineSound.channel && engineSound.channel->isPlaying())
        engineSound.channel->setFrequency(ratio, static_cast<float>(ENGINE_SLIDE));
}

void BossChef::wander(float rate)
{
    MoverController* mc = getMoverController();
    GameControllerFace* gc = currentGameController();
    NetRole* role = THEROLE;
    NetRandom& random = role->netRandom;
    // The four draws in this order on every machine, with or without a leg.
    const float fx1 = random.getF(1.5f) - 0.75f;
    // fx1 and fx2 fall in [-0.75, 0.75) half widths, fy1 in [0.5, 0.75) half heights and fy2 in
    // [0, 0.75) half heights, so both points lie in the upper half.
    const float fy1 = random.getF(0.25f) + 0.5f;
    const float fx2 = random.getF(1.5f) - 0.75f;
    const float fy2 = random.getF(0.75f);
    if (!mc || !gc)
        return;
    const PlayfieldRect r = gc->getPlayfieldBounds();
    const float hw = (r.right - r.left) / 2.0f;
    const float hh = (r.top - r.bottom) / 2.0f;
    // Example: with hw 320, hh 240, fx1 0.5 and fy1 0.6, p1 is (160, 144).
    const Vector3 p1(fx1 * hw, fy1 * hh, 0.0f);
    const Vector3 p2(fx2 * hw, fy2 * hh, 0.0f);
    const Vector3 up(0.0f, WANDER_TANGENT, 0.0f);
    auto* leg = new MoverBezier;
    role->registerObject(leg, 0);
    leg->setSpeed(rate, true);
    leg->netPostReplicateAll();
    leg->netPostSpawnAll();
    // The leg leaves the chef's current position heading up, passes p2 with the tangent from the
    // start toward p1, and ends at p1 heading up again.
    leg->addKnot(position, up);
    leg->addKnot(p2, p1 - position);
    leg->addKnot(p1, up);
    mc->queueMover(leg);
}

void BossChef::local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    EnemyGroupDamageStage::local_onHit(source, hitPosition, bKilled);
    if (ClientOnlyBlock block; !block.bSkip && !bKilled)
        playGroupSoundAt(L"ricochets", hitPosition, -0.25f, 0.25f);
}

void BossChef::onDamageStageChanged()
{
    // Only the server makes the gift: one of a random weapon type at the chef's position, added to
    // the world layer with netAddChild. With no controller or world layer no gift is made.
    if (ServerOnlyBlock block; !block.bSkip) {
        GameControllerFace* gc = currentGameController();
        if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_WORLD) : nullptr) {
            auto* gift = new CollectibleGift;
            THEROLE->registerObject(gift, 0);
            gift->spawn(pickRandomWeaponType(false), position);
            gift->netPostReplicateAll();
            gift->netPostSpawnAll();
            layer->netAddChild(gift);
        }
    }
    if (ClientOnlyBlock block; !block.bSkip)
        playNamedSoundAt(L"whistle", position, -0.25f, 0.25f);
}

void BossChef::local_onKilled(GameObject* killer)
{
    EnemyGroupDamageStage::local_onKilled(killer);
    // The death runs on every machine: each empties its own bullet layer.
    GameControllerFace* gc = bosses::emptyBulletLayer();
    // Only the server drops food, and only with a controller and a world layer: NUM_FOOD_DROPS
    // pieces of kind FOOD_DROP_TYPE, all at the chef's position.
    if (ServerOnlyBlock block; !block.bSkip && gc)
        if (OvxBase* layer = gc->getLayer(GameControllerFace::LAYER_WORLD))
            for (int i = 0; i < NUM_FOOD_DROPS; ++i) {
                auto* food = new CollectibleFood;
                THEROLE->registerObject(food, 0);
                food->spawn(FOOD_DROP_TYPE, position);
                food->netPostReplicateAll();
                food->netPostSpawnAll();
                layer->netAddChild(food);
            }
    ClientOnlyBlock block;
    // From here on only clients run; a missing controller also ends it, which the jolt at the end
    // needs.
    if (block.bSkip || !gc)
        return;
    OvxBase* effects = gc->getLayer(GameControllerFace::LAYER_EFFECT);
    // The ring, the sparks and the debris appear only at high effect detail. Sparks and debris are
    // centred on DOWN with a spread argument of PI / 2.
    if (effects && effectHighDetail()) {
        if (auto* ring = dynamic_cast<Quad*>(skinOrNull(L"ringB:0")))
            effects->addChild(new ExpandingRing(ring, position, 0xFFFF8000u, 800.0f, 0.25, 1.25));
        if (Texture* panel = sheetOrNull(L"debrisPanel"))
            effects->addChild(createSparks(new ParticleGroup, panel, 10, position, DOWN, PI / 2.0f, 300.0f, 600.0f,
                                           0.75f, 1.5f, 0, 1.0, 0.0));
        effects->addChild(createDebris(new ParticleGroup, 0, 10, position, DOWN, PI / 2.0f, 200.0f, 400.0f, 1.0f,
                                       1.25f, true, 1.0, 0.0));
    }
    // The explosion burst does not need high detail, only an effects layer and a sheet with
    // frames.
    if (Texture* explosion = sheetOrNull(L"explosion"); effects && pickups::frameCount(explosion) > 0)
        effects->addChild(new ParticleGroup(10, position, 20.0f, 200.0f, 0.0f, TWO_PI, 3.0f, 4.0f, 0xFFFFFFFFu,
                                            explosion, 1.0 / 0.6, 1.0 / 0.3));
    playNamedSoundAt(L"explosionBoss", position, 0.0f, 0.0f);
    playNamedSoundAt(L"explosionMetalLarge", position, 0.0f, 0.0f);
    // This machine's own jolt: the death runs on every machine already.
    gc->shakeBackground(JOLT_AMPLITUDE, JOLT_SECONDS);
}
