// The wave base and the wave table on a server and two client roles: waves
// made by number through their class records, started, cleared, and copied
// to a joining client. The suite links no wave library: test classes stand
// in under the real ids.
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/Renderable.h"
#include "game/flow/GameController.h"
#include "game/flow/GameHud.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/flow/WaveTable.h"
#include "game/objects/GameObject.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Wave 0's class (WaveClassicFlag's id).
class TestWave : public Wave {
    OVX_DECLARE_CLASS();

public:
    // The title is set in the constructor. The join test expects it to arrive this way rather than
    // by copy.
    TestWave() { titleText = 1558; }
    void local_createWave() override { ++built; }
    int built = 0; // not replicated
};
// The raw id gives this class wave 0's registered id, so the wave table's lookup makes it.
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(TestWave, Wave, 0x475f212fu)

// Wave 92's class (WaveDroidAttack's id), made with variant 1.
class TestDroidWave : public Wave {
    OVX_DECLARE_CLASS();

public:
    void local_createWave() override {}
};
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(TestDroidWave, Wave, 0x2a8bdd7du)

// Wave 9's class (WaveBossSuperchickA's id): a boss wave that keeps the
// music its test sets.
class TestBossWave : public Wave {
    OVX_DECLARE_CLASS();

public:
    // bBoss and music are set before the base start runs. The start test expects music 5 when this
    // leaves it at 0, and 6 when it sets 6.
    void start() override
    {
        bBoss = true;
        music = classMusic;
        Wave::start();
    }
    void local_createWave() override {}
    // Static and shared by every instance; SetUp puts it back to 0.
    inline static int classMusic = 0;
};
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(TestBossWave, Wave, 0x6de4bdbcu)

// Wave 117's id (WaveThreeRingCircus) taken by a class that is no wave.
class TestNotAWave : public OvxBase {
    OVX_DECLARE_CLASS();
};
// The class has a wave's id but does not derive from Wave, so making wave 117 yields nothing.
OVX_DEFINE_CLASS_RAW_ID(TestNotAWave, OvxBase, classIdOf(L"WaveThreeRingCircus"))

namespace {

// What each role made in its last wave-making call.
std::map<NetRole*, Wave*> madeWaves;

class MakeWaveCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    MakeWaveCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &GameController::classRecord; }
    // As the campaign does: the controller keeps (and in the end deletes) it.
    void execute() override
    {
        auto* gc = static_cast<GameController*>(target);
        // The result is recorded before the null check, so the tests can see a failed make as
        // nullptr.
        Wave* made = gc->createWaveObject();
        madeWaves[THEROLE] = made;
        if (made)
            gc->currentWave.set(made);
    }
};
// Unlike the other calls, this one is registered without a raw id.
OVX_DEFINE_CLASS(MakeWaveCall, RPC)

struct WaveTest : GameSessionFixture {
    // Only Ann joins in SetUp; Bob joins within the join test.
    NetRole* pair[2] = {&server, &first};

    void SetUp() override
    {
        GameSessionFixture::SetUp();
        madeWaves.clear();
        TestBossWave::classMusic = 0;
        join(first, 0x101, L"Ann");
    }
    void TearDown() override
    {
        madeWaves.clear();
        GameSessionFixture::TearDown();
    }
    void destroyWaves()
    {
        // The server's destroy reaches every machine's wave of the same id.
        if (Wave* w = waveOn(server)) {
            onServer([&] { w->destroy(); });
            frame();
        }
        madeWaves.clear();
    }
    // Every joined machine makes the wave of `number`.
    void makeWave(int number)
    {
        // Order matters: the old wave goes first, then the number is set, then the making call
        // runs, all before one frame.
        destroyWaves();
        onServer([&] { controllerOf(server).setWave(number); });
        onServer([&] {
            MakeWaveCall m;
            m.call(&controllerOf(server));
        });
        frame();
    }
    // count guards the lookup, so a missing role is not inserted into the map.
    Wave* waveOn(NetRole& role) { return madeWaves.count(&role) ? madeWaves[&role] : nullptr; }
};

} // namespace

TEST(WaveTableTest, EveryWaveNumberNamesItsClassAndVariant)
{
    struct Case {
        int wave;
        const wchar_t* cls;
        int variant;
    };
    const Case cases[] = {
        {0, L"WaveClassicFlag", 0},
        {1, L"WaveCircus", 0},
        {2, L"WaveSector", 0},
        {3, L"WaveEggShellIntroduction", 0},
        {4, L"WaveOnslaught360", 0},
        {5, L"WaveChickensNChicks", 0},
        {6, L"WaveSpiral", 0},
        {7, L"WaveChickenRings", 0},
        {8, L"WaveSafeboxTargetPractice", 0},
        {9, L"WaveBossSuperchickA", 0},
        {10, L"WaveClassicWobble", 0},
        {11, L"WaveBarrierIntroduction", 0},
        {12, L"WaveSwimming", 0},
        {13, L"WaveSurroundMorph", 0},
        {14, L"WaveSweep1", 0},
        {15, L"WaveDescendingFencePairs", 0},
        {16, L"WaveClassic2x2A", 0},
        {17, L"WaveVendingMachine", 0},
        {18, L"WaveSafebox", 0},
        {19, L"WaveBossCrabA", 0},
        {20, L"WaveClassicCircular", 0},
        {21, L"WaveUfoIntroduction", 0},
        {22, L"WaveGyroscopeMalfunction", 0},
        {23, L"WaveRecursiveBall", 0},
        {24, L"WaveDescendingBarriers", 0},
        {25, L"WaveClassicComb", 0},
        {26, L"WaveEggShells", 0},
        {27, L"WaveEnemyCrossing", 0},
        {28, L"WaveSafebox", 0},
        {29, L"WaveBossMotherHen4", 0},
        {30, L"WaveFeatherBelt", 0},
        {31, L"WaveFeatherBelt", 1},
        {32, L"WaveFeatherAmbush", 2},
        {33, L"WaveFeatherBelt", 3},
        {34, L"WaveFeatherBelt", 4},
        {35, L"WaveFeatherAmbush", 5},
        {36, L"WaveFeatherBelt", 6},
        {37, L"WaveFeatherBelt", 7},
        {38, L"WaveSafebox", 0},
        {39, L"WaveBossInfinichick", 0},
        {40, L"WaveClassicSwoop", 0},
        {41, L"WaveBulletSpray", 0},
        {42, L"WaveFenceBarrier", 0},
        {43, L"WaveClassic2x2B", 0},
        {44, L"WaveShootAndScoot", 0},
        {45, L"WaveVendingRows", 0},
        {46, L"WaveRecursiveSquare", 0},
        {47, L"WaveSurroundFences", 0},
        {48, L"WaveSafebox", 0},
        {49, L"WaveBossCrabB", 0},
        {50, L"WaveClassicInterleaved", 0},
        {51, L"WaveRoulette", 0},
        {52, L"WaveSweep2", 0},
        {53, L"WaveFenceGrid", 0},
        {54, L"WaveFortification", 0},
        {55, L"WaveSurroundFootball", 0},
        {56, L"WaveBubbleBath", 0},
        {57, L"WaveCyclone", 0},
        {58, L"WaveSafebox", 0},
        {59, L"WaveBossEggCity", 0},
        {60, L"WaveInvaders", 0},
        {61, L"WaveInvaderFlyby", 0},
        {62, L"WaveInvaderCrossing", 0},
        {63, L"WaveInvaders", 1},
        {64, L"WaveInvaderFlyby", 1},
        {65, L"WaveInvaderCrossing", 1},
        {66, L"WaveInvaders", 2},
        {67, L"WaveInvaderFlyby", 2},
        {68, L"WaveInvaderCrossing", 2},
        {69, L"WaveBossInvader", 0},
        {70, L"WaveSupernova", 0},
        {71, L"WaveSupernova", 1},
        {72, L"WaveSupernova", 2},
        {73, L"WaveSupernova", 3},
        {74, L"WaveSupernova", 4},
        {75, L"WaveSupernova", 5},
        {76, L"WaveSupernova", 6},
        {77, L"WaveSupernova", 7},
        {78, L"WaveSupernovaSafebox", 0},
        {79, L"WaveBossAppleCore", 0},
        {80, L"WaveClassicAttack", 0},
        {81, L"WaveRecursiveBall", 1},
        {82, L"WaveClassic2x2C", 0},
        {83, L"WaveShootAndScoot", 1},
        {84, L"WaveSweep1", 1},
        {85, L"WaveFenceGrid", 1},
        {86, L"WaveRollingBall", 0},
        {87, L"WaveSurroundMorph", 1},
        {88, L"WaveSafebox", 0},
        {89, L"WaveBossCrabC", 0},
        {90, L"WaveDroidHorizontal", 0},
        {91, L"WaveDroidSurround", 0},
        {92, L"WaveDroidAttack", 1},
        {93, L"WaveDroidsPath", 0},
        {94, L"WaveDroidRows", 0},
        {95, L"WaveDroidHorizontal", 1},
        {96, L"WaveDroidSurround", 1},
        {97, L"WaveDroidsPath", 1},
        {98, L"WaveSafebox", 0},
        {99, L"WaveBossChef", 0},
        {100, L"WaveClassicWobble", 1},
        {101, L"WaveDescendingBarriers", 1},
        {102, L"WaveOverlappingSquares", 0},
        {103, L"WaveCyclone", 1},
        {104, L"WaveDescendingFencePairs", 1},
        {105, L"WaveChickensNChicks2", 0},
        {106, L"WaveVendingRows", 1},
        {107, L"WaveRecursiveSquare", 1},
        {108, L"WaveSafebox", 1},
        {109, L"WaveBossMultiplicity", 0},
        {110, L"WaveClassicInterleaved", 1},
        {111, L"WaveSurroundFootball", 1},
        {112, L"WaveRoulette", 1},
        {113, L"WaveChickenRings", 1},
        {114, L"WaveFortification", 1},
        {115, L"WaveVendingMachine", 1},
        {116, L"WaveSweep2", 1},
        {117, L"WaveThreeRingCircus", 0},
        {118, L"WaveSafebox", 2},
        {119, L"WaveBossEggCannon", 0},
    };
    // These classes are registered under ids that are not their names' hash.
    const std::map<std::wstring, uint32_t> listedIds = {
        {L"WaveEggShellIntroduction", 0x6245c760u}, {L"WaveSafeboxTargetPractice", 0x3e909cfdu},
        {L"WaveBossSuperchickA", 0x6de4bdbcu},      {L"WaveUfoIntroduction", 0x4c84047fu},
        {L"WaveEggShells", 0x16f368d1u},            {L"WaveBossInfinichick", 0x6243b149u},
        {L"WaveDroidsPath", 0x484d2fe5u},
    };
    // One case per table entry: 120 of them, waves 0 to 119.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(WaveTable::NUM_WAVES));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        const auto listed = listedIds.find(c.cls);
        // Uses the listed id where one is given, and otherwise the id classIdOf derives from the
        // class name.
        const uint32_t id = listed != listedIds.end() ? listed->second : classIdOf(c.cls);
        const WaveTable::Entry e = WaveTable::lookup(c.wave);
        // The name's length is printed only when this check fails.
        EXPECT_EQ(e.classId, id) << std::wstring(c.cls).size();
        EXPECT_EQ(e.variant, c.variant);
    }
}

TEST(WaveTableTest, NumbersOutsideTheCampaignAreAProgramFault)
{
    FatalErrorHook hook;
    // -1 lies below the table and 120 and 1000 above it; each must fail with the message "Unknown
    // wave.".
    for (int wave : {-1, 120, 1000})
        EXPECT_NE(expectFatal([&] { WaveTable::lookup(wave); }).find(L"Unknown wave."), std::wstring::npos);
}

TEST_F(WaveTest, AWaveIsMadeOnEveryMachineWithTheSameIdItsVariantAndNoLayer)
{
    struct Case {
        int wave;
        const RuntimeClass* cls;
        int variant;
    };
    const Case cases[] = {{0, &TestWave::classRecord, 0}, {92, &TestDroidWave::classRecord, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        makeWave(c.wave);
        // Inside this loop the local name onServer means the server's wave, not the fixture
        // helper.
        Wave* onServer = waveOn(server);
        ASSERT_NE(onServer, nullptr);
        EXPECT_EQ(onServer->getClass(), c.cls);
        for (NetRole* role : pair) {
            Wave* w = waveOn(*role);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->objectUID, onServer->objectUID);
            // Each machine made its own wave, yet all three share the id, and lookup returns that
            // local object.
            EXPECT_EQ(role->lookupObject(w->objectUID), w) << "made here, not spawned";
            EXPECT_EQ(w->variant, c.variant);
            // The made wave sits in no layer.
            EXPECT_EQ(w->parent, nullptr);
        }
    }
}

TEST_F(WaveTest, AnUnregisteredClassOrOneThatIsNoWaveMakesNothing)
{
    // 117 resolves to TestNotAWave, while 116's class is not registered in this suite.
    for (int wave : {117, 116}) { // WaveThreeRingCircus's id is no wave; WaveSweep2's is unregistered
        SCOPED_TRACE(wave);
        makeWave(wave);
        EXPECT_EQ(waveOn(server), nullptr);
        EXPECT_EQ(waveOn(first), nullptr);
    }
}

TEST_F(WaveTest, StartAnnouncesTheWaveAndSetsStarSpeedAndBossMusic)
{
    struct Case {
        int wave;         // the number the controller is at
        int classMusic;   // what the boss class sets (boss cases only)
        bool bBoss;
        float starSpeed;
        int music;
        std::wstring line1;
    };
    // Non-boss waves give 25 at wave 0 and 125 at wave 4. The boss cases give 0, and line one
    // reads the wave number plus one.
    const Case cases[] = {{0, 0, false, 25.0f, 0, L"Wave 1"},
                          {4, 0, false, 125.0f, 0, L"Wave 5"},
                          {9, 0, true, 0.0f, 5, L"Wave 10"},
                          {9, 6, true, 0.0f, 6, L"Wave 10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        TestBossWave::classMusic = c.classMusic;
        destroyWaves();
        // The boss class stands at 9; the others use wave 0's class at their
        // own number.
        onServer([&] { controllerOf(server).setWave(c.bBoss ? 9 : 0); });
        onServer([&] {
            MakeWaveCall m;
            m.call(&controllerOf(server));
        });
        onServer([&] { controllerOf(server).setWave(c.wave); });
        frame();
        ASSERT_NE(waveOn(server), nullptr);
        // Started on the server only; one frame carries the result to each machine.
        onServer([&] { waveOn(server)->callStart(); });
        frame();
        for (NetRole* role : pair) {
            Wave* w = waveOn(*role);
            EXPECT_EQ(w->bBoss, c.bBoss);
            EXPECT_EQ(w->starSpeed, c.starSpeed);
            EXPECT_EQ(w->music, c.music);
            GameHud* hud = controllerOf(*role).getHud();
            ASSERT_NE(hud, nullptr);
            EXPECT_EQ(hud->lineTexts[0], c.line1);
            if (!c.bBoss) {
                // TestWave's constructor title is expected to show as System Clear! on each
                // machine.
                EXPECT_EQ(hud->lineTexts[1], L"System Clear!") << "the title's text on each machine";
            }
        }
    }
}

TEST_F(WaveTest, ClearingThePlayfieldEmptiesThePlayAndWaveLayersEverywhere)
{
    makeWave(0);
    onServer([&] {
        GameController& gc = controllerOf(server);
        // One object goes into each of three layers, so the test can tell which layers the clear
        // empties.
        for (int layer : {GameControllerFace::LAYER_PLAY, GameControllerFace::LAYER_WAVE, GameControllerFace::LAYER_WORLD}) {
            auto* object = new GameObject;
            server.registerObject(object, 0);
            // Replicated and spawned before it is added, so the add reaches the client too.
            object->netPostReplicateAll();
            object->netPostSpawnAll();
            gc.layers[layer]->netAddChild(object);
        }
    });
    frame();
    for (NetRole* role : pair)
        ASSERT_NE(controllerOf(*role).layers[GameControllerFace::LAYER_PLAY]->firstChild, nullptr);
    onServer([&] { waveOn(server)->clearPlayfield(); });
    frame();
    for (NetRole* role : pair) {
        GameController& gc = controllerOf(*role);
        EXPECT_EQ(gc.layers[GameControllerFace::LAYER_PLAY]->firstChild, nullptr);
        EXPECT_EQ(gc.layers[GameControllerFace::LAYER_WAVE]->firstChild, nullptr);
        // The world layer's object survives the clear.
        EXPECT_NE(gc.layers[GameControllerFace::LAYER_WORLD]->firstChild, nullptr);
    }
}

TEST_F(WaveTest, ZoneLabelsAreMadeOnClientsOnly)
{
    struct Made {
        Vector3 at;
        float size;
        bool bSafe;
    };
    // Static, so the captureless hook below can push into it.
    static std::vector<Made> made;
    made.clear();
    // The hook is restored before any assertion, so a failure cannot leave it replaced for later
    // tests.
    auto* const saved = Wave::makeZoneLabel;
    Wave::makeZoneLabel = [](const Vector3& at, float size, bool bSafe) -> OvxBase* {
        made.push_back({at, size, bSafe});
        return new Renderable;
    };
    makeWave(0);
    // 10.7 and -20.5 arrive as 10 and -20, cut toward zero. The fourth argument, 100, becomes the
    // size.
    onServer([&] { waveOn(server)->showZoneLabel(10.7f, -20.5f, 5.0f, 100.0f, true); });
    frame();
    Wave::makeZoneLabel = saved;
    // The server makes no label, so its back layer stays empty.
    ASSERT_EQ(made.size(), 1u) << "the joined client only";
    EXPECT_EQ(made[0].at.x, 10.0f);
    EXPECT_EQ(made[0].at.y, -20.0f);
    EXPECT_EQ(made[0].at.z, 0.0f);
    EXPECT_EQ(made[0].size, 100.0f);
    EXPECT_TRUE(made[0].bSafe);
    EXPECT_EQ(controllerOf(server).layers[GameControllerFace::LAYER_BACK]->firstChild, nullptr);
    EXPECT_NE(controllerOf(first).layers[GameControllerFace::LAYER_BACK]->firstChild, nullptr);
}

TEST_F(WaveTest, AJoiningClientReceivesTheReplicatedFieldsButNotTheBanner)
{
    makeWave(0);
    // Set alike on the machines already in; the copy brings them to Bob.
    for (NetRole* role : pair) {
        Wave* w = waveOn(*role);
        w->bBoss = true;
        w->bCleanSweepLost = true;
        w->bCleanSweepOffered = true;
        w->playfieldScale = 1.5f;
        w->scrollAngle = 0.25f;
        w->music = 6;
        w->preTitleText = 1535;
    }
    frame();
    join(second, 0x102, L"Bob");
    auto* copy = dynamic_cast<Wave*>(second.lookupObject(waveOn(server)->objectUID));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->bBoss);
    EXPECT_TRUE(copy->bCleanSweepLost);
    EXPECT_EQ(copy->playfieldScale, 1.5f);
    EXPECT_EQ(copy->scrollAngle, 0.25f);
    EXPECT_EQ(copy->music, 6);
    // Of the fields set, bCleanSweepOffered and preTitleText do not travel, and the variant stays
    // 0.
    EXPECT_EQ(copy->variant, 0);
    EXPECT_FALSE(copy->bCleanSweepOffered);
    EXPECT_EQ(copy->preTitleText, 0);
    EXPECT_EQ(copy->titleText, 1558) << "the class's own constructor";
}
