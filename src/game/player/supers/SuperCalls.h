#pragma once
// The launch and detonate messages of the two super weapons: the launch
// carries the owner (a player or none) and x, y as 16-bit floats (z arrives
// as 0); detonate carries nothing. Both run on every machine.
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "game/player/PlayerInfo.h"

#include <cmath>

template <class Super>
class SuperLaunchCall : public RPC {
public:
    SuperLaunchCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Super::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(owner);
        p.doFloat(x);
        p.doFloat(y);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &owner, &PlayerInfo::classRecord));
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && (!owner || dynamic_cast<PlayerInfo*>(owner)) && std::isfinite(x) &&
               std::isfinite(y);
    }
    void execute() override
    {
        static_cast<Super*>(target)->local_launch(dynamic_cast<PlayerInfo*>(owner), Vector3(x, y, 0.0f));
    }
    OvxBase* owner = nullptr;
    float x = 0.0f, y = 0.0f;
};

template <class Super>
class SuperDetonateCall : public RPC {
public:
    SuperDetonateCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Super::classRecord; }
    void execute() override { static_cast<Super*>(target)->local_detonate(); }
};
