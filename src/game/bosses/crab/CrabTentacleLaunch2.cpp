/*
 * A launch tentacle kind that shares its swing-back and throw rows with CrabTentacleLaunch3 and
 * differs only in the rest pose's first angle, PI / 8. applyPose feeds POSES to applyPoseRow, and
 * construct sends this class's own construct message.
 */
#include "game/bosses/crab/CrabTentacleLaunch2.h"

#include "engine/core/RuntimeClass.h"
#include "game/bosses/crab/CrabCalls.h"

OVX_DEFINE_NETWORKED_CLASS_ID(CrabTentacleLaunch2, CrabTentacleLaunch, classIdOf(L"CrabTentacleLaunch2"))

namespace {
constexpr float PI = 3.1415927f;

class CrabTentacleLaunch2Construct : public CrabTentacleConstructCall<CrabTentacleLaunch2> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CrabTentacleLaunch2Construct, RPC)
} // namespace

// Rest, swing back, throw.
const float CrabTentacleLaunch2::POSES[3][3] = {
    {PI / 8, -PI / 2, -PI / 4},
    {PI / 2, 3 * PI / 4, PI / 4},
    {PI / 4, -PI / 2, -PI / 4},
};

void CrabTentacleLaunch2::applyPose(int kind)
{
    applyPoseRow(POSES, kind);
}

void CrabTentacleLaunch2::construct(const Vector3& at, float angle, int type)
{
    sendTentacleConstruct<CrabTentacleLaunch2Construct>(*this, at, angle, type);
}
