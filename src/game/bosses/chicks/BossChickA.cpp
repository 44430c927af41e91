/*
 * Adds the splitting fight's behaviour to the chick. A colour index arrives by remote call and
 * shows on the tinted body layer after each copy. An egg attack takes its offset and speed from
 * the network generator. The state, the time in state and the colour ride in the copy after
 * BossChick's part.
 */
#include "game/bosses/chicks/BossChickA.h"

#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/enemies/projectiles/Egg.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/SplitClasses.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossChickA, BossChick, SplitClasses::BOSS_CHICK_A)

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr float EGG_SPREAD_X = 100.0f; // units, times baseScale, centred
constexpr float EGG_SPREAD_Y = 50.0f;  // units, times baseScale, below
constexpr float EGG_SPEED = 100.0f;    // units per second
constexpr float EGG_SPEED_SPREAD = 100.0f;

constexpr uint32_t COLOURS[BossChickA::NUM_COLOURS] = {0xFF00C0FFu, 0xFFFF4000u, 0xFF80FF00u, 0xFF8000FFu};

// colour (signed varint): any value; a negative one is white.
class ChickAConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    ChickAConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &BossChickA::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        // Writes or reads the colour after RPC's own fields; execute hands it to local_construct
        // on the target.
        p.doInt(colour);
    }
    void execute() override { static_cast<BossChickA*>(target)->local_construct(colour); }
    int colour = -1;
};
OVX_DEFINE_CLASS(ChickAConstructCall, RPC)

} // namespace

uint32_t BossChickA::colourFor(int index)
{
    // A negative index gives white; 5 gives index 1, and 4 wraps to 0.
    return index < 0 ? WHITE : COLOURS[index % NUM_COLOURS];
}

void BossChickA::construct(int colour)
{
    ChickAConstructCall m;
    m.colour = colour;
    m.call(this);
}

void BossChickA::local_construct(int colour)
{
    // Health, shapes and the shared phase draw come first, then the colour is stored.
    BossChick::local_init();
    colourIndex = colour;
}

void BossChickA::initSplitSpawn(int colour)
{
    construct(colour);
}

void BossChickA::netPostReplicate()
{
    BossChick::netPostReplicate();
    // Runs after the base class's post-copy work, so each copied colourIndex shows on the tinted
    // layer.
    parts[BODY_TINTED].color = colourFor(colourIndex);
}

void BossChickA::local_attack(const Vector3& at, int)
{
    NetRole* role = THEROLE;
    GameControllerFace* gc = currentGameController();
    // Before baseScale, dx lies in [-50, 50), dy in [-50, 0) and the speed in [100, 200). The
    // three draws happen before the layer check, so the generator moves on even with no bullet
    // layer.
    const float dx = role->netRandom.getF(EGG_SPREAD_X) - EGG_SPREAD_X / 2.0f;
    const float dy = role->netRandom.getF(EGG_SPREAD_Y) - EGG_SPREAD_Y;
    const float speed = EGG_SPEED + role->netRandom.getF(EGG_SPEED_SPREAD);
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr) {
        auto* egg = new Egg;
        role->registerObject(egg, 0);
        // An angle of -π/2 points straight down.
        egg->launch(at + Vector3(baseScale * dx, baseScale * dy, 0.0f), -HALF_PI, speed, true, false);
        egg->netPostReplicateAll();
        egg->netPostSpawnAll();
        layer->netAddChild(egg);
    }
    playNamedSoundAt(L"eggDrop", at, -0.25f, 0.25f);
}

void BossChickA::netReplicate(Packet& packet)
{
    BossChick::netReplicate(packet);
    int s = state;
    double inState = timeInState;
    int colour = colourIndex;
    packet.doInt(s);
    packet.doDoubleAsFloat(inState);
    packet.doInt(colour);
    // On reading, nothing is stored unless every field was read and the time is finite.
    if (packet.bWriting || packet.bError)
        return;
    if (!std::isfinite(inState)) {
        packet.fail();
        return;
    }
    state = s;
    timeInState = inState;
    colourIndex = colour;
}
