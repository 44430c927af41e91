// The fighting cannon's six attacks, run on every machine from Enemy's
// attack call with the boss's position as the call carried it.
#include "game/bosses/cannon/BossEggCannonB.h"

#include "engine/core/ClientOnlyBlock.h"
#include "game/bosses/BossSupport.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/Quad.h"
#include "game/enemies/chickens/MinionChickenShooter.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/HigherClass.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/BeamSprite.h"
#include "game/objects/effects/TiledStripSkin.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletBolt2HugeRed.h"
#include "game/player/hostile/BulletElectricityArcA.h"
#include "game/player/weapons/BulletThickLaser.h"

#include <cmath>

namespace {
constexpr float PI = 3.1415927f;
constexpr int CHICKENS_PER_WAVE = 4;
constexpr float CHICKEN_SPREAD = 0.9f;  // half heights either side
constexpr float CHICKEN_EXIT = -1.1f;   // half widths
constexpr int LOOK_AT_LOCAL_SHIP = 2;
constexpr int CHICKEN_FRAMES = 17;
constexpr int NUM_BOLTS = 3;
constexpr float BOLT_SPEED = 384.0f;    // units per second at scale 1
constexpr float LASER_SPEED = 800.0f;   // units per second
constexpr float LASER_SPAN = 0.8f;      // half heights either side
constexpr float WARNING_SCROLL = -0.25f;
constexpr double WARNING_SECONDS = 1.5;
constexpr uint32_t WARNING_TINT = 0xFFFF8000u;
constexpr double ARC_RATE = 0.33;
constexpr double ARC_EDGE = 0.1;
constexpr double MUZZLE_FLASH_RATE = 0.33;
} // namespace

// Thick laser and egg white take no point: the laser picks its own row and the egg white hangs
// under the cannon. The default case takes no shared random draw, so the stream is left as it was.
void BossEggCannonB::local_attack(const Vector3& at, int kind)
{
    switch (kind) {
    case ATTACK_CHICKENS: chickenWave(at); break;
    case ATTACK_BOLTS: aimedBolts(at); break;
    case ATTACK_LASER: thickLaser(); break;
    case ATTACK_EGG_WHITE: eggWhite(); break;
    case ATTACK_WARNING: warningBeams(at); break;
    case ATTACK_ARCS: electricArcs(at); break;
    default: break; // nothing for a kind from nowhere
    }
}

// Every machine runs the wave from the shared generator, so each step of it must happen the same
// way everywhere.
void BossEggCannonB::chickenWave(const Vector3& at)
{
    NetRole* role = THEROLE;
    const Field f = field();
    // Each chicken takes two shared draws, height then frame, in the same order on every machine
    // so the copies of the wave match. The height is uniform over ±CHICKEN_SPREAD half heights:
    // with hh = 240 it is getF(432) - 216, in [-216, 216).
    for (int i = 0; i < CHICKENS_PER_WAVE; ++i) {
        const float y = role->netRandom.getF(2.0f * CHICKEN_SPREAD * f.hh) - CHICKEN_SPREAD * f.hh;
        auto* chicken = new MinionChickenShooter;
        bosses::releaseMinion(*this, *chicken);
        chicken->setLookMode(LOOK_AT_LOCAL_SHIP);
        // The chicken wraps the frame index.
        chicken->setSkin(0, role->netRandom.getI(CHICKEN_FRAMES) - 32);
        // Each chicken enters at the right edge (x = hw) at its drawn height and wobbles level to
        // -1.1 half widths, just past the left edge: with hw = 320, from x = 320 to x = -352.
        bosses::wobbleAcross(*chicken, Vector3(f.hw, y, 0.0f), Vector3(CHICKEN_EXIT * f.hw, y, 0.0f));
    }
    playNamedSoundAt(L"zap5", at, 0.0f, 0.0f);
}

void BossEggCannonB::aimedBolts(const Vector3& at)
{
    // Only the server makes the bolts; the zap after the block runs on every machine.
    if (ServerOnlyBlock block; !block.bSkip) {
        const Field f = field();
        auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
        for (int i = 0; i < NUM_BOLTS; ++i) {
            // A player is picked afresh for each of the three bolts, so two bolts can aim at the
            // same ship.
            PlayerInfo* player = root ? root->findRandomPlayerInfo_local() : nullptr;
            PlayerObject* ship = player ? player->getShip() : nullptr;
            // No player, or one without a ship: no shot from this gun.
            if (!ship)
                continue;
            // The three muzzles stand on the right edge, 0.75 half heights apart: with hh = 240
            // they are at y = -180, 0 and 180.
            const Vector3 from(f.hw, -0.75f * f.hh + static_cast<float>(i) * 0.75f * f.hh, 0.0f);
            auto* bolt = new BulletBolt2HugeRed;
            THEROLE->registerObject(bolt, 0);
            // The heading is atan2 from the muzzle to the chosen ship where it is now, with no
            // lead. The speed grows with the field scale: at s = 1.5 it is 576.
            bolt->launch(from, std::atan2(ship->position.y - from.y, ship->position.x - from.x), BOLT_SPEED * f.s);
            bosses::launchShot(bolt);
        }
    }
    playNamedSoundAt(L"zap6", at, 0.0f, 0.0f);
}

void BossEggCannonB::thickLaser()
{
    NetRole* role = THEROLE;
    // The row is redrawn until it differs from the last one, so two lasers in a row never share a
    // height. Each redraw takes another shared draw.
    int row = role->netRandom.getI(NUM_LASER_ROWS);
    while (row == lastLaserRow)
        row = role->netRandom.getI(NUM_LASER_ROWS);
    lastLaserRow = row;
    const Field f = field();
    // Rows are spaced 1.6 half heights / 7 apart from -0.8 half heights: row 0 is at -0.8 hh and
    // row 7 at +0.8 hh. With hh = 240, row 3 is at -192 + 3 × 54.86 ≈ -27.4.
    const Vector3 from(f.hw, -LASER_SPAN * f.hh + static_cast<float>(row) * (2.0f * LASER_SPAN * f.hh) / 7.0f, 0.0f);
    auto* laser = new BulletThickLaser;
    role->registerObject(laser, 0);
    // Heading PI sends the laser leftwards from the right edge. Unlike the bolts, its speed is not
    // scaled by f.s.
    laser->launch(nullptr, from, PI, LASER_SPEED);
    bosses::launchShot(laser);
    playNamedSoundAt(L"zap2", from, 0.0f, 0.1f);
}

void BossEggCannonB::eggWhite()
{
    // The egg white belongs to the mother hen's family, made by its class
    // record; where it is not registered nothing is made (logged).
    OvxBase* made = createHigherObject(classIdOf(L"BossMotherHen4EggWhite"), &Enemy::classRecord);
    auto* white = dynamic_cast<Enemy*>(made);
    // Anything made that is not an Enemy is deleted at once and nothing else happens.
    if (!white) {
        delete made;
        return;
    }
    // It is registered before init and before the replicate and spawn posts. It then goes under
    // the cannon with netAddChild, so it is a networked child of the boss.
    THEROLE->registerObject(white, 0);
    white->init();
    white->netPostReplicateAll();
    white->netPostSpawnAll();
    netAddChild(white);
}

void BossEggCannonB::warningBeams(const Vector3& at)
{
    ClientOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    OvxBase* back = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr;
    auto* source = dynamic_cast<Quad*>(skinOrNull(L"warningBeam:0"));
    // The block is checked only after the lookups, so the server returns here before making any
    // beam. A missing back layer or warning skin also skips the warning.
    if (block.bSkip || !back || !source)
        return;
    const float s = field().s;
    // Three beams, one from each of the first three muzzle offsets, each scaled by s about `at`.
    for (int i = 0; i < 3; ++i) {
        auto* beam = new BeamSprite(WARNING_SCROLL, source);
        // The beam is anchored to the boss and dies with it, so a warning never outlives the
        // cannon; otherwise it ends after WARNING_SECONDS.
        beam->anchor.set(this);
        beam->bDieWithAnchor = true;
        // The strip is the whole logical width long and is rotated by -PI, so it runs leftwards
        // from its muzzle across the screen.
        beam->strip()->setLength(static_cast<float>(LOGICAL_WIDTH));
        beam->strip()->setOrigin(4);
        beam->position = at + MUZZLES[i] * s;
        beam->rotation = Vector3(0.0f, 0.0f, -PI);
        beam->setScaleUniform(s);
        beam->color = WARNING_TINT;
        beam->lifetime = WARNING_SECONDS;
        beam->update();
        back->addChild(beam);
    }
}

void BossEggCannonB::electricArcs(const Vector3& at)
{
    const float s = field().s;
    NetRole* role = THEROLE;
    // Every muzzle gets an arc on every machine, each launched with heading PI from its scaled
    // offset.
    for (int i = 0; i < NUM_MUZZLES; ++i) {
        const Vector3 from = at + MUZZLES[i] * s;
        auto* arc = new BulletElectricityArcA;
        role->registerObject(arc, 0);
        arc->launch(this, from, PI, ARC_RATE, ARC_EDGE);
        bosses::launchShot(arc);
        // The flash is per muzzle and drawn by clients only. Its block sits inside the loop, so
        // the server still launches every arc.
        ClientOnlyBlock block;
        GameControllerFace* gc = currentGameController();
        OvxBase* effects = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr;
        if (Skin* flare = skinOrNull(L"flareMy:1"); !block.bSkip && flare && effects)
            effects->addChild(new FlashSprite(flare, from, 0xFFFFFFFFu, (i == 3 ? 3.0f : 2.0f) * s, MUZZLE_FLASH_RATE));
    }
}
