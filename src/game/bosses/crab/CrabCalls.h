#pragma once
// The construct messages of the crab's tentacles and segments, run on every
// machine. Each tentacle kind and each segment kind registers its own class
// derived from these (same layout, its own target class); its construct
// sender sends that class through sendTentacleConstruct / sendSegmentConstruct.
//
//   tentacle: target; x, y, angle (16-bit floats); type (integer). z is 0.
//   segment:  target; x, y, scale, chainScale (16-bit floats); bMirrored (bit).
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/present/Math3D.h"
#include "game/objects/MachineRole.h"

#include <cmath>

class RuntimeClass;

template <class Kind>
class CrabTentacleConstructCall : public RPC {
public:
    CrabTentacleConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Kind::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(angle);
        p.doInt(type);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(angle);
    }
    // Virtual: the target's own kind builds itself.
    void execute() override { static_cast<Kind*>(target)->local_construct(Vector3(x, y, 0.0f), angle, type); }
    float x = 0.0f, y = 0.0f, angle = 0.0f;
    int type = 0;
};

template <class Kind>
class CrabSegmentConstructCall : public RPC {
public:
    CrabSegmentConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Kind::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(scale);
        p.doFloat(chainScale);
        p.doBool(bMirrored);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(scale) &&
               std::isfinite(chainScale) && scale > 0.0f && chainScale > 0.0f;
    }
    void execute() override
    {
        static_cast<Kind*>(target)->local_construct(Vector3(x, y, 0.0f), scale, chainScale, bMirrored);
    }
    float x = 0.0f, y = 0.0f, scale = 1.0f, chainScale = 1.0f;
    bool bMirrored = false;
};

// The sender's numbers as the message carries them when it leaves this
// machine, so that the server builds from what its clients read.
template <class Call, class Tentacle>
void sendTentacleConstruct(Tentacle& tentacle, const Vector3& at, float angle, int type)
{
    Call m;
    m.x = wireFloat(m, at.x);
    m.y = wireFloat(m, at.y);
    m.angle = wireFloat(m, angle);
    m.type = type;
    m.call(&tentacle);
}

template <class Call, class Segment>
void sendSegmentConstruct(Segment& segment, const Vector3& at, float scale, float chainScale, bool bMirrored)
{
    Call m;
    m.x = wireFloat(m, at.x);
    m.y = wireFloat(m, at.y);
    m.scale = wireFloat(m, scale);
    m.chainScale = wireFloat(m, chainScale);
    m.bMirrored = bMirrored;
    m.call(&segment);
}
