// The power-up top-up when a wave is made: atoms up to the planet's level
// (more before a boss), made the same on every machine.
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/GameObject.h"
#include "game/objects/PickupClasses.h"
#include "game/objects/PickupSpawnEntry.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

// The atom as the pick-up library registers it: its spawn call places it on
// every machine.
class TestAtom : public GameObject, public PickupSpawnEntry {
    OVX_DECLARE_CLASS();

public:
    // The unnamed int is ignored. The player reaches the call only as its objectUID.
    void spawnPickup(const Vector3& at, int, OvxBase* player) override;
    // Filled on each machine by AtomSpawnCall::execute, so the test can compare machines.
    int forPlayer = 0;
};
// The atom is registered under the power-up pick-up id, the id by which the top-up makes its
// atoms.
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(TestAtom, GameObject, PickupClasses::POWERUP)

namespace {

class AtomSpawnCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    AtomSpawnCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &TestAtom::classRecord; }
    // The base fields go first and then x, y and player in a fixed order; both ends rely on this
    // order.
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        // The floats go raw, and the test compares client and server positions exactly.
        p.doRawFloat(x);
        p.doRawFloat(y);
        p.doInt(player);
    }
    void execute() override
    {
        // getTargetClass names TestAtom, which is what makes this cast hold.
        auto* atom = static_cast<TestAtom*>(target);
        atom->position = Vector3(x, y, 0.0f);
        atom->forPlayer = player;
    }
    float x = 0.0f, y = 0.0f;
    int player = 0;
};
OVX_DEFINE_CLASS_RAW_ID(AtomSpawnCall, RPC, 0xa430fdabu)

} // namespace

void TestAtom::spawnPickup(const Vector3& at, int, OvxBase* player)
{
    AtomSpawnCall m;
    m.x = at.x;
    m.y = at.y;
    // A null player travels as 0.
    m.player = player ? player->objectUID : 0;
    // Sent from the atom itself, so each machine sets position and owner on its own copy.
    m.call(this);
}

namespace {

// The state machine's entry action, run on every machine.
class TopUpCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    TopUpCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &GameController::classRecord; }
    // Each machine runs its own controller's topUpPowerups. The atoms therefore come from the
    // replicated spawn calls, not from one machine's copy.
    void execute() override { static_cast<GameController*>(target)->topUpPowerups(); }
};
OVX_DEFINE_CLASS_RAW_ID(TopUpCall, RPC, 0xa430fdaau)

struct TopUpTest : GameSessionFixture {
    NetRole* roles[3] = {&server, &first, &second};
    void SetUp() override
    {
        GameSessionFixture::SetUp();
        join(first, 0x101, L"Ann");
        join(second, 0x102, L"Bob");
    }
    // Collects the atoms in world-layer order; the test compares machines index by index, so it
    // relies on the same order everywhere.
    std::vector<TestAtom*> atomsOn(NetRole& role)
    {
        std::vector<TestAtom*> atoms;
        OvxBase* layer = controllerOf(role).getLayer(GameControllerFace::LAYER_WORLD);
        for (BasicLink* c = layer->firstChild; c; c = c->next)
            if (auto* a = dynamic_cast<TestAtom*>(static_cast<OvxBase*>(c)))
                atoms.push_back(a);
        return atoms;
    }
    // Returns the index-th child of the player list, or nullptr past the end. The cast assumes
    // every child is a PlayerInfo.
    PlayerInfo* player(NetRole& role, int index)
    {
        int i = 0;
        for (BasicLink* c = rootOf(role).getPlayerInfoList()->firstChild; c; c = c->next, ++i)
            if (i == index)
                return static_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
        return nullptr;
    }
};

} // namespace

TEST_F(TopUpTest, AtomsUpToThePlanetsLevelOnEveryMachine)
{
    struct Case {
        const char* what;
        int wave;
        bool bBoss;
        int power;
        bool bShips;
        size_t wantAtoms; // for both players together
    };
    const Case cases[] = {
        {"planet 0 power 0", 0, false, 0, true, 0},
        {"planet 3 power 0", 30, false, 0, true, 4},
        {"planet 3 power 1", 30, false, 1, true, 2},
        {"boss wave on planet 0", 9, true, 0, true, 6},
        {"no ships", 30, false, 0, false, 0},
    };
    // The no-ships case must stay last: it strips the ships and the loop breaks after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onServer([&] {
            GameController& gc = controllerOf(server);
            // Clearing the world layer keeps the previous case's atoms out of the count.
            gc.getLayer(GameControllerFace::LAYER_WORLD)->netDeleteChildren();
            gc.setWave(c.wave);
        });
        // One frame carries the deletion and the new wave number to the clients.
        frame();
        for (NetRole* role : roles) {
            // The boss flag and power level are set by hand on every machine, so each top-up sees
            // the same inputs.
            controllerOf(*role).bBossWave = c.bBoss;
            for (int i = 0; i < 2; ++i) {
                PlayerInfo* p = player(*role, i);
                if (p->getShip())
                    p->getShip()->powerLevel = c.power;
                if (!c.bShips && p->getShip())
                    p->ship.set(nullptr); // the ship stays in its layer, no longer the player's
            }
        }
        onServer([&] {
            TopUpCall m;
            m.call(&controllerOf(server));
        });
        frame();
        const std::vector<TestAtom*> made = atomsOn(server);
        // wantAtoms counts both players together, on the server.
        EXPECT_EQ(made.size(), c.wantAtoms);
        for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            const std::vector<TestAtom*> copy = atomsOn(*role);
            ASSERT_EQ(copy.size(), made.size());
            for (size_t i = 0; i < made.size(); ++i) {
                EXPECT_EQ(copy[i]->objectUID, made[i]->objectUID);
                // An exact equality holds because every copy was placed by the same raw-float
                // call.
                EXPECT_EQ(copy[i]->position.x, made[i]->position.x) << "the replicated generator placed it";
                EXPECT_EQ(copy[i]->forPlayer, made[i]->forPlayer);
            }
        }
        if (!c.bShips)
            break; // the ships are gone from their players now
    }
}
