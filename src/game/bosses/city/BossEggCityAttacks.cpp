// The egg city's four attacks, run on every machine from Enemy's attack
// call with the position as the call carried it.
#include "game/bosses/city/BossEggCity.h"

#include "engine/core/ClientOnlyBlock.h"
#include "game/bosses/BossSupport.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/Quad.h"
#include "game/enemies/chicks/MinionChick.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/ArcSprite.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletBolt2Huge.h"
#include "game/player/hostile/BulletTaperElectro.h"

#include <cmath>

namespace {
constexpr float PI = 3.1415927f;
constexpr int CHICKS_PER_WAVE = 4;
constexpr float RELEASE_RADIUS = 180.0f; // local units
constexpr float CHICK_EXIT = -1.1f;      // half widths
constexpr float WEDGE_LENGTH = 1.414f;   // screen widths
constexpr float BEAM_SPREAD = PI / 32.0f;
constexpr double WEDGE_SECONDS = 1.0;
constexpr uint32_t WEDGE_TINT = 0xFFFF0000u;
constexpr double BEAM_RATE = 0.5;
constexpr double BEAM_RAMP = 0.125;
constexpr float BOLT_REACH = 100.0f;     // local units from the centre
constexpr float BOLT_SPEED = 384.0f;     // units per second at scale 1
} // namespace

// `at` is the position the attack call carried: the boss's own for chicks, wedges and bolts, and
// the saved attackPosition for beams.
void BossEggCity::local_attack(const Vector3& at, int kind)
{
    switch (kind) {
    case ATTACK_CHICKS: chickWave(at); break;
    case ATTACK_WARNING: warningWedges(at); break;
    case ATTACK_BEAMS: beamFan(at); break;
    case ATTACK_BOLT: aimedBolt(at); break;
    default: break; // nothing for a kind from nowhere
    }
}

void BossEggCity::chickWave(const Vector3& at)
{
    NetRole* role = THEROLE;
    GameControllerFace* gc = currentGameController();
    // Without a game controller the half width defaults to 1200, so chicks leave at x = -1.1 *
    // 1200 = -1320.
    const float hw = gc ? (gc->getPlayfieldBounds().right - gc->getPlayfieldBounds().left) / 2.0f : 1200.0f;
    const float r0 = RELEASE_RADIUS * scale.x;
    for (int i = 0; i < CHICKS_PER_WAVE; ++i) {
        // The half circle facing left.
        const float a = PI / 2.0f + role->netRandom.getF(PI);
        const Vector3 q(at.x + r0 * std::cos(a), at.y + r0 * std::sin(a), at.z);
        auto* chick = new MinionChick;
        bosses::releaseMinion(*this, *chick);
        // Each chick crosses to the exit x at its own release height.
        bosses::wobbleAcross(*chick, q, Vector3(CHICK_EXIT * hw, q.y, 0.0f));
    }
    playNamedSoundAt(L"zap5", at, 0.0f, 0.0f);
}

void BossEggCity::warningWedges(const Vector3& at)
{
    // Clients only. The block is taken before the checks, so the server returns at once.
    ClientOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    OvxBase* back = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr;
    auto* source = dynamic_cast<Quad*>(skinOrNull(L"warningBeam:1"));
    if (block.bSkip || !back || !source)
        return;
    for (int i = 0; i < NUM_BEAMS; ++i) {
        // Each wedge is 1.414 logical widths long and lasts 1 s, the same as the WARNING-to-BEAMS
        // delay. It is anchored to the boss and dies with it.
        auto* wedge = new ArcSprite(WEDGE_LENGTH * static_cast<float>(LOGICAL_WIDTH), BEAM_SPREAD, source);
        wedge->anchor.set(this);
        wedge->bDieWithAnchor = true;
        wedge->position = at;
        wedge->rotation = Vector3(0.0f, 0.0f, beamAngle(i, burstAngle));
        wedge->setScaleUniform(gc->viewFactor);
        wedge->color = WEDGE_TINT;
        wedge->lifetime = WEDGE_SECONDS;
        wedge->update();
        back->addChild(wedge);
    }
}

void BossEggCity::beamFan(const Vector3& at)
{
    NetRole* role = THEROLE;
    // Built on every machine. The copied burstAngle gives each machine the same fan.
    for (int i = 0; i < NUM_BEAMS; ++i) {
        auto* beam = new BulletTaperElectro;
        role->registerObject(beam, 0);
        beam->launch(this, at, beamAngle(i, burstAngle), BEAM_SPREAD, BEAM_RATE, BEAM_RAMP);
        bosses::launchShot(beam);
    }
}

void BossEggCity::aimedBolt(const Vector3& at)
{
    // Only the server aims and spawns the bolt. The sound below plays on every machine.
    if (ServerOnlyBlock block; !block.bSkip) {
        auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
        PlayerInfo* player = root ? root->findRandomPlayerInfo_local() : nullptr;
        // No player, or one without a ship: no bolt.
        if (PlayerObject* ship = player ? player->getShip() : nullptr) {
            // A ship at (300, 400) from `at` gives the direction (0.6, 0.8). A ship exactly on
            // `at` gives a zero vector, and atan2(0, 0) then aims the bolt along +x.
            Vector3 d(ship->position.x - at.x, ship->position.y - at.y, 0.0f);
            const float length = std::hypot(d.x, d.y);
            d = length > 0.0f ? Vector3(d.x / length, d.y / length, 0.0f) : Vector3();
            GameControllerFace* gc = currentGameController();
            // The speed scales with the view factor, falling back to 3 without a controller. The
            // bolt starts 100 * scale along the aim.
            const float s = gc ? gc->viewFactor : 3.0f;
            auto* bolt = new BulletBolt2Huge;
            THEROLE->registerObject(bolt, 0);
            bolt->launch(at + d * (BOLT_REACH * scale.x), std::atan2(d.y, d.x), BOLT_SPEED * s);
            bosses::launchShot(bolt);
        }
    }
    playNamedSoundAt(L"zap6", at, 0.0f, 0.0f);
}
