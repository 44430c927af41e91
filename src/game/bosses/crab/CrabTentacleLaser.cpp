/*
 * Builds a laser tentacle: the shared limb from CrabTentacle, then one laser-emitter segment as
 * the last member, with a chain scale set by the tentacle type. construct sends this kind's own
 * message so that local_construct runs, and getLaserSegment finds the emitter by checking the last
 * member.
 */
#include "game/bosses/crab/CrabTentacleLaser.h"

#include "engine/core/Logger.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "game/bosses/crab/CrabCalls.h"
#include "game/bosses/crab/CrabSegmentLaser.h"
#include "game/bosses/crab/CrabTentacleSegments.h"

OVX_DEFINE_NETWORKED_CLASS_ID(CrabTentacleLaser, CrabTentacle, classIdOf(L"CrabTentacleLaser"))

namespace {

constexpr float TIP_CHAIN_LONG = 0.75f;
constexpr float TIP_CHAIN_OTHERWISE = 0.5625f;

class CrabTentacleLaserConstruct : public CrabTentacleConstructCall<CrabTentacleLaser> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CrabTentacleLaserConstruct, RPC)

} // namespace

// Only types 1 and 2 get the longer scale; type 3, or any other type, gets 0.5625.
float CrabTentacleLaser::tipChainScale(int type)
{
    return type == 1 || type == 2 ? TIP_CHAIN_LONG : TIP_CHAIN_OTHERWISE;
}

void CrabTentacleLaser::construct(const Vector3& at, float angle, int type)
{
    sendTentacleConstruct<CrabTentacleLaserConstruct>(*this, at, angle, type);
}

void CrabTentacleLaser::local_construct(const Vector3& at, float angle, int type)
{
    CrabTentacle::local_construct(at, angle, type);
    // The emitter sits at (TIP_X, 0, 0) at full scale and is mirrored whenever the root is on the
    // crab's left side, as the limb is.
    addSegment<CrabSegmentLaser>(Vector3(TIP_X, 0.0f, 0.0f), 1.0f, tipChainScale(type), at.x < 0.0f);
}

CrabSegmentLaser* CrabTentacleLaser::getLaserSegment() const
{
    auto* tip = dynamic_cast<CrabSegmentLaser*>(lastMember());
    if (!tip)
        OVX_LOG(L"CrabTentacleLaser::getLaserSegment: the last member is no emitter.");
    return tip;
}
