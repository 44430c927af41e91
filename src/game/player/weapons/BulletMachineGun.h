#pragma once
// The railgun's streaks. Each variant has a picture for the classic look and
// one for the alternative ship look, taken after the bullet's post-replicate
// (every machine, a joining client's copy too). A hit shows a flare at High
// detail, yellow-white or, in the alternative look, orange.
#include "game/player/weapons/BulletFast.h"

class BulletMachineGun : public BulletFast {
    OVX_DECLARE_CLASS();

public:
    BulletMachineGun();
    void netPostReplicate() override;
    void local_hit(CollisionShape* shape, const Vector3& point) override;

    float flareScale = 1.0f; // start scale of the impact flare
    // The wingman's streaks take the two looks' flare colours the other way
    // round.
    bool bSwapFlareColours = false;
    // The picture keys of the two looks; null for none.
    const wchar_t* sourceKey = nullptr;
    const wchar_t* altSourceKey = nullptr;

protected:
    void setSources(const wchar_t* key, const wchar_t* altKey);
};
