// The controller's services on a server and two client roles: the campaign
// position, the key-carrier roll, the screen-wide blast, pending objects,
// the wingman and the play-field rectangles.
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/Product.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/ContextBlender.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/WingmanSpawnEntry.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/Enemy.h"
#include "game/objects/GameFaces.h"
#include "game/objects/ObjectHolder.h"
#include "game/player/PlayerInfo.h"
#include "game/player/supers/Missile.h"
#include "engine/present/OvxGraphics.h"
#include "support/GameSession.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A play-field object with a number of shapes that counts the damage it
// takes on each machine.
class TestTarget : public GameObject {
    OVX_DECLARE_CLASS();

public:
    // Called on the server. It sends a TargetInitCall so that each machine runs local_init with
    // the same count.
    void init(int count);
    // Adds count shapes along x at 0, 10, 20 and so on, each with 5.0. It registers them as crash
    // targets when a controller is current.
    void local_init(int count)
    {
        for (int i = 0; i < count; ++i)
            addShape({static_cast<float>(i) * 10.0f, 0.0f, 0.0f}, 5.0f);
        if (GameControllerFace* gc = currentGameController())
            registerShapes(gc->crashTargets);
    }
    // Counts each call and takes the full amount.
    int takeDamage(GameObject*, int amount, uint32_t, const Vector3&, CollisionShape*) override
    {
        ++hits;
        return amount;
    }
    int hits = 0; // not replicated
};
OVX_DEFINE_NETWORKED_CLASS(TestTarget, GameObject)

namespace {

// Carries the shape count for TestTarget::init. serialize writes the count after the base fields,
// and execute runs local_init on the machine that receives the call.
class TargetInitCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    TargetInitCall() : RPC(true, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(count);
    }
    // Ties the call to TestTarget, which lets execute cast its target to that class.
    const RuntimeClass* getTargetClass() const override { return &TestTarget::classRecord; }
    void execute() override { static_cast<TestTarget*>(target)->local_init(count); }
    int count = 0;
};
OVX_DEFINE_CLASS(TargetInitCall, RPC)

} // namespace

void TestTarget::init(int count)
{
    TargetInitCall m;
    m.count = count;
    m.call(this);
}

// The wingman as the enemies library registers it: under the wingman's
// class id, with the construct entry.
class TestWingman : public Enemy, public WingmanSpawnEntry {
    OVX_DECLARE_CLASS();

public:
    // Only records the player it flies with; the wingman test compares this across machines.
    void constructWingman(OvxBase* player) override { flyingWith = player; }
    OvxBase* flyingWith = nullptr; // not replicated
};
// Registered under WINGMAN_CLASS_ID, so createWingman makes this class.
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(TestWingman, Enemy, GameController::WINGMAN_CLASS_ID)

namespace {

struct GameControllerTest : GameSessionFixture {
    NetRole* roles[3] = {&server, &first, &second};

    void SetUp() override
    {
        GameSessionFixture::SetUp();
        join(first, 0x101, L"Ann");
        join(second, 0x102, L"Bob");
    }
    // Made and registered on the server, with init sending the shape count to every machine.
    // bInPlay false leaves the target out of the play layer; bIntangible marks it intangible.
    TestTarget* makeTarget(int shapes, bool bIntangible = false, bool bInPlay = true)
    {
        TestTarget* t = nullptr;
        onServer([&] {
            t = new TestTarget;
            server.registerObject(t, 0);
            t->init(shapes);
            if (bInPlay)
                controllerOf(server).layers[GameControllerFace::LAYER_PLAY]->netAddChild(t);
            if (bIntangible)
                t->setIntangible(true);
        });
        return t;
    }
    template <class T>
    T* copyOf(NetRole& role, const OvxBase* object)
    {
        // The role's own copy, found by objectUID. It is null when the role has none or the copy
        // is of another type.
        return dynamic_cast<T*>(role.lookupObject(object->objectUID));
    }
    // The server's on-screen flags as its last frame left them.
    void setOnScreen(GameObject& target, bool bOnScreen)
    {
        // Flags every shape of the target, so a multi-shape target is all on screen or all off.
        for (BasicLink* c = target.shapes.firstChild; c; c = c->next)
            static_cast<CollisionShape*>(c)->bOnScreen = bOnScreen;
    }
};

struct WingmanTest : GameControllerTest {
    void SetUp() override
    {
        // Set before the base SetUp, so the option holds when the game starts.
        bAllowWingman = true;
        GameControllerTest::SetUp();
    }
};

// A network game (type 2) with the option on.
struct NetworkWingmanTest : WingmanTest {
    void SetUp() override
    {
        // Game type 2 on every role before the game starts.
        for (NetRole* role : roles)
            role->gameType = 2;
        WingmanTest::SetUp();
    }
};

} // namespace

TEST_F(GameControllerTest, SetWaveClampsAndDerivesThePlanet)
{
    struct Case {
        int asked;
        int wave;
        int planet;
        int waveInPlanet;
    };
    // Waves clamp to 0 through 120; planet is wave / 10 and waveInPlanet is wave % 10. So 59 gives
    // planet 5, wave 9 within it, and 130 clamps to 120, planet 12, wave 0.
    const Case cases[] = {{-5, 0, 0, 0}, {0, 0, 0, 0}, {9, 9, 0, 9}, {59, 59, 5, 9}, {119, 119, 11, 9},
                          {120, 120, 12, 0}, {130, 120, 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        onServer([&] { controllerOf(server).setWave(c.asked); });
        // One frame carries the server's wave to both clients.
        frame();
        for (NetRole* role : roles) {
            GameController& gc = controllerOf(*role);
            EXPECT_EQ(gc.wave, c.wave);
            EXPECT_EQ(gc.planet, c.planet);
            EXPECT_EQ(gc.waveInPlanet, c.waveInPlanet);
        }
    }
}

TEST_F(GameControllerTest, TheKeyCarrierRollStartsACoolDownFirstAndNeverGivesKeysAfterCheats)
{
    struct Case {
        int difficulty;
        double span; // seconds above the 30 s base
    };
    // The span above the 30 s base halves with each difficulty step: 60, 30, 15.
    const Case cases[] = {{0, 60.0}, {1, 30.0}, {2, 15.0}};
    GameController& gc = controllerOf(server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // A fixed seed per difficulty keeps the rolls reproducible.
        privateRandomSeed = 777u + static_cast<uint32_t>(c.difficulty);
        gc.difficulty = c.difficulty;
        gc.nextKeyTime = 0.0;
        gc.time = 10.0;
        int rolls = 0;
        // Rolls until the first success sets nextKeyTime. That success only starts the cool-down,
        // so every roll here returns false. The loop is capped at 10000 rolls.
        while (gc.nextKeyTime == 0.0 && rolls < 10000) {
            EXPECT_FALSE(gc.rollKeyCarrier()) << "the first success gives no key";
            ++rolls;
        }
        ASSERT_GT(gc.nextKeyTime, 0.0);
        // The cool-down lies in [30, 30 + span): for difficulty 1, from 30 s to just under 60 s.
        const double coolDown = gc.nextKeyTime - gc.time;
        EXPECT_GE(coolDown, 30.0);
        EXPECT_LT(coolDown, 30.0 + c.span);
        // The span's fraction is the roll's last draw.
        EXPECT_NEAR(coolDown, (privateRandomSeed >> 16) / 65536.0 * c.span + 30.0, 1e-9);
        // Before the cool-down ends nothing is rolled at all.
        const uint32_t seed = privateRandomSeed;
        gc.time = gc.nextKeyTime - 0.5;
        EXPECT_FALSE(gc.rollKeyCarrier());
        // An unchanged seed shows that no random number was drawn while the cool-down ran.
        EXPECT_EQ(privateRandomSeed, seed);
        // After it, the next success is a key.
        gc.time = gc.nextKeyTime;
        const double lastCoolDownEnd = gc.nextKeyTime;
        bool bKey = false;
        for (int i = 0; i < 10000 && !bKey; ++i)
            bKey = gc.rollKeyCarrier();
        EXPECT_TRUE(bKey);
        // The key starts a new cool-down, ending past the old one's end.
        EXPECT_GT(gc.nextKeyTime, lastCoolDownEnd);
    }
    // Once a cheat is counted, no roll gives a key, however long after the cool-down.
    gc.cheatCount = 1;
    gc.time = gc.nextKeyTime + 1000.0;
    for (int i = 0; i < 5000; ++i)
        ASSERT_FALSE(gc.rollKeyCarrier());
}

TEST_F(GameControllerTest, AScreenWideBlastHitsEachTangibleOwnerOnceOnTheServerOnly)
{
    TestTarget* three = makeTarget(3);
    TestTarget* ghost = makeTarget(1, true);
    TestTarget* off = makeTarget(1);
    TestTarget* one = makeTarget(1);
    frame();
    // Three targets on screen and one off; the ghost is on screen but intangible.
    for (TestTarget* t : {three, ghost, one})
        setOnScreen(*t, true);
    setOnScreen(*off, false);
    // The client role of a game on one machine never runs it.
    {
        NetRole::Scope scope(&first);
        // Called in the first client's scope, this must add no hits anywhere.
        controllerOf(first).damageAllEnemies(nullptr, 10, 0, 0.0f, 0.0f, 0.0f);
    }
    onServer([&] { controllerOf(server).damageAllEnemies(nullptr, 10, 0, 0.0f, 0.0f, 0.0f); });
    frame();
    struct Case {
        const char* what;
        TestTarget* target;
        int hits;
    };
    // Hits are per owner, not per shape, so the three-shape target takes one hit.
    const Case cases[] = {
        {"three consecutive shapes", three, 1}, {"intangible", ghost, 0}, {"off screen", off, 0}, {"one shape", one, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // hits is not replicated. One hit on each role's copy means every machine's copy took the
        // damage once, and the client's call above added none.
        for (NetRole* role : roles)
            EXPECT_EQ(copyOf<TestTarget>(*role, c.target)->hits, c.hits);
    }
}

TEST_F(GameControllerTest, APendingObjectIsIntangibleUntilTheNextServerFrameThenInThePlayLayer)
{
    TestTarget* t = makeTarget(1, false, false);
    frame();
    onServer([&] { controllerOf(server).addPendingObject(t); });
    // Right after the call, on the server only, the target is intangible and held under the
    // pending holder.
    EXPECT_TRUE(t->bIntangible);
    EXPECT_EQ(t->parent, controllerOf(server).pending.target);
    frame();
    // After the next frame, on every machine, it is tangible and in the play layer, and the
    // pending holder is empty.
    for (NetRole* role : roles) {
        auto* copy = copyOf<TestTarget>(*role, t);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->bIntangible);
        EXPECT_EQ(copy->parent, controllerOf(*role).layers[GameControllerFace::LAYER_PLAY]);
        EXPECT_EQ(controllerOf(*role).pending.target->firstChild, nullptr);
    }
}

TEST_F(GameControllerTest, NoWingmanWithoutTheOption)
{
    // Off unless the fixture allows it; createWingman then makes nothing on any machine.
    EXPECT_FALSE(controllerOf(server).bWingmanEnabled);
    onServer([&] { controllerOf(server).createWingman(); });
    frame();
    for (NetRole* role : roles) {
        EXPECT_EQ(controllerOf(*role).wingman.target, nullptr);
        EXPECT_EQ(controllerOf(*role).layers[GameControllerFace::LAYER_WINGMAN]->firstChild, nullptr);
    }
}

TEST_F(WingmanTest, TheWingmanIsMadeOnceInItsLayerAndDestroyedEverywhere)
{
    // Called twice, yet the checks below expect exactly one wingman in its layer.
    onServer([&] {
        controllerOf(server).createWingman();
        controllerOf(server).createWingman();
    });
    frame();
    OvxBase* made = controllerOf(server).wingman.target;
    ASSERT_NE(made, nullptr);
    for (NetRole* role : roles) {
        GameController& gc = controllerOf(*role);
        auto* wingman = dynamic_cast<TestWingman*>(gc.wingman.target);
        ASSERT_NE(wingman, nullptr);
        EXPECT_EQ(wingman->objectUID, made->objectUID);
        EXPECT_EQ(wingman->parent, gc.layers[GameControllerFace::LAYER_WINGMAN]);
        EXPECT_EQ(gc.layers[GameControllerFace::LAYER_WINGMAN]->countChildren(), 1);
        // The player the wingman flies with must be the same object, by objectUID, on every
        // machine.
        ASSERT_NE(wingman->flyingWith, nullptr);
        EXPECT_EQ(wingman->flyingWith->objectUID, static_cast<TestWingman*>(made)->flyingWith->objectUID);
    }
    // Destroying it on the server clears the reference and the layer everywhere.
    onServer([&] { controllerOf(server).destroyWingman(); });
    frame();
    for (NetRole* role : roles) {
        EXPECT_EQ(controllerOf(*role).wingman.target, nullptr);
        EXPECT_EQ(controllerOf(*role).layers[GameControllerFace::LAYER_WINGMAN]->firstChild, nullptr);
    }
}

TEST_F(NetworkWingmanTest, NoWingmanInANetworkGame)
{
    for (NetRole* role : roles) {
        // Checked within each role's scope: a network game turns the option off even though the
        // fixture allows it.
        NetRole::Scope scope(role);
        EXPECT_FALSE(controllerOf(*role).bWingmanEnabled);
        EXPECT_TRUE(controllerOf(*role).isNetworkGame());
    }
    onServer([&] { controllerOf(server).createWingman(); });
    frame();
    for (NetRole* role : roles)
        EXPECT_EQ(controllerOf(*role).wingman.target, nullptr);
}

TEST_F(GameControllerTest, ThePlayfieldRectanglesFollowTheCameraInLogicalUnits)
{
    struct Case {
        float scale;
        PlayfieldRect view, ship, outer, cull;
    };
    // The view is (±400, ±240) times the scale, and the cull rectangle is the view times 1.1, for
    // example 400 × 1.1 = 440 and 240 × 1.1 = 264. The ship rectangles are insets of the view,
    // with the outer one 5 units larger on each side than the inner at both scales.
    const Case cases[] = {
        {3.0f, {-1200, 720, 1200, -720}, {-1140, 660, 1140, -620}, {-1145, 665, 1145, -625}, {-1320, 792, 1320, -792}},
        {1.0f, {-400, 240, 400, -240}, {-380, 210, 380, -190}, {-385, 215, 385, -195}, {-440, 264, 440, -264}},
    };
    auto expectRect = [](const PlayfieldRect& got, const PlayfieldRect& want) {
        EXPECT_FLOAT_EQ(got.left, want.left);
        EXPECT_FLOAT_EQ(got.top, want.top);
        EXPECT_FLOAT_EQ(got.right, want.right);
        EXPECT_FLOAT_EQ(got.bottom, want.bottom);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        for (NetRole* role : roles) {
            GameController& gc = controllerOf(*role);
            // Each role's scale is set and its cameras placed directly; the checks come after one
            // frame.
            gc.viewFactor = c.scale;
            gc.placeCameras();
        }
        frame();
        for (NetRole* role : roles) {
            GameController& gc = controllerOf(*role);
            expectRect(gc.playfield, c.view);
            expectRect(gc.shipRect, c.ship);
            expectRect(gc.shipRectOuter, c.outer);
            expectRect(gc.cullRect, c.cull);
            expectRect(gc.getPlayfieldBounds(), c.view);
            EXPECT_FLOAT_EQ(gc.getViewScale(), c.scale) << "world units per logical pixel";
            // The debug zoom halves the view scale and is put back to 1 right after.
            gc.viewZoom = 2.0f;
            EXPECT_FLOAT_EQ(gc.getViewScale(), c.scale / 2.0f) << "the debug zoom";
            gc.viewZoom = 1.0f;
        }
    }
}

TEST_F(GameControllerTest, WaveProgressIsShownInARunningWaveOfABossOrWithTheIndicator)
{
    struct Case {
        int state;
        int healthSpawned;
        bool bBoss;
        bool bIndicator;
        bool bShown;
    };
    // Progress shows only in state 7 with enemy health spawned and either a boss wave or
    // unlockables[3]. No health spawned, or state 6, hides it.
    const Case cases[] = {
        {7, 100, true, false, true},  {7, 100, false, true, true},  {7, 100, false, false, false},
        {7, 0, true, true, false},    {6, 100, true, true, false},
    };
    GameController& gc = controllerOf(server);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.healthSpawned << " " << c.bBoss << c.bIndicator);
        // The state is set straight on the server's controller with no frame in between, since
        // isProgressShown is read at once.
        gc.OvxBase::state = c.state;
        gc.waveStats.enemyHealthSpawned = c.healthSpawned;
        gc.bBossWave = c.bBoss;
        gc.unlockables[3] = c.bIndicator;
        EXPECT_EQ(gc.isProgressShown(), c.bShown);
    }
    // The start state is put back after the cases.
    gc.OvxBase::state = GameController::STATE_START;
}

namespace {

// A game whose machine draws into a window of the given width (5:3).
struct WindowedGameTest : GameSessionFixture, ::testing::WithParamInterface<int> {
    MemoryIniFile config{MemoryBlock()};
    RecordingGraphics rig;

    void SetUp() override
    {
        // The window width is the test parameter. The configuration and graphics are installed
        // before the base SetUp, so the game starts in that window.
        engine.pConfiguration = &config;
        rig.install(engine, config, GetParam());
        GameSessionFixture::SetUp();
    }
    ~WindowedGameTest() override
    {
        // Clears the engine's pointers to this fixture's graphics and configuration, which go away
        // with the fixture.
        engine.pOvxGraphics = nullptr;
        engine.pConfiguration = nullptr;
    }
};

} // namespace

TEST_P(WindowedGameTest, TheRectanglesAreTheSameInEveryWindow)
{
    join(first, 0x101, L"Ann");
    // At scales 3 and 1 the rectangles must match the fixed test above whatever the window width:
    // 400 × scale to the right and 240 × scale up.
    for (float scale : {3.0f, 1.0f}) {
        SCOPED_TRACE(scale);
        for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)}) {
            controllerOf(*role).viewFactor = scale;
            controllerOf(*role).placeCameras();
        }
        frame();
        for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)}) {
            const GameController& gc = controllerOf(*role);
            EXPECT_FLOAT_EQ(gc.playfield.right, 400.0f * scale);
            EXPECT_FLOAT_EQ(gc.playfield.top, 240.0f * scale);
            EXPECT_FLOAT_EQ(gc.shipRect.left, -400.0f * scale + 20.0f * scale);
            EXPECT_FLOAT_EQ(gc.cullRect.bottom, -240.0f * scale * 1.1f);
            EXPECT_FLOAT_EQ(gc.getPlayfieldBounds().right, 400.0f * scale);
        }
    }
}

// A narrow and a wide window, 640 and 1600 pixels.
INSTANTIATE_TEST_SUITE_P(WindowWidths, WindowedGameTest, ::testing::Values(640, 1600));

TEST(RecordingPathTest, TheRecordingLiesDirectlyInTheDataFolder)
{
    EXPECT_EQ(getNetRecordingFileName(), L"crash.PV7Emberfeast.net");
    EXPECT_EQ(getNetRecordingPath(), getUserDataPath() + L"crash.PV7Emberfeast.net");
    // The data path ends with '/', so the file name is appended with no separator.
    EXPECT_EQ(getUserDataPath().back(), L'/');
}

TEST_F(GameControllerTest, ASuperMissilesBlastClearsTheEnemyShotsAndHitsEachTargetOnce)
{
    TestTarget* two = makeTarget(2);
    TestTarget* ghost = makeTarget(1, true);
    frame();
    OvxBase* shot = nullptr;
    // An enemy shot in the bullet layer, made and registered on the server.
    onServer([&] {
        shot = new ObjectHolder;
        server.registerObject(shot, 0);
        controllerOf(server).layers[GameControllerFace::LAYER_BULLET]->netAddChild(shot);
    });
    frame();
    // The id is read after a frame, so each role can be checked for its own copy.
    const int shotId = shot->objectUID;
    for (NetRole* role : roles)
        ASSERT_NE(role->lookupObject(shotId), nullptr);
    // The server's count before the launch. Every role must end one above it.
    const int used = controllerOf(server).waveStats.missilesUsed;
    // Launched 30 units below the centre: it blasts on its first server tick.
    onServer([&] {
        auto* missile = new Missile;
        server.registerObject(missile, 0);
        // Launched, then replicated and spawned, before it is added to the player shot layer.
        missile->launch(nullptr, {0.0f, -30.0f, 0.0f});
        missile->netPostReplicateAll();
        missile->netPostSpawnAll();
        controllerOf(server).layers[GameControllerFace::LAYER_PLAYER_SHOT]->netAddChild(missile);
    });
    // Four frames, with the on-screen flags set before each. The blast test shows that off-screen
    // targets take no damage.
    for (int i = 0; i < 4; ++i) {
        // The server's on-screen flags as its camera would leave them.
        setOnScreen(*two, true);
        frame();
    }
    for (NetRole* role : roles) {
        SCOPED_TRACE(role == &server ? "server" : "client");
        EXPECT_EQ(role->lookupObject(shotId), nullptr) << "the enemy shot vanished";
        EXPECT_EQ(controllerOf(*role).waveStats.missilesUsed, used + 1);
        EXPECT_EQ(copyOf<TestTarget>(*role, two)->hits, 1) << "two shapes, one owner, one hit";
        EXPECT_EQ(copyOf<TestTarget>(*role, ghost)->hits, 0) << "intangible";
    }
}
