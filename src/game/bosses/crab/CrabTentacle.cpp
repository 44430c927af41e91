/*
 * Runs a tentacle group. local_construct places the group and builds one to three plain limb
 * segments as children, mirrored when the tentacle sits at negative x. Each tick the group hands
 * its world matrix to the first live member, and each segment hands its own to the next, so the
 * chain hangs from the group. setPose sends four angles and a speed; the body gives each segment
 * its angle, a delay that grows from root to tip, and a rate that changes by PERIOD_STEP at each
 * step. Members are counted and indexed over live CrabSegment children only.
 */
#include "game/bosses/crab/CrabTentacle.h"

#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/bosses/crab/CrabCalls.h"
#include "game/bosses/crab/CrabSegmentTentacle.h"
#include "game/bosses/crab/CrabTentacleSegments.h"
#include "game/objects/MachineRole.h"
#include "game/objects/MoverController.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(CrabTentacle, EnemyGroup, classIdOf(L"CrabTentacle"))

namespace {

class CrabTentacleConstruct : public CrabTentacleConstructCall<CrabTentacle> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CrabTentacleConstruct, RPC)

// a0, a1, a2, a3, speed (16-bit floats).
class CrabTentaclePoseCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    CrabTentaclePoseCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &CrabTentacle::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        for (float& v : values)
            p.doFloat(v);
    }
    bool isAcceptable() const override
    {
        for (float v : values)
            if (!std::isfinite(v))
                return false;
        // All five values must be finite and the speed above 0.
        return RPC::isAcceptable() && values[4] > 0.0f;
    }
    void execute() override
    {
        static_cast<CrabTentacle*>(target)->local_setPose(values[0], values[1], values[2], values[3], values[4]);
    }
    float values[5] = {};
};
OVX_DEFINE_CLASS(CrabTentaclePoseCall, RPC)

struct LimbSegment {
    // x is the offset along the previous member's axis; scale is the segment's uniform scale;
    // chainScale is passed on to the segment.
    float x, scale, chainScale;
};
// Per type, root first; x along the previous member's axis.
constexpr LimbSegment LIMB1[] = {{0.0f, 0.75f, 1.0f}};
constexpr LimbSegment LIMB2[] = {{0.0f, 1.0f, 1.0f}, {CrabTentacle::LINK_LENGTH, 0.75f, 1.0f}};
constexpr LimbSegment LIMB3[] = {
    {0.0f, 1.0f, 1.0f}, {CrabTentacle::LINK_LENGTH, 0.75f, 1.0f}, {CrabTentacle::LINK_LENGTH, 0.75f, 0.75f}};

} // namespace

void CrabTentacle::construct(const Vector3& at, float angle, int type)
{
    sendTentacleConstruct<CrabTentacleConstruct>(*this, at, angle, type);
}

void CrabTentacle::local_construct(const Vector3& at, float angle, int type)
{
    Enemy::local_init();
    if (MoverController* mc = getMoverController())
        mc->placeAt(at.x, at.y, 0.0f, angle, nullptr);
    // A tentacle exactly at x = 0 counts as unmirrored.
    const bool bMirrored = at.x < 0.0f;
    auto build = [&](const LimbSegment* segments, int n) {
        for (int i = 0; i < n; ++i)
            addSegment<CrabSegmentTentacle>(Vector3(segments[i].x, 0.0f, 0.0f), segments[i].scale,
                                            segments[i].chainScale, bMirrored);
    };
    // A type other than 1, 2 or 3 builds no segments.
    switch (type) {
    case 1: build(LIMB1, 1); break;
    case 2: build(LIMB2, 2); break;
    case 3: build(LIMB3, 3); break;
    default: break;
    }
}

void CrabTentacle::tick(double time, double dt)
{
    // The root gets this tick's matrix before the members tick.
    if (CrabSegment* root = memberAt(0))
        root->setPostMatrix(worldMatrix);
    EnemyGroup::tick(time, dt);
}

void CrabTentacle::setPose(float a0, float a1, float a2, float a3, float speed)
{
    CrabTentaclePoseCall m;
    const float values[5] = {a0, a1, a2, a3, speed};
    for (int i = 0; i < 5; ++i)
        m.values[i] = wireFloat(m, values[i]);
    m.call(this);
}

void CrabTentacle::local_setPose(float a0, float a1, float a2, float a3, float speed)
{
    // A speed not above 0, NaN included, leaves the pose unchanged.
    if (!(speed > 0.0f))
        return;
    const int n = countMembers();
    float delay = 0.0f;
    float period = 1.0f / speed;
    for (int i = 0; i < n; ++i) {
        // Angles count from the tip: the last member always gets a0 and the root gets a(n-1). With
        // n = 3, the root takes a2, the middle a1 and the tip a0. Any member with k of 3 or more
        // takes a3.
        const int k = n - 1 - i;
        const float angle = k == 0 ? a0 : k == 1 ? a1 : k == 2 ? a2 : a3;
        if (CrabSegment* s = memberAt(i))
            s->setTargetAngle(angle, delay, 1.0f / period);
        // Member i starts after DELAY_STEP times the sum of the earlier periods, and its period is
        // PERIOD_STEP^i / speed. Example: speed 2 gives the root delay 0 and rate 2, and the next
        // member delay 0.5 * DELAY_STEP and rate 2 / PERIOD_STEP.
        delay += period * DELAY_STEP;
        period *= PERIOD_STEP;
    }
}

int CrabTentacle::countMembers() const
{
    int n = 0;
    // Dead children and children that are not segments are skipped, so this counts exactly what
    // memberAt indexes.
    for (BasicLink* c = firstChild; c; c = c->next)
        if (!c->bDead && dynamic_cast<CrabSegment*>(static_cast<OvxBase*>(c)))
            ++n;
    return n;
}

CrabSegment* CrabTentacle::memberAt(int index) const
{
    int i = 0;
    for (BasicLink* c = firstChild; c; c = c->next) {
        // Indexing skips the same children that countMembers skips, so memberAt(countMembers() -
        // 1) is the last live segment.
        auto* s = c->bDead ? nullptr : dynamic_cast<CrabSegment*>(static_cast<OvxBase*>(c));
        if (s && i++ == index)
            return s;
    }
    return nullptr;
}

CrabSegment* CrabTentacle::lastMember() const
{
    const int n = countMembers();
    // A tentacle with no live segments gives null.
    return n > 0 ? memberAt(n - 1) : nullptr;
}
