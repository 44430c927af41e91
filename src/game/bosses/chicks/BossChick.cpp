/*
 * Builds the chick boss from seven parts that follow its world matrix, and animates them each tick
 * from a flap cosine that the path bounce returns. The squash applies on every machine, while the
 * wing bend, feet, head frame and flash decay run on clients only. Hits raise the flash and throw
 * feathers at most once per FEATHER_GAP of physical time. Death empties the bullet layer on every
 * machine; clients then add sparks, feathers and three rings sized by scale.x before the shared
 * end of death.
 */
#include "game/bosses/chicks/BossChick.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/TimeKeeper.h"
#include "engine/net/NetRole.h"
#include "engine/present/ArcQuad.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/bosses/BossSupport.h"
#include "game/bosses/chicks/ChickBossBody.h"
#include "game/bosses/chicks/GiantChickParts.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/SplitClasses.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/effects/FeatherParticle.h"
#include "game/objects/effects/SparkParticle.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossChick, Enemy, SplitClasses::BOSS_CHICK)

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr float BOB_HEIGHT = 16.0f;      // units
constexpr float WING_ANGLE = 0.34906587f; // 20 degrees
constexpr int ROTATION_TILT = 1;
constexpr int HIT_FEATHER_KIND = 5;
constexpr int DEATH_FEATHER_KIND = 2;
constexpr int DEATH_FEATHERS = 20;
constexpr int DEATH_SPARKS = 6;
constexpr float PLUCK_LOW = -0.25f, PLUCK_HIGH = -0.1f;

struct Circle {
    float x, y, radius;
};
// Hit circles in the boss's own units, added in local_init: a large one 32 units below the centre
// and two smaller ones 64 units to either side.
constexpr Circle CIRCLES[3] = {{0.0f, -32.0f, 56.0f}, {64.0f, 0.0f, 32.0f}, {-64.0f, 0.0f, 32.0f}};

struct Ring {
    float radius; // times the boss's scale
    uint32_t colour;
    double speed;
};
// Each radius is multiplied by scale.x at death, so a boss at scale 2 throws rings of 1000, 1500
// and 2000 units.
constexpr Ring RINGS[3] = {{500.0f, 0xFFFF00FFu, 0.5}, {750.0f, 0xFFCC00FFu, 0.75}, {1000.0f, 0xFF8000FFu, 1.0}};

double physicalNow()
{
    // Reads 0 without the engine or its time keeper; with lastFeatherTime still 0, local_onHit's
    // gap then never opens and no hit feathers appear.
    return ovx && ovx->pTimeKeeper ? ovx->pTimeKeeper->getPhysicalTime() : 0.0;
}

} // namespace

BossChick::BossChick()
{
    firstAttackDelay = 3.0;
    attackIntervalMin = 0.25;
    attackIntervalMax = 3.0;
    burstCount = 1;
    basePoints = 50000;
    damageWeakFlags = 64;
    damageResistFlags = 0;
    dropChance[0] = 1.0f;
    dropCount[0] = 1;
    dropChance[16] = 1.0f;
    dropCount[16] = 10;

    if (Skin* s = skinOrNull(L"bosschickBody:0"))
        parts[BODY].setQuad(s);
    if (Skin* s = skinOrNull(L"bosschickBody:1"))
        parts[BODY_TINTED].setQuad(s);
    auto* wing = dynamic_cast<Quad*>(skinOrNull(L"bosschickLimbs:2"));
    giantchick::makeBentLimb(parts[WING_0], wing);
    giantchick::makeBentLimb(parts[WING_1], wing);
    giantchick::placeWings(parts[WING_0], parts[WING_1], WING_ANGLE);
    if (Skin* s = skinOrNull(L"bosschickLimbs:0"))
        parts[FOOT_0].setQuad(s);
    if (Skin* s = skinOrNull(L"bosschickLimbs:1"))
        parts[FOOT_1].setQuad(s);
    headSprite = sheetOrNull(L"bosschickHead");
    if (Skin* first = pickups::frameOf(headSprite, 0))
        parts[HEAD].setQuad(first);
}

BossChick::~BossChick() = default;

float BossChick::squashFor(float flash, float c)
{
    // tick scales x by k and y by 1/k, which keeps the area: c = 1 with no flash gives k =
    // 1.03125, a little wider and lower. The flash adds a shiver, e.g. 0.00625 at flash 0.125,
    // where the sine is 1.
    return 1.0f + c / 32.0f + 0.05f * flash * std::sin(2.0f * TWO_PI * flash);
}

float BossChick::bendFor(float c, double time, float flash)
{
    // Maps c from -1..1 onto a bend from -π/4 to 5π/16, plus a fast shake of up to ±0.25 times the
    // flash.
    return (0.5f * c + 0.5f) * 9.0f * PI / 16.0f - PI / 4.0f +
           static_cast<float>(std::sin(64.0 * time)) * flash * 0.25f;
}

void BossChick::local_init()
{
    Enemy::local_init();
    setHealth(MAX_HEALTH, -1);
    if (MoverController* mc = getMoverController())
        mc->local_setRotationMode(ROTATION_TILT);
    // Taken from the network generator, not a private one, so the phase is a shared draw.
    phase = THEROLE->netRandom.getF(1.0f);
    for (const Circle& c : CIRCLES)
        addShape(Vector3(c.x, c.y, 0.0f), c.radius);
}

void BossChick::update()
{
    Enemy::update();
    // Comes after Enemy::update so the parts take this frame's world matrix.
    placeParts();
}

void BossChick::placeParts()
{
    for (Renderable& part : parts)
        part.setPostMatrix(worldMatrix);
}

void BossChick::tick(double time, double dt)
{
    const float c = giantchick::bounceAlongPath(*this, phase, FLAP_RATE, BOB_HEIGHT, time, dt);
    // Set before update so the new matrix carries the squash. The server never raises hurtFlash,
    // so there k depends on c alone.
    const float k = squashFor(hurtFlash, c);
    scale = Vector3(baseScale * k, baseScale / k, 1.0f);
    update();
    if (ClientOnlyBlock block; !block.bSkip) {
        wingBend = bendFor(c, time, hurtFlash);
        poseLimbs(time);
        headFrame = giantchick::showHeadFrame(parts[HEAD], headSprite, hurtFlash);
        // A full flash of 1 fades to 0 in 0.5 s; max keeps it from going below 0.
        hurtFlash = std::max(0.0f, hurtFlash - HURT_DECAY * static_cast<float>(dt));
        placeParts();
        for (Renderable& part : parts)
            part.update();
    }
    Enemy::tick(time, dt);
}

void BossChick::poseLimbs(double)
{
    // Only a wing skinned with an ArcQuad bends; any other skin stays as it is.
    for (Part wing : {WING_0, WING_1})
        if (auto* strip = dynamic_cast<ArcQuad*>(parts[wing].pSkin))
            strip->setArc(wingBend);
    // The feet turn by an eighth of the bend, in opposite senses: about ±0.12 rad at the top bend
    // of 5π/16.
    parts[FOOT_0].rotation.z = wingBend / 8.0f;
    parts[FOOT_1].rotation.z = -wingBend / 8.0f;
}

void BossChick::appendTextures(std::vector<Texture*>& out)
{
    Enemy::appendTextures(out);
    appendParts(out, parts);
    appendSheets(out, {headSprite});
}

void BossChick::render()
{
    // Wings are drawn first. Enemy::render runs even while the parts are hidden.
    if (!bHidden)
        for (Part p : {WING_0, WING_1, HEAD, BODY, BODY_TINTED, FOOT_0, FOOT_1})
            if (parts[p].pSkin)
                parts[p].render();
    Enemy::render();
}

void BossChick::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    giantchick::replicatePhase(packet, phase);
}

void BossChick::local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    Enemy::local_onHit(source, hitPosition, bKilled);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    hurtFlash = 1.0f;
    // The gap must be exceeded, not just reached, so hits 0.05 s apart throw feathers on about
    // every third hit.
    if (const double now = physicalNow(); now > lastFeatherTime + FEATHER_GAP) {
        // Thrown back towards the shot.
        giantchick::throwHitFeathers(position, hitPosition, HIT_FEATHER_KIND, PI);
        lastFeatherTime = now;
        ++featherBursts;
    }
    if (!bKilled)
        playGroupSoundAt(L"chickenPlucks", hitPosition, PLUCK_LOW, PLUCK_HIGH);
}

void BossChick::local_onKilled(GameObject* killer)
{
    Enemy::local_onKilled(killer);
    // The death runs on every machine: each empties its own bullet layer.
    GameControllerFace* gc = bosses::emptyBulletLayer();
    ClientOnlyBlock block;
    if (block.bSkip || !gc)
        return;
    OvxBase* effects = gc->getLayer(GameControllerFace::LAYER_EFFECT);
    if (!effects)
        return;
    const float s = scale.x;
    if (effectHighDetail())
        for (int i = 0; i < DEATH_SPARKS; ++i) {
            const float r1 = privateRandomFraction();
            const float r2 = privateRandomFraction();
            // t lies in (0.25, 1]. Life then runs from about 0.22 to 0.5 s, so 1/life runs from
            // about 4.6 to 2. The second argument runs from 0.5·s to 0.8·s, and the last one from
            // 500·s down to 200·s.
            const float t = 1.0f - 0.75f * r1 * r1;
            // The spark's life in seconds; the particle counts age per second.
            const double life = 0.125 + 0.375 * static_cast<double>(t);
            effects->addChild(new SparkParticle(position, 0.4f * s * (1.0f + t), 0xFFFFFFFFu, 0x00FFFFFFu,
                                                0xFFFF00FFu, 0xFF8000FFu, 1.0 / life, 0.25, r2 * TWO_PI - PI / 2.0f,
                                                600.0f * s - 400.0f * s * t));
        }
    // Feathers come only if their sheet loaded, each with a speed of 100 to 200 and a random
    // direction.
    if (sheetOrNull(L"feather"))
        for (int i = 0; i < DEATH_FEATHERS; ++i) {
            const float speed = 100.0f + 100.0f * privateRandomFraction();
            effects->addChild(new FeatherParticle(DEATH_FEATHER_KIND, position, speed, privateRandomFraction() * TWO_PI));
        }
    if (auto* ring = dynamic_cast<Quad*>(skinOrNull(L"ringC:0")))
        for (const Ring& r : RINGS) {
            auto* made = new ExpandingRing(ring, position, r.colour, r.radius * s, 0.5, r.speed);
            made->rotation.z = privateRandomFraction() * TWO_PI;
            effects->addChild(made);
        }
    giantchick::endOfDeath(*gc, effects, position, s);
}
