#pragma once
// The intangible switch as a message: every machine runs the target's
// local_setIntangible. Group kinds register message classes of their own
// for it (same argument, same body) on this base.
#include "engine/core/Packet.h"
#include "engine/core/PropertyBool.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/RPC.h"
#include "game/objects/GameObject.h"

class IntangibleCall : public RPC {
public:
    IntangibleCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doBool(b);
    }
    void addPropertiesTo(PropertyContainer* container) override { container->addChild(new PropertyBool(L"", 0, &b)); }
    const RuntimeClass* getTargetClass() const override { return &GameObject::classRecord; }
    void execute() override { static_cast<GameObject*>(target)->local_setIntangible(b); }

    bool b = false;
};
