/*
 * A launch tentacle kind whose rest, swing-back and throw rows all differ from the other two
 * kinds. applyPose passes its POSES table to applyPoseRow, and construct sends this class's own
 * construct message.
 */
#include "game/bosses/crab/CrabTentacleLaunch1.h"

#include "engine/core/RuntimeClass.h"
#include "game/bosses/crab/CrabCalls.h"

OVX_DEFINE_NETWORKED_CLASS_ID(CrabTentacleLaunch1, CrabTentacleLaunch, classIdOf(L"CrabTentacleLaunch1"))

namespace {
constexpr float PI = 3.1415927f;

class CrabTentacleLaunch1Construct : public CrabTentacleConstructCall<CrabTentacleLaunch1> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CrabTentacleLaunch1Construct, RPC)
} // namespace

// Rest, swing back, throw.
const float CrabTentacleLaunch1::POSES[3][3] = {
    {PI / 4, -PI / 2, -3 * PI / 8},
    {PI / 4, 5 * PI / 8, PI / 2},
    {-PI / 8, -PI / 2, -PI / 4},
};

void CrabTentacleLaunch1::applyPose(int kind)
{
    // Pose numbers outside 1..3 change nothing, because applyPoseRow ignores them.
    applyPoseRow(POSES, kind);
}

void CrabTentacleLaunch1::construct(const Vector3& at, float angle, int type)
{
    sendTentacleConstruct<CrabTentacleLaunch1Construct>(*this, at, angle, type);
}
