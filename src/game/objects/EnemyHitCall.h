#pragma once
// The hit message: every machine runs the enemy's local_onHit. Enemy kinds
// that register a message class of their own for it derive from this one.
#include "engine/core/RPC.h"
#include "engine/present/Math3D.h"

class EnemyHitCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    EnemyHitCall();
    // The source by reference, x and y (16-bit floats), the killed bit.
    void serialize(Packet& packet) override;
    void addPropertiesTo(PropertyContainer* container) override;
    const RuntimeClass* getTargetClass() const override;
    // The source is null or a play-field object.
    bool isAcceptable() const override;
    void execute() override;

    OvxBase* source = nullptr;
    Vector3 position;
    bool bKilled = false;
};
