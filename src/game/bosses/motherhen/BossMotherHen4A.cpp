/*
 * Sets up the mother-hen ship when it is created: it takes its ship scale, gets a two-leg flight
 * on its mover controller, then builds the yolk structure and the full set of shell chips as
 * members. Each flight leg is created and registered with the network role, set up, announced to
 * peers, and only then queued. The structure and the chips are placed in the ship's frame, so the
 * scale must be set and applied before they are built.
 */
#include "game/bosses/motherhen/BossMotherHen4A.h"

#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/bosses/motherhen/BossMotherHen4Chips.h"
#include "game/bosses/motherhen/BossMotherHen4Structure.h"
#include "game/objects/MoverController.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverRandomBezier.h"

OVX_DEFINE_NETWORKED_CLASS_ID(BossMotherHen4A, BossMotherHen4, classIdOf(L"BossMotherHen4A"))

namespace {

constexpr float SHIP_SCALE = 2.0f;
constexpr int LEGS_BEFORE_LOOP = 3;   // entrance and first wander dropped, then the wander repeats
constexpr float ENTRANCE_RATE = 0.25f; // progress a second: 4 s
constexpr float WANDER_SPEED = 100.0f; // units a second
constexpr float WANDER_TANGENT = 200.0f;

// Creates a leg and registers it before it is set up, the same order the structure and chips use
// below.
template <class Leg>
Leg* registeredLeg()
{
    auto* leg = new Leg;
    THEROLE->registerObject(leg, 0);
    return leg;
}

// Sends the leg's full state and its spawn. It is called after the knots or setup are final, so
// the state that is sent includes them.
void announce(OvxBase& leg)
{
    leg.netPostReplicateAll();
    leg.netPostSpawnAll();
}

} // namespace

void BossMotherHen4A::local_init()
{
    BossMotherHen4::local_init();
    setScaleUniform(SHIP_SCALE);
    // Applies the new scale before any member is placed in this egg's frame.
    update();
    const float hw = halfWidth();
    if (MoverController* mc = getMoverController()) {
        mc->setLoop(LEGS_BEFORE_LOOP);
        // Starts off the right edge. With a half width of 400 the ship starts at x 560 and the
        // entrance ends at x 200.
        mc->placeAt(1.4f * hw, 0.0f, 0.0f, 0.0f, nullptr);
        auto* entrance = registeredLeg<MoverBezier>();
        entrance->addKnot(Vector3(1.4f * hw, 0.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f));
        entrance->addKnot(Vector3(0.5f * hw, 0.0f, 0.0f), Vector3(-200.0f, 0.0f, 0.0f));
        entrance->setSpeed(ENTRANCE_RATE, true);
        announce(*entrance);
        mc->queueMover(entrance);
        auto* wander = registeredLeg<MoverRandomBezier>();
        wander->setup(WANDER_SPEED, false, 0.0f, 0.8f, 0.8f, -0.8f, WANDER_TANGENT);
        announce(*wander);
        mc->queueMover(wander);
    }
    auto* structure = new BossMotherHen4Structure;
    THEROLE->registerObject(structure, 0);
    // Passes the ship's scale (2) so the structure is drawn at the same size as the ship.
    structure->construct(this, scale.x);
    structure->netPostReplicateAll();
    structure->netPostSpawnAll();
    // Adds the structure before any chip is made.
    addMember(structure);
    for (int i = 0; i < NUMCHIPS; ++i)
        addChip(BossMotherHen4Chips::classRecord, i, CHIP_HEALTH);
}
