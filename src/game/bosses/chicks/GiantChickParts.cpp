/*
 * Free functions that the giant chick bosses call from their tick, setup, replication, hit and
 * death code. They keep no state of their own and work only on the boss, part, phase or packet
 * they are handed. bounceAlongPath moves a phase that the caller owns and returns its cosine, the
 * same kind of value that ChickBossBody's squashFor and crestTurn take. The two replicate helpers
 * read into locals first and write back only after the checks pass, so a failed read leaves the
 * object as it was.
 */
#include "game/bosses/chicks/GiantChickParts.h"

#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/present/ArcQuad.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/Quad.h"
#include "engine/present/Renderable.h"
#include "engine/present/Texture.h"
#include "game/bosses/chicks/ChickBossBody.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/Enemy.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/FeatherParticle.h"

#include <cmath>

namespace {
constexpr float JOLT_AMPLITUDE = 0.05f;
constexpr float JOLT_SECONDS = 2.0f;
} // namespace

namespace giantchick {

// With no source the part keeps its current skin. Otherwise the new strip copies the source's
// texture and both rects, and the part takes ownership of it.
void makeBentLimb(Renderable& part, Quad* source)
{
    if (!source)
        return;
    auto* strip = new ArcQuad;
    strip->segmentCount = effectHighDetail() ? 16 : 8;
    strip->texture = source->texture;
    strip->uvRect = source->uvRect;
    strip->pixelRect = source->pixelRect;
    // Called after the count and rects are set, so the strip is sized from the values just copied.
    strip->resizeSegments();
    strip->setOrigin(4);
    part.pSkin = strip;
    part.bOwnsSkin = true;
}

// The negative x scale mirrors the second wing about its own origin. With angle 0.3, the first
// wing sits at (10, -30) turned 0.3 and the second at (-10, -30) turned -0.3.
void placeWings(Renderable& first, Renderable& second, float angle)
{
    first.position = Vector3(10.0f, -30.0f, 0.0f);
    first.rotation.z = angle;
    second.position = Vector3(-10.0f, -30.0f, 0.0f);
    second.rotation.z = -angle;
    second.scale = Vector3(-1.0f, 1.0f, 1.0f);
}

// The controller is ticked first so its position and turn are this frame's. With no controller,
// the boss's own current position and z turn are the base.
float bounceAlongPath(Enemy& boss, float& phase, float rate, float height, double time, double dt)
{
    Vector3 at = boss.position;
    float turn = boss.rotation.z;
    if (MoverController* mc = boss.getMoverController()) {
        mc->tick(time, dt);
        at = mc->position;
        turn = mc->rotation;
    }
    // fmod wraps the phase back into [0, 1) for a non-negative step: phase 0.9 with rate 0.5 and
    // dt 0.4 gives 1.1, which wraps to 0.1.
    phase = std::fmod(phase + rate * static_cast<float>(dt), 1.0f);
    const float c = std::cos(2.0f * EFFECT_PI * phase);
    // At phase 0, c is 1 and the boss sits `height` below the path point. At phase 0.5, c is -1
    // and it sits `height` above. With height 20 that is y - 20 and y + 20.
    boss.position = at + Vector3(0.0f, -height * c, 0.0f);
    // Any x or y rotation is cleared, so only the path's z turn remains.
    boss.rotation = Vector3(0.0f, 0.0f, turn);
    return c;
}

int showHeadFrame(Renderable& head, Texture* sheet, float reaction)
{
    const int frame = ChickBossBody::headFrameFor(reaction, pickups::frameCount(sheet));
    // The quad is set only when the frame's skin differs from the one shown. The frame is returned
    // even when the sheet has no skin for it.
    if (Skin* skin = pickups::frameOf(sheet, frame); skin && head.pSkin != skin)
        head.setQuad(skin);
    return frame;
}

void replicatePhase(Packet& packet, float& phase)
{
    float p = phase;
    packet.doFloat(p);
    // The writer and a failed read stop here, so `phase` is touched only by a good read.
    if (packet.bWriting || packet.bError)
        return;
    // Written as a negation so that NaN fails as well as values outside [0, 1).
    if (!(p >= 0.0f && p < 1.0f)) {
        packet.fail();
        return;
    }
    phase = p;
}

void replicateAttackCycle(Enemy& boss, Packet& packet, int firstState, int lastState, int32_t& counter,
                          int lastCount)
{
    int s = boss.state;
    float inState = static_cast<float>(boss.timeInState);
    int count = counter;
    // All three fields are read before any check, so the packet stays aligned for whatever
    // follows. The time is narrowed from double to float.
    packet.doInt(s);
    packet.doFloat(inState);
    packet.doInt(count);
    if (packet.bWriting || packet.bError)
        return;
    if (s < firstState || s > lastState || !std::isfinite(inState) || count < 0 || count > lastCount) {
        packet.fail();
        return;
    }
    boss.state = s;
    boss.timeInState = inState;
    counter = count;
}

void throwHitFeathers(const Vector3& centre, const Vector3& hit, int kind, float turn)
{
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr;
    // High detail gives 0 to 2 feathers, low detail 0 or 1.
    const uint32_t n = effectDraw() % (effectHighDetail() ? 3u : 2u);
    // The angle points from the centre out through the hit. A hit straight to the right of the
    // centre gives 0.
    const float away = std::atan2(hit.y - centre.y, hit.x - centre.x);
    // The loop stops early if there is no effect layer or no "feather" sheet.
    for (uint32_t i = 0; layer && i < n && sheetOrNull(L"feather"); ++i) {
        const float speed = 50.0f + 150.0f * privateRandomFraction();
        // The spread is uniform over [-pi/2, pi/2) around the outward angle plus `turn`, and the
        // speed falls in 50 to 200.
        const float angle = away + turn + (privateRandomFraction() * EFFECT_PI - EFFECT_HALF_PI);
        layer->addChild(new FeatherParticle(kind, hit, speed, angle));
    }
}

void endOfDeath(GameControllerFace& gc, OvxBase* effects, const Vector3& at, float s)
{
    // Both flares need the flare skin and an effect layer. The sounds and the jolt happen either
    // way.
    if (Skin* flare = skinOrNull(L"flareBig:0"); flare && effects) {
        effects->addChild(new FlashSprite(flare, at, 0xFF800000u, 16.0f * s, 4.0));
        effects->addChild(new FlashSprite(flare, at, 0xFFFF4000u, 12.0f * s, 4.0));
    }
    playNamedSoundAt(L"explosionFeathers", at, 0.0f, 0.0f);
    playNamedSoundAt(L"chickBossDie", at, 0.0f, 0.0f);
    // This machine's own jolt: the death runs on every machine already.
    gc.shakeBackground(JOLT_AMPLITUDE, JOLT_SECONDS);
}

} // namespace giantchick
