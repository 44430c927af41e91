/*
 * A launch tentacle kind whose rest pose starts at 3 * PI / 8; its swing-back and throw rows match
 * CrabTentacleLaunch2. applyPose hands POSES to applyPoseRow, which sets the pose at the current
 * poseSpeed, and construct sends this class's own construct message.
 */
#include "game/bosses/crab/CrabTentacleLaunch3.h"

#include "engine/core/RuntimeClass.h"
#include "game/bosses/crab/CrabCalls.h"

OVX_DEFINE_NETWORKED_CLASS_ID(CrabTentacleLaunch3, CrabTentacleLaunch, classIdOf(L"CrabTentacleLaunch3"))

namespace {
constexpr float PI = 3.1415927f;

class CrabTentacleLaunch3Construct : public CrabTentacleConstructCall<CrabTentacleLaunch3> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CrabTentacleLaunch3Construct, RPC)
} // namespace

// Rest, swing back, throw.
const float CrabTentacleLaunch3::POSES[3][3] = {
    {3 * PI / 8, -PI / 2, -PI / 4},
    {PI / 2, 3 * PI / 4, PI / 4},
    {PI / 4, -PI / 2, -PI / 4},
};

void CrabTentacleLaunch3::applyPose(int kind)
{
    applyPoseRow(POSES, kind);
}

void CrabTentacleLaunch3::construct(const Vector3& at, float angle, int type)
{
    sendTentacleConstruct<CrabTentacleLaunch3Construct>(*this, at, angle, type);
}
