#pragma once
// The remote-call shapes the pick-up kinds share. Each kind registers its
// own message classes derived from these (one per call), so every call has
// a class of its own on the wire.
//
//   typed spawn    type (varint), x, y (16-bit floats)
//   motion sync    x, y, velocity x, velocity y (16-bit floats)
//
// z never travels: the receiver uses 0. A type outside the kind's table or
// a value that is not finite makes the call unacceptable: a receiver drops
// it like a malformed command.
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/present/Math3D.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/MachineRole.h"

#include <cmath>

template <class Kind>
class PickupTypedSpawnCall : public RPC {
public:
    PickupTypedSpawnCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Kind::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(type);
        p.doFloat(x);
        p.doFloat(y);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && Kind::isType(type) && std::isfinite(x) && std::isfinite(y);
    }
    void execute() override { static_cast<Kind*>(target)->local_spawn(type, Vector3(x, y, 0.0f)); }
    void fill(int newType, const Vector3& at)
    {
        type = newType;
        x = wireFloat(*this, at.x);
        y = wireFloat(*this, at.y);
    }
    int type = 0;
    float x = 0.0f;
    float y = 0.0f;
};

template <class Kind>
class PickupMotionSyncCall : public RPC {
public:
    PickupMotionSyncCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Kind::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(vx);
        p.doFloat(vy);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(vx) &&
               std::isfinite(vy);
    }
    void execute() override
    {
        static_cast<Kind*>(target)->local_syncMotion(Vector3(x, y, 0.0f), Vector3(vx, vy, 0.0f));
    }
    void fill(const Vector3& at, const Vector3& velocity)
    {
        x = wireFloat(*this, at.x);
        y = wireFloat(*this, at.y);
        vx = wireFloat(*this, velocity.x);
        vy = wireFloat(*this, velocity.y);
    }
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
};
