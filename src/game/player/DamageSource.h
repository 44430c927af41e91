#pragma once
// Whatever hurts what it touches: the base of the bullets, the eggs enemies
// lay and the weapons' outlets. It carries its damage, the kind bits the
// target's masks read, whether it ends at its first hit and whether its
// launch counts as a shot.
//
// The one road of a hit: the server finds the overlap and calls hit (or
// hitAt with its own point); a remote call then runs local_hit on every
// machine, once per hit, so every machine takes the same health off the same
// target and counts the same statistics.
#include "game/objects/GameObject.h"

#include <cstdint>

class PlayerInfo;

class DamageSource : public GameObject {
    OVX_DECLARE_CLASS();

public:
    // Kind bits (the targets' damage masks read them).
    static constexpr uint32_t KIND_CRASH = 1;
    static constexpr uint32_t KIND_LASER = 2;
    static constexpr uint32_t KIND_LIGHTNING = 4;
    static constexpr uint32_t KIND_PLASMA = 8;
    static constexpr uint32_t KIND_CRAZY = 16;
    static constexpr uint32_t KIND_FORK = 64;
    static constexpr uint32_t KIND_GLOP = 128;

    DamageSource();

    // At the start of every launch, on every machine (inside the launch
    // body): the owner through the owner call, then one shot fired when the
    // source counts as one and has an owner.
    virtual void onLaunch(PlayerInfo* owner);
    // One hit of the shape's owner at `point`, on every machine. Overrides
    // (effects, sounds) call this first.
    virtual void local_hit(CollisionShape* shape, const Vector3& point);

    // Server: this source's test met `shape`. Every machine then hits it at
    // the server's position of the source: a client runs the call before
    // its copy of the source has moved in that frame, so its own position
    // lags a frame's flight behind.
    void hit(CollisionShape* shape);
    // Sends the point hit (x and y as the message carries them). Inside the
    // hit message it runs here only.
    void hitAt(CollisionShape* shape, const Vector3& point);

    uint32_t damageKind = 0;
    int32_t damage = 1;
    bool bDiesOnHit = true;
    bool bCountsAsShot = true;
};
