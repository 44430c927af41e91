/*
 * Builds the super chick's body from its look table and gives it a drop table in which every
 * listed kind is certain. It also gives the fighting kinds two helpers. One is the entrance: a
 * two-knot Bezier mover, registered and posted, then queued on the chick's mover controller. The
 * other is a warning strip, made only on clients, that rides on the chick in the back layer and
 * dies with it. Both helpers return quietly when the controller, layer or skin they need is
 * absent.
 */
#include "game/bosses/chicks/BossSuperchick.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/Quad.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/SplitClasses.h"
#include "game/objects/effects/BeamSprite.h"
#include "game/objects/effects/TiledStripSkin.h"
#include "game/objects/movers/MoverBezier.h"

OVX_DEFINE_NETWORKED_CLASS_ID(BossSuperchick, ChickBossBody, SplitClasses::BOSS_SUPERCHICK)

const ChickBodyLooks BossSuperchick::LOOKS = {
    L"superchickBody:0",
    L"superchickLimbs:2",
    {L"superchickLimbs:0", L"superchickLimbs:1"},
    L"superchickLimbs:3",
    L"superchickHead",
    2.0f,
    4,
    0,
    true,
    0.125f,
    true,
    true,
    {0xFFFF4000u, 0xFFFF0000u, 0xFF800000u},
    -0.5f,
    -0.25f,
};

BossSuperchick::BossSuperchick() : ChickBossBody(LOOKS)
{
    struct Drop {
        int kind;
        int count;
    };
    // Kinds 1, 8, 9 and 10 drop one each, kind 15 drops five and kind 16 drops ten, each with
    // chance 1.
    for (const Drop& d : {Drop{1, 1}, Drop{8, 1}, Drop{9, 1}, Drop{10, 1}, Drop{15, 5}, Drop{16, 10}}) {
        dropChance[d.kind] = 1.0f;
        dropCount[d.kind] = d.count;
    }
}

namespace {
constexpr float ENTRANCE_SPEED = 200.0f;   // units per second
constexpr float ENTRANCE_TANGENT = 200.0f; // units, downwards
constexpr int ENTRANCE_EASING = 5;
constexpr float WARNING_SCROLL = -0.25f;
constexpr double WARNING_SECONDS = 1.0;
} // namespace

void BossSuperchick::queueEntrance(float heights)
{
    MoverController* mc = getMoverController();
    GameControllerFace* gc = currentGameController();
    if (!mc || !gc)
        return;
    const PlayfieldRect r = gc->getPlayfieldBounds();
    // hh is half the playfield's height; with heights 3 the drop runs from 3·hh down to 0.5·hh.
    const float hh = (r.top - r.bottom) / 2.0f;
    auto* drop = new MoverBezier;
    THEROLE->registerObject(drop, 0);
    drop->setSpeed(ENTRANCE_SPEED, false);
    drop->setInterpolation(ENTRANCE_EASING);
    // Both tangents point down, so the path starts and ends moving downwards.
    drop->addKnot(Vector3(0.0f, heights * hh, 0.0f), Vector3(0.0f, -ENTRANCE_TANGENT, 0.0f));
    drop->addKnot(Vector3(0.0f, 0.5f * hh, 0.0f), Vector3(0.0f, -ENTRANCE_TANGENT, 0.0f));
    // Replication and spawn are posted before the mover joins the queue, as with the other
    // networked objects made here.
    drop->netPostReplicateAll();
    drop->netPostSpawnAll();
    mc->queueMover(drop);
}

void BossSuperchick::warnAlong(const Vector3& at, float angle, float length, uint32_t tint)
{
    ClientOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr;
    auto* source = dynamic_cast<Quad*>(skinOrNull(L"warningBeam:0"));
    // The lookups come first, and the block's skip flag is checked together with them; on a
    // skipped machine nothing is made.
    if (block.bSkip || !layer || !source)
        return;
    auto* beam = new BeamSprite(WARNING_SCROLL, source);
    // Anchored, following and dying with the chick, so the strip moves with it and vanishes if it
    // dies.
    beam->anchor.set(this);
    beam->bDieWithAnchor = true;
    beam->bFollowAnchor = true;
    beam->strip()->setLength(length);
    beam->strip()->setOrigin(4);
    beam->position = at;
    beam->rotation = Vector3(0.0f, 0.0f, angle);
    // Scaling by viewFactor makes the length a length in logical pixels.
    beam->setScaleUniform(gc->viewFactor);
    beam->color = tint;
    // The one-second life matches the delay between a warning state and the attack that follows
    // it.
    beam->lifetime = WARNING_SECONDS;
    beam->update();
    layer->addChild(beam);
}
