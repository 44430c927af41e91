#include "game/player/Outlet.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(Outlet, DamageSource, 0x433c85c5u)

Outlet::Outlet()
{
    bDiesOnHit = false;
    bCountsAsShot = false;
}
