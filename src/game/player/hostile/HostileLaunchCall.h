#pragma once
// The launch message of a straight-flying enemy shot, run on every machine:
// x, y, heading and speed (z is never carried: 0), and with `bWithIndex`
// first a picture index. Each bullet class registers its own message class
// derived from it.
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/present/Math3D.h"

#include <cmath>
#include <cstdint>

class RuntimeClass;

template <class Bullet, bool bWithIndex = false>
class HostileLaunchCall : public RPC {
public:
    HostileLaunchCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Bullet::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        if constexpr (bWithIndex)
            p.doInt(index);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(heading);
        p.doFloat(speed);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(heading) &&
               std::isfinite(speed);
    }
    void execute() override
    {
        auto* bullet = static_cast<Bullet*>(target);
        if constexpr (bWithIndex)
            bullet->local_launch(index, Vector3(x, y, 0.0f), heading, speed);
        else
            bullet->local_launch(Vector3(x, y, 0.0f), heading, speed);
    }
    // The sender's numbers as the message carries them, so that the server
    // flies from the numbers its clients read.
    void fill(const Vector3& at, float heading_, float speed_)
    {
        x = Packet::quantizeFloat(at.x);
        y = Packet::quantizeFloat(at.y);
        heading = Packet::quantizeFloat(heading_);
        speed = Packet::quantizeFloat(speed_);
    }
    int index = 0;
    float x = 0.0f;
    float y = 0.0f;
    float heading = 0.0f;
    float speed = 0.0f;
};
