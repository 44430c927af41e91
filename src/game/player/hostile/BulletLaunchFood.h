#pragma once
// A piece of food the chef boss throws: one picture of its sheet, tumbling
// along a straight line; it hits the first ship it touches (radius 10). Off
// screen it lives on while inside the play field or flying back into it.
#include "game/player/DamageSource.h"

#include <cstdint>

class BulletLaunchFood : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    static constexpr float RADIUS = 10.0f;

    BulletLaunchFood();

    void tick(double time, double dt) override;
    // GameObject's part, the kind (a signed variable-length integer) and the
    // speed as a 16-bit float.
    void netReplicate(Packet& packet) override;
    // The picture of `kind` again.
    void netPostReplicate() override;

    // `kind` indexes the sheet "ironchefProjectiles"; a received one outside
    // the sheet is clamped into it.
    void launch(int32_t kind, const Vector3& position, float heading, float speed);
    virtual void local_launch(int32_t kind, const Vector3& position, float heading, float speed);

    int32_t kind = 0;
    float speed = 0.0f;
    float spin = 0.0f; // radians per second, this machine's own

private:
    void showKind();
};
