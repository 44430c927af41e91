/*
 * Provides the shared body that both chick kinds build on. The constructor turns a looks table
 * into separate parts: body, head, two arms, two feet and fifteen crest pieces. Each tick bounces
 * the body along its path, squashes its scale, and, on clients, poses limbs and crest from the
 * bounce and a decaying hit reaction. Every part is drawn under the body's world matrix, with the
 * crest first and then arms, head, body and feet. The bounce phase is networked; hit and death
 * effects are made only on clients, but emptying the bullet layer at death runs on every machine.
 */
#include "game/bosses/chicks/ChickBossBody.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/core/TimeKeeper.h"
#include "engine/net/NetRole.h"
#include "engine/present/ArcQuad.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/bosses/BossSupport.h"
#include "game/bosses/chicks/GiantChickParts.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/effects/FeatherParticle.h"
#include "game/objects/effects/SparkParticle.h"

#include <algorithm>
#include <cmath>

// The shared body is never made by class: only its two kinds are.
OVX_CLASS_RECORD_(ChickBossBody, Enemy, classIdOf(L"ChickBossBody"), hashedClassName(classIdOf(L"ChickBossBody")),
                  nullptr, OVX_LOCAL_)

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
// The height of the bounce in units.
constexpr float BOUNCE_HEIGHT = 16.0f; // units
constexpr float ARM_ANGLE = PI / 9.0f;
// The draw order works from both ends of the crest inwards and ends on piece 7, so the middle
// piece is drawn last.
constexpr int CREST_ORDER[ChickBossBody::NUM_CREST] = {0, 14, 1, 13, 2, 12, 3, 11, 4, 10, 5, 9, 6, 8, 7};
constexpr int FEATHER_KIND = 0;
constexpr double FEATHER_GAP = 0.1; // seconds between hit feathers

struct Circle {
    float x, y, radius;
};
// The hit shapes: one circle of radius 60 below the centre, and two of radius 35 at 64 units
// either side.
constexpr Circle CIRCLES[3] = {{0.0f, -32.0f, 60.0f}, {64.0f, 0.0f, 35.0f}, {-64.0f, 0.0f, 35.0f}};

Skin* skinNamed(const wchar_t* name)
{
    return skinOrNull(name);
}

double physicalNow()
{
    // Gives 0 when there is no timekeeper.
    return ovx && ovx->pTimeKeeper ? ovx->pTimeKeeper->getPhysicalTime() : 0.0;
}

} // namespace

ChickBossBody::ChickBossBody(const ChickBodyLooks& looks_) : looks(looks_)
{
    bodySize = looks.bodySize;
    damageWeakFlags = looks.weakFlags;
    damageResistFlags = looks.resistFlags;
    if (Skin* s = skinNamed(looks.body))
        bodyPart.setQuad(s);
    if (Skin* s = skinNamed(looks.feet[0]))
        footParts[0].setQuad(s);
    if (Skin* s = skinNamed(looks.feet[1]))
        footParts[1].setQuad(s);
    auto* arm = dynamic_cast<Quad*>(skinNamed(looks.arm));
    for (Renderable& part : armParts)
        giantchick::makeBentLimb(part, arm);
    giantchick::placeWings(armParts[0], armParts[1], ARM_ANGLE);
    Skin* crest = skinNamed(looks.crest);
    for (Renderable& piece : crestParts) {
        if (crest)
            piece.setQuad(crest);
        piece.position = Vector3(-1.0f, -20.0f, 0.0f);
        // About one piece in four, chosen by two bits of the private generator, is scaled to
        // between 0.93 and 0.98.
        if (((privateRandomStep() >> 16) & 3) == 0)
            piece.setScaleUniform(0.93f + 0.05f * privateRandomFraction());
    }
    headSheet = sheetOrNull(looks.head);
    if (Skin* first = pickups::frameOf(headSheet, 0))
        headPart.setQuad(first);
}

ChickBossBody::~ChickBossBody() = default;

float ChickBossBody::squashFor(float reaction, float c)
{
    // With reaction 0 only the bounce term remains: c 1 gives 1.03125. A reaction of 0.125 adds
    // 0.125·0.05·sin(PI/2) = 0.00625.
    return reaction * 0.05f * std::sin(2.0f * TWO_PI * reaction) + 1.0f + 0.03125f * c;
}

int ChickBossBody::headFrameFor(float reaction, int n)
{
    if (n <= 0)
        return 0;
    // For example, with 5 frames a reaction of 0.4 gives 4·0.5 = frame 2, and any reaction of 0.8
    // or more gives the last frame.
    return static_cast<int>(static_cast<float>(n - 1) * std::clamp(1.25f * reaction, 0.0f, 1.0f));
}

float ChickBossBody::crestTurn(int i, float c)
{
    // a is half the fan's width; with c 1, a is 5PI/8, so piece 0 turns to 9PI/8 and piece 14 to
    // −PI/8. Piece 7 always sits at PI/2.
    const float a = PI / 2.0f + (0.5f * c + 0.5f) * PI / 8.0f;
    return a + PI / 2.0f - 2.0f * a * static_cast<float>(i) / 14.0f;
}

void ChickBossBody::local_init()
{
    Enemy::local_init();
    // Health is filled from maxHealth, which each kind's constructor sets beforehand.
    setHealth(maxHealth, -1);
    if (MoverController* mc = getMoverController())
        mc->local_setRotationMode(2);
    // The starting phase comes from the shared generator, so the bounce begins the same on every
    // machine.
    bouncePhase = THEROLE->netRandom.getF(1.0f);
    for (const Circle& c : CIRCLES)
        addShape(Vector3(c.x, c.y, 0.0f), c.radius);
}

void ChickBossBody::update()
{
    Enemy::update();
    placeParts();
}

void ChickBossBody::placeParts()
{
    // Each part takes the body's world matrix as its post matrix, so the part positions are in
    // body space.
    auto place = [&](Renderable& part) {
        part.setPostMatrix(worldMatrix);
    };
    place(bodyPart);
    place(headPart);
    for (Renderable& p : armParts)
        place(p);
    for (Renderable& p : footParts)
        place(p);
    for (Renderable& p : crestParts)
        place(p);
}

void ChickBossBody::tick(double time, double dt)
{
    // The old phase is kept to detect the moment the bounce crosses a squeak point.
    const float oldPhase = bouncePhase;
    const float c = giantchick::bounceAlongPath(*this, bouncePhase, BOUNCE_RATE, BOUNCE_HEIGHT, time, dt);
    const float u = squashFor(hitReaction, c);
    // Width is multiplied and height divided by u, which keeps their product at bodySize².
    scale = Vector3(bodySize * u, bodySize / u, 1.0f);
    update();
    if (ClientOnlyBlock block; !block.bSkip) {
        // The pose runs from −PI/4 at c −1 to 5PI/16 at c 1, plus a fast wobble of up to ±0.25 at
        // full hit reaction.
        limbPose = (0.5f * c + 0.5f) * 9.0f * PI / 16.0f - PI / 4.0f +
                   static_cast<float>(std::cos(64.0 * time)) * hitReaction * 0.25f;
        poseLimbs(time);
        if (looks.bSqueaks) {
            // A squeak plays only when the phase rises across 0.1 or 0.6, so each plays at most
            // once a cycle.
            if (oldPhase <= 0.1f && bouncePhase > 0.1f)
                playNamedSoundAt(L"rubberSqueak1", position, 0.0f, 0.0f);
            if (oldPhase <= 0.6f && bouncePhase > 0.6f)
                playNamedSoundAt(L"rubberSqueak2", position, 0.0f, 0.0f);
        }
        headFrame = giantchick::showHeadFrame(headPart, headSheet, hitReaction);
        // The reaction falls at HIT_DECAY per second and stops at zero.
        hitReaction = std::max(0.0f, hitReaction - HIT_DECAY * static_cast<float>(dt));
        for (int i = 0; i < NUM_CREST; ++i)
            crestParts[i].rotation.z = crestTurn(i, c);
        // The parts are placed again after posing, so this tick's turns are drawn.
        placeParts();
        for (Renderable& p : crestParts)
            p.update();
        for (Renderable& p : armParts)
            p.update();
        for (Renderable& p : footParts)
            p.update();
        headPart.update();
        bodyPart.update();
    }
    Enemy::tick(time, dt);
}

void ChickBossBody::poseLimbs(double)
{
    const float h = limbPose;
    if (looks.bArmsBend) {
        for (Renderable& arm : armParts)
            if (auto* strip = dynamic_cast<ArcQuad*>(arm.pSkin)) {
                // Arcs within 0.001 of zero are snapped to exactly zero.
                strip->setArc(std::fabs(h) < 0.001f ? 0.0f : h);
                strip->layoutSegments();
            }
    } else {
        // Arms that do not bend instead swing about ARM_ANGLE by an eighth of the pose, as mirror
        // images.
        armParts[0].rotation.z = ARM_ANGLE + 0.125f * h;
        armParts[1].rotation.z = -ARM_ANGLE - 0.125f * h;
    }
    footParts[0].rotation.z = looks.footTurn * h;
    footParts[1].rotation.z = -looks.footTurn * h;
}

void ChickBossBody::appendTextures(std::vector<Texture*>& out)
{
    Enemy::appendTextures(out);
    appendParts(out, {&bodyPart, &headPart});
    appendParts(out, armParts);
    appendParts(out, footParts);
    appendParts(out, crestParts);
    appendSheets(out, {headSheet});
}

void ChickBossBody::render()
{
    if (!bHidden) {
        // The crest is drawn before everything else, so it sits behind the other parts.
        for (int i : CREST_ORDER)
            if (crestParts[i].pSkin)
                crestParts[i].render();
        for (Renderable* p : {&armParts[0], &armParts[1], &headPart, &bodyPart, &footParts[0], &footParts[1]})
            if (p->pSkin)
                p->render();
    }
    Enemy::render();
}

void ChickBossBody::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    // Only the phase is added to the enemy's data; pose and squash are derived from it each tick.
    giantchick::replicatePhase(packet, bouncePhase);
}

void ChickBossBody::local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    Enemy::local_onHit(source, hitPosition, bKilled);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    hitReaction = 1.0f;
    // Feathers are thrown at most once per 0.1 s of physical time, however fast hits arrive.
    if (looks.bFeathers && physicalNow() > lastFeatherTime + FEATHER_GAP) {
        giantchick::throwHitFeathers(position, hitPosition, FEATHER_KIND, 0.0f);
        lastFeatherTime = physicalNow();
    }
    // A killing hit gets no pluck sound.
    if (!bKilled)
        playGroupSoundAt(L"chickenPlucks", hitPosition, looks.pluckLow, looks.pluckHigh);
}

void ChickBossBody::local_onKilled(GameObject* killer)
{
    Enemy::local_onKilled(killer);
    // The death runs on every machine: each empties its own bullet layer.
    GameControllerFace* gc = bosses::emptyBulletLayer();
    ClientOnlyBlock block;
    if (block.bSkip || !gc)
        return;
    OvxBase* effects = gc->getLayer(GameControllerFace::LAYER_EFFECT);
    OvxBase* back = gc->getLayer(GameControllerFace::LAYER_BACK);
    // The ten sparks appear only at high effect detail.
    if (effects && effectHighDetail())
        for (int i = 0; i < 10; ++i)
            effects->addChild(new SparkParticle(position, 1.0f, 0xFFFFFFFFu, 0x00FF8000u, 0x80404040u, 0x00404040u,
                                                1.0, 0.0, privateRandomFraction() * TWO_PI,
                                                200.0f + 300.0f * privateRandomFraction()));
    if (effects && looks.bFeathers && sheetOrNull(L"feather"))
        for (int i = 0; i < 20; ++i)
            effects->addChild(new FeatherParticle(FEATHER_KIND, position, 100.0f + 100.0f * privateRandomFraction(),
                                                  privateRandomFraction() * TWO_PI));
    if (auto* ring = dynamic_cast<Quad*>(skinOrNull(L"ringC:0")); ring && back) {
        // Three rings of 500, 750 and 1000 times bodySize, in the looks' three colours, each
        // turned at random.
        static constexpr float RADII[3] = {500.0f, 750.0f, 1000.0f};
        for (int i = 0; i < 3; ++i) {
            auto* r = new ExpandingRing(ring, position, looks.ringColours[i], RADII[i] * bodySize, 0.5, 1.0);
            r->rotation.z = privateRandomFraction() * TWO_PI;
            back->addChild(r);
        }
    }
    giantchick::endOfDeath(*gc, effects, position, bodySize);
}
