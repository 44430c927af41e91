#include "game/player/weapons/StraightShot.h"

#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/Skin.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/player/PlayerInfo.h"
#include "game/player/weapons/BulletRules.h"
#include "game/player/weapons/OwnedLaunchCall.h"

#include <cmath>

// Never spawned itself: only its subclasses travel.
OVX_DEFINE_CLASS_RAW_ID(StraightShot, DamageSource, classIdOf(L"StraightShot"))

namespace {

// Owner, x, y, heading; z arrives as 0.
class StraightShotLaunchCall : public OwnedLaunchCall<StraightShot, false> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(StraightShotLaunchCall, RPC, classIdOf(L"StraightShotLaunchCall"))

} // namespace

void StraightShot::useSkin(const wchar_t* key)
{
    Skin* skin = skinOrNull(key);
    setQuad(skin);
}

void StraightShot::launch(PlayerInfo* owner, const Vector3& at, float heading_)
{
    StraightShotLaunchCall m;
    m.fill(owner, at, heading_);
    m.call(this);
}

void StraightShot::local_launch(PlayerInfo* owner, const Vector3& at, float heading_)
{
    onLaunch(owner);
    launchFrame = ovx ? ovx->frameNumber : -1;
    position = at;
    update();
    setHeading(heading_);
    rotation.z = heading;
    update();
}

void StraightShot::netPostReplicate()
{
    DamageSource::netPostReplicate();
    // A copy holds its state as of the end of the sender's frame.
    launchFrame = frameHeldByCopy();
}

void StraightShot::tick(double time, double dt)
{
    // Made inside a server frame after its layer was walked, and on a client
    // at the start of its frame: flown from the next frame on everywhere.
    if (ovx && ovx->frameNumber == launchFrame) {
        DamageSource::tick(time, dt);
        return;
    }
    speed = static_cast<float>(speed + acceleration * dt);
    position = position + headingVector * static_cast<float>(speed * dt);
    update();
    if (onServer()) {
        if (bOffScreenFirst) {
            if (!(!bHidden && bullets::removeOffScreen(*this)))
                if (CollisionShape* shape = touchedShape())
                    hit(shape);
        } else {
            if (CollisionShape* shape = touchedShape())
                hit(shape);
            if (!bHidden)
                bullets::removeOffScreen(*this);
        }
    }
    DamageSource::tick(time, dt);
}

CollisionShape* StraightShot::touchedShape()
{
    GameControllerFace* gc = currentGameController();
    return gc ? bullets::touchingShape(gc->crashTargets, position, hitRadius) : nullptr;
}
