#pragma once
// The launch message of a bullet that may belong to a player, run on every
// machine: the owner (a player or none), x, y, heading and, with
// `bWithSpeed`, the speed; z is never carried (0). Each bullet class
// registers its own message class derived from it.
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/present/Math3D.h"
#include "game/player/PlayerInfo.h"

#include <cmath>

class RuntimeClass;

template <class Bullet, bool bWithSpeed>
class OwnedLaunchCall : public RPC {
public:
    OwnedLaunchCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Bullet::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(owner);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(heading);
        if constexpr (bWithSpeed)
            p.doFloat(speed);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &owner, &PlayerInfo::classRecord));
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && (!owner || dynamic_cast<PlayerInfo*>(owner)) && std::isfinite(x) &&
               std::isfinite(y) && std::isfinite(heading) && std::isfinite(speed);
    }
    void execute() override
    {
        auto* bullet = static_cast<Bullet*>(target);
        auto* player = dynamic_cast<PlayerInfo*>(owner);
        if constexpr (bWithSpeed)
            bullet->local_launch(player, Vector3(x, y, 0.0f), heading, speed);
        else
            bullet->local_launch(player, Vector3(x, y, 0.0f), heading);
    }
    // The sender's numbers as the message carries them, so that the sender
    // flies from the numbers every machine reads.
    void fill(PlayerInfo* owner_, const Vector3& at, float heading_, float speed_ = 0.0f)
    {
        owner = owner_;
        x = Packet::quantizeFloat(at.x);
        y = Packet::quantizeFloat(at.y);
        heading = Packet::quantizeFloat(heading_);
        speed = Packet::quantizeFloat(speed_);
    }
    OvxBase* owner = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float heading = 0.0f;
    float speed = 0.0f;
};
