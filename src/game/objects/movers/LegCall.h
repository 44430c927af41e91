#pragma once
// What the remote calls of the leg kinds share: they run on every machine,
// no client may make them, and their target is a leg of one kind. Each
// kind's own start message (LegStartCall) carries Mover::start's arguments;
// legs are started through Mover::start, so these arrive only in a forged
// or replayed stream and then start the leg as that would.
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyFloat.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/Enemy.h"

template <class Leg>
class LegCall : public RPC {
public:
    LegCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Leg::classRecord; }
    Leg* leg() const { return static_cast<Leg*>(target); }
};

template <class Leg>
class LegStartCall : public LegCall<Leg> {
public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(x);
        packet.doFloat(y);
        packet.doFloat(angle);
        packet.doPointer(frame);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyFloat(L"", 0, &x));
        container->addChild(new PropertyFloat(L"", 0, &y));
        container->addChild(new PropertyFloat(L"", 0, &angle));
        container->addChild(new PropertyPointer(L"", 0, &frame, &Enemy::classRecord));
    }
    void execute() override { this->leg()->local_start({x, y, 0.0f}, angle, frame); }

    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    Enemy* frame = nullptr;
};
