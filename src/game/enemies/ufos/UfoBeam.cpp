/*
 * Implements the beaming UFO. The constructor sets its points, damage flags, one certain drop slot
 * and its pilot frames, and local_init adds health scaled by planet. local_attack turns an attack
 * leg's parameter into one of two things: a warning sprite made only where the client block does
 * not skip, or a networked blue taper bullet added to the bullet layer.
 */
#include "game/enemies/ufos/UfoBeam.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/Quad.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/NamedResources.h"
#include "game/objects/effects/BeamSprite.h"
#include "game/objects/effects/TiledStripSkin.h"
#include "game/player/hostile/BulletTaperBlue.h"

OVX_DEFINE_NETWORKED_CLASS_ID(UfoBeam, Ufo, classIdOf(L"UfoBeam"))

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr float PI = 3.1415927f;
constexpr uint32_t WARNING_TINT = 0xff0080ffu;
constexpr double WARNING_SECONDS = 1.0;
constexpr float WARNING_SCROLL = -0.25f;
constexpr float BEAM_SPREAD = PI / 16.0f; // radians
constexpr double BEAM_RATE = 2.0;
constexpr double BEAM_RAMP = 0.25;

} // namespace

UfoBeam::UfoBeam()
{
    basePoints = 9999;
    damageResistFlags = 128;
    damageWeakFlags = 4;
    // Drop slot 6 gets chance 1.0 and count 1; the other slots keep the defaults of the base
    // classes.
    dropChance[6] = 1.0f;
    dropCount[6] = 1;
    // Pilot frames 0 while intact and 1 once damaged.
    setPilots(0, 1);
}

void UfoBeam::local_init()
{
    Ufo::local_init();
    // Planet 2, for example, gives 2 x 250 + 1500 = 2000.
    setUfoHealth(healthFor(currentPlanet()));
}

void UfoBeam::local_attack(const Vector3& at, int param)
{
    GameControllerFace* gc = currentGameController();
    if (param == PARAM_WARNING) {
        // The block is made before the checks, so nothing is built where it reports a skip, nor
        // without the back layer or the warning quad.
        ClientOnlyBlock block;
        OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr;
        auto* source = dynamic_cast<Quad*>(skinOrNull(L"warningBeam:0"));
        if (block.bSkip || !layer || !source)
            return;
        auto* beam = new BeamSprite(WARNING_SCROLL, source);
        beam->anchor.set(this);
        beam->bDieWithAnchor = true;
        // The strip is a full logical screen height long. Its rotation of minus a quarter turn
        // matches the -HALF_PI launch angle of the real beam.
        beam->strip()->setLength(static_cast<float>(LOGICAL_HEIGHT));
        beam->strip()->setOrigin(4);
        beam->position = at;
        beam->rotation = Vector3(0.0f, 0.0f, -HALF_PI);
        beam->setScaleUniform(gc->viewFactor);
        beam->color = WARNING_TINT;
        // It lives one second, and sooner if the UFO it is anchored to dies.
        beam->lifetime = WARNING_SECONDS;
        beam->update();
        layer->addChild(beam);
        return;
    }
    // Any parameter other than the two constants does nothing.
    if (param != PARAM_BEAM)
        return;
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
    if (!layer)
        return;
    auto* beam = new BulletTaperBlue;
    // The bullet is registered with the network role before launch and the replicate and spawn
    // posts, then joins the bullet layer through netAddChild.
    THEROLE->registerObject(beam, 0);
    beam->launch(this, at, -HALF_PI, BEAM_SPREAD, BEAM_RATE, BEAM_RAMP);
    beam->netPostReplicateAll();
    beam->netPostSpawnAll();
    layer->netAddChild(beam);
}
