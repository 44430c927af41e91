/*
 * Shared machinery for timed beams. Subclasses pick a sprite and loop with useKind, call startBeam
 * in their launch and notePosted after a copy arrives, then build a skin and hand it to adoptSkin.
 * Their ticks skip the launch frame, use hitFirstShip and endIfOver on the server, and use
 * endSoundAfterHold on clients.
 */
#include "game/player/hostile/HostileBeam.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Quad.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/player/hostile/BeamEnvelope.h"
#include "game/player/hostile/HostileShot.h"
#include "game/player/weapons/BulletRules.h"

HostileBeam::HostileBeam()
{
    damageKind = 0;
    damage = 1;
    bCountsAsShot = true;
    // Unlike straight shots a beam survives its hits, so an open beam can hit again on every tick.
    bDiesOnHit = false;
}

HostileBeam::~HostileBeam()
{
    // The skin is this beam's own; the node must not delete it again.
    pSkin = nullptr;
}

void HostileBeam::useKind(const wchar_t* soundKey, const wchar_t* quadKey)
{
    sound = soundOrNull(soundKey);
    classprop_pRefQuad = hostile::quadOrNull(quadKey);
}

bool HostileBeam::inLaunchFrame() const
{
    return ovx && ovx->frameNumber == launchFrame;
}

void HostileBeam::notePosted()
{
    launchFrame = frameHeldByCopy();
}

void HostileBeam::startBeam(OvxBase* anchor_, const Vector3& at, float heading_, float uniformScale)
{
    onLaunch(nullptr);
    // Recording the current frame makes inLaunchFrame true for the rest of this frame.
    launchFrame = ovx ? ovx->frameNumber : -1;
    anchor.set(anchor_);
    position = at;
    update();
    setHeading(heading_);
    rotation.z = heading;
    update();
    setScaleUniform(uniformScale);
}

bool HostileBeam::hasPicture(const wchar_t* what)
{
    if (classprop_pRefQuad)
        return true;
    OVX_ASSERT_TEXT(!onServer(), L"classprop_pRefQuad!=NULL");
    OVX_LOG(L"%s without a picture arrived; it stays inert.", what);
    return false;
}

void HostileBeam::adoptSkin(std::unique_ptr<Quad> skin)
{
    // pSkin is cleared first because the move below frees any skin adopted earlier, which pSkin
    // may still name.
    pSkin = nullptr;
    ownSkin = std::move(skin);
    setQuad(ownSkin.get());
    update();
}

void HostileBeam::hitFirstShip(const std::function<bool(CollisionShape&)>& meets)
{
    GameControllerFace* gc = currentGameController();
    // A bare copy without a sprite never hits. Ships are tried in list order, and at most one is
    // hit.
    if (!gc || !classprop_pRefQuad)
        return;
    for (BasicLink* link = gc->playerShapes.firstChild; link; link = link->next) {
        CollisionShape* shape = bullets::candidateShape(link);
        if (shape && meets(*shape)) {
            hit(shape);
            return;
        }
    }
}

bool HostileBeam::endIfOver(float progress)
{
    // A lost anchor ends the beam before its life runs out, and a beam that is already dead stays
    // dead.
    if (progress >= 1.0f || !anchor.target)
        bDead = true;
    return bDead;
}

void HostileBeam::endSoundAfterHold(float before, float now, float holdEnd, float fade)
{
    // Fires only on the tick that crosses holdEnd, such as before 0.79 and now 0.81 with holdEnd
    // 0.8, and only while the loop is playing.
    if (before < holdEnd && now >= holdEnd && soundEmitter.channel)
        hostile::endBeamSound(soundEmitter, fade);
}
