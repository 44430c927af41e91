#pragma once
// The invisible damaging part of a blast: a circle growing from nothing to
// its radius that hits, once each, the enemy and hazard shapes listed when
// it was made, for its player, with a damage running linearly from start
// to end as it grows. Its creator shows the ring and plays the sound. The
// server runs it; the hits reach every machine as calls.
//
// Made by a dying bomb here and, through the construct entry, by the
// player library's flu-glop and rocket bullets.
#include "game/objects/GameObject.h"
#include "game/player/hostile/ShockwaveEntry.h"

#include <cstdint>

class Shockwave : public GameObject, public ShockwaveEntry {
    OVX_DECLARE_CLASS();

public:
    Shockwave();

    // Server only: grows, and hits the listed shapes it has reached. It
    // ticks neither a timed state nor children.
    void tick(double time, double dt) override;
    // GameObject's part, radius (16-bit float), start and end damage and
    // the damage flags (varints), growth rate and progress (16-bit floats).
    // The target list stays with the server.
    void netReplicate(Packet& packet) override;

    // The construct entry: owner (a player, or null), position, radius,
    // damage from start to end, flags, growth per second.
    void construct(OvxBase* owner, const Vector3& at, float radius, int32_t start, int32_t end, uint32_t flags,
                   float rate) override;
    virtual void local_construct(OvxBase* owner, const Vector3& at, float radius, int32_t start, int32_t end,
                                 uint32_t flags, float rate);
    // Sender; every machine hits the shape's owner for `damage` at `at`.
    void hitShape(OvxBase* shape, int32_t damage, const Vector3& at);
    void local_hitShape(OvxBase* shape, int32_t damage, const Vector3& at);

    // The current damage: linear from start to end, truncated toward zero.
    int32_t currentDamage() const;

    // Holders of the shapes still to be hit (server only).
    OvxBase targets;
    uint32_t damageFlags = 0;
    float maxRadius = 0.0f;
    int32_t startDamage = 0;
    int32_t endDamage = 0;
    double growthRate = 0.0; // progress per second
    float progress = 0.0f;
};
