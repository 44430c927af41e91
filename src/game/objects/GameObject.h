#pragma once
// The base of every object that takes part in play (ships and their items,
// weapons, bullets, pick-ups, enemies, hazards, bosses): a drawable with an
// owning player, an intangible switch, three damage-kind masks, base points,
// owned collision shapes, a heading and the server's crash test.
//
// Every concrete game object is registered with the network role and exists
// on every machine; changes travel as remote calls whose local_ bodies run
// everywhere.
#include "engine/core/ObjectRef.h"
#include "engine/present/Renderable.h"

#include <cstdint>

class CollisionShape;
class PlayerInfoFace;

class GameObject : public Renderable {
    OVX_DECLARE_CLASS();

public:
    GameObject();
    // Clears the player, then destroys every shape.
    ~GameObject() override;

    void render() override;
    // OvxBase's part, the player, x, y, rotation z, scale x, y, heading (16-bit
    // floats), the intangible bit, then the shapes by reference. A copy has
    // z 0, rotations about x and y 0 and scale z 1.
    void netReplicate(Packet& packet) override;
    // Renderable's update, then each live, active shape's.
    void update() override;
    // Replicates the new state, then runs local_onStateChange everywhere.
    void onStateChange() override;

    // basePoints x 1, 3 or 9 by the game's difficulty (1 outside a game).
    virtual int calcPoints();
    // The damage dealt; the base deals none.
    virtual int takeDamage(GameObject* source, int amount, uint32_t damageFlags, const Vector3& position,
                           CollisionShape* hitShape);
    virtual void local_setIntangible(bool b);
    virtual void local_onStateChange();
    virtual void local_onCrash(CollisionShape* own, CollisionShape* other);

    // The engine frame in which a copy read now is not moved (-1: none). A
    // copy holds the sender's state after the sender's turn, so it moves on
    // from the next frame, as the original does; the world a joining client
    // reads holds the server's state before its turn, so it moves in this
    // frame, as the server's objects do.
    static int frameHeldByCopy();

    // The owning player; fatal ("playerOwner!=NULL") when there is none.
    PlayerInfoFace* getPlayerOwner();
    OvxBase* getPlayerOwnerObject() const { return playerOwner.target; }

    // Remote senders; every machine runs the change. A player is null or an
    // object of the registered player class.
    void setPlayerOwner(OvxBase* player);
    void local_setPlayerOwner(OvxBase* player);
    void setIntangible(bool b);
    void crash(CollisionShape* own, CollisionShape* other);

    // Attaches a new shape, in code that runs on every machine (a remote
    // body): create, register, set up, post-replicate and post-spawn, then
    // link under `shapes`. The same calls in the same order everywhere give
    // the shapes the same ids.
    CollisionShape* addShape(const Vector3& offset, float radius);
    // An ObjectRefHolder for each live, active shape, appended to `list`.
    void registerShapes(OvxBase& list);
    // The server's crash test against the game controller's crash targets:
    // each active own shape reports the first target it touches, in list
    // order; inactive, off-screen, intangible and dead targets are skipped.
    void checkCrashCollisions();
    void checkCrashCollisions(OvxBase& targets);

    void setPosition(float x, float y, float z);
    // heading and headingVector together.
    void setHeading(float radians);
    // Runs calcVisibility at most once a frame while the object is shown.
    void refreshVisibility();

    bool bIntangible = false;
    bool bDrawChildrenFirst = false;
    uint32_t damageImmuneFlags = 0;
    uint32_t damageResistFlags = 0; // damage x 0.85
    uint32_t damageWeakFlags = 0;   // damage x 1.25
    int32_t basePoints = 0;
    // Its children are the object's shapes, in the order they were added. A
    // member node: no network id, not ticked by the tree.
    OvxBase shapes;
    ObjectRef playerOwner{this};
    float heading = 0.0f; // radians
    Vector3 headingVector;
    int32_t visibilityFrame = -1;
};
