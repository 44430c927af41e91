/*
 * Helpers shared by the bullet classes: a filter that picks testable shapes from a target list, a
 * point-in-reach test over such a list, off-screen removal, and the register and finish steps that
 * bullets::fire wraps around a launch.
 */
#include "game/player/weapons/BulletRules.h"

#include "engine/core/ObjectRefHolder.h"
#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameObject.h"

namespace bullets {

CollisionShape* candidateShape(BasicLink* link)
{
    // Each target-list link is taken as an OvxBase; a dead or inactive entry is skipped before any
    // cast.
    auto* entry = static_cast<OvxBase*>(link);
    if (entry->bDead || entry->bInactive)
        return nullptr;
    // An entry that is not an ObjectRefHolder, or whose target is not a CollisionShape, gives
    // null.
    auto* holder = dynamic_cast<ObjectRefHolder*>(entry);
    auto* shape = holder ? dynamic_cast<CollisionShape*>(holder->ref.target) : nullptr;
    if (!shape || shape->bDead || !shape->bActive || !shape->bOnScreen)
        return nullptr;
    GameObject* owner = shape->getOwner();
    if (!owner || owner->bDead || owner->bIntangible)
        return nullptr;
    return shape;
}

CollisionShape* touchingShape(OvxBase& targets, const Vector3& position, float extra)
{
    // The first candidate in list order wins, not the nearest.
    for (BasicLink* link = targets.firstChild; link; link = link->next) {
        CollisionShape* shape = candidateShape(link);
        if (!shape)
            continue;
        const Vector3 d = position - shape->centre;
        const float reach = shape->radius + extra;
        // Squared distances are compared, so no square root is needed. The test is strict: with
        // radius 10 and extra 2, a point exactly 12 away is not touching.
        if (d.x * d.x + d.y * d.y + d.z * d.z < reach * reach)
            return shape;
    }
    return nullptr;
}

bool removeOffScreen(GameObject& bullet)
{
    bullet.refreshVisibility();
    if (bullet.bVisible)
        return false;
    bullet.bDead = true;
    return true;
}

void registerBullet(OvxBase* bullet)
{
    // Id 0 asks the current role for no preset id.
    NetRole::getCurrent()->registerObject(bullet, 0);
}

void finishFiring(OvxBase* bullet, OvxBase* layer)
{
    // Post-replicate and post-spawn both come before the layer link, so the bullet joins the layer
    // fully set up.
    bullet->netPostReplicateAll();
    bullet->netPostSpawnAll();
    layer->netAddChild(bullet);
}

} // namespace bullets
