/*
 * Makes the harmless egg white. Its look is a grid skin over the egg-white quad; the object owns
 * that skin and waves it on each client tick. On init it is scaled to 4 and placed one field width
 * right of centre. It then gets a straight move to one width left followed by a removal leg, and
 * is wrapped in low-health chips worth one point each.
 */
#include "game/bosses/motherhen/BossMotherHen4EggWhite.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/GridSkin.h"
#include "engine/present/Quad.h"
#include "game/bosses/motherhen/BossMotherHen4EggWhiteChips.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/objects/movers/MoverToPoint.h"

OVX_DEFINE_NETWORKED_CLASS_ID(BossMotherHen4EggWhite, BossMotherHen4, classIdOf(L"BossMotherHen4EggWhite"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float EGG_SCALE = 4.0f;
constexpr float GRID_AMPLITUDE = 4.0f;
constexpr double GRID_SPEED = 8.0;

} // namespace

BossMotherHen4EggWhite::BossMotherHen4EggWhite()
{
    bCounts = false;
    // If the quad is missing or is not a Quad, the default skin stays in place.
    if (auto* white = dynamic_cast<Quad*>(skinOrNull(L"bossMotherHen4EggWhite:0"))) {
        pSkin = new GridSkin(white, 8, 8);
        // Created here, so this object owns the skin.
        bOwnsSkin = true;
    }
}

void BossMotherHen4EggWhite::tick(double time, double dt)
{
    BossMotherHen4::tick(time, dt);
    // The wave's phase is time × 8, so at time 0.5 it is 4.
    if (ClientOnlyBlock block; !block.bSkip)
        if (auto* grid = dynamic_cast<GridSkin*>(pSkin))
            grid->wobble(time * GRID_SPEED, GRID_AMPLITUDE, 4.0f * PI, 2.0f * PI);
}

void BossMotherHen4EggWhite::local_init()
{
    BossMotherHen4::local_init();
    setScaleUniform(EGG_SCALE);
    update();
    // The full field width: a half width of 400 starts the egg at x 800 and sends it to x -800.
    const float pw = 2.0f * halfWidth();
    if (MoverController* mc = getMoverController()) {
        mc->placeAt(pw, 0.0f, 0.0f, 0.0f, nullptr);
        auto* across = new MoverToPoint;
        THEROLE->registerObject(across, 0);
        across->setup(SPEED, false, Vector3(-pw, 0.0f, 0.0f));
        across->netPostReplicateAll();
        across->netPostSpawnAll();
        mc->queueMover(across);
        // Queued second, so it comes into play only after the crossing leg.
        auto* gone = new MoverRemove;
        THEROLE->registerObject(gone, 0);
        gone->netPostReplicateAll();
        gone->netPostSpawnAll();
        mc->queueMover(gone);
    }
    for (int i = 0; i < NUMCHIPS; ++i)
        addChip(BossMotherHen4EggWhiteChips::classRecord, i, CHIP_HEALTH);
}
