// Fences on a server and two clients: the beam between its endpoints, the
// timetable and the warning, the zap of every player shape across the live
// beam every frame, the death with an endpoint, and endpoints too close for
// a beam.
#include "EnemiesWorld.h"

#include "engine/core/FileManager.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/Sound.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/fences/Fence.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/SoundEmitter.h"
#include "game/player/PlayerObject.h"
#include "platform/null/ScriptedAudioOutput.h"
#include "present/ScriptedHearing.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

// A player-shape stand-in that counts what hits it.
class ZapTarget : public GameObject {
    OVX_DECLARE_CLASS();

public:
    // Counts the hit and keeps its amount, flags and source for the tests to read, then returns
    // amount unchanged.
    int takeDamage(GameObject* source, int amount, uint32_t flags, const Vector3&, CollisionShape*) override
    {
        ++hits;
        lastAmount = amount;
        lastFlags = flags;
        lastSource = source;
        return amount;
    }
    int hits = 0;
    int lastAmount = 0;
    uint32_t lastFlags = 0;
    GameObject* lastSource = nullptr;
};
OVX_DEFINE_NETWORKED_CLASS(ZapTarget, GameObject)

namespace {

// Float pi, for cap B's angle, which points back along the beam.
constexpr float PI = 3.1415927f;

// a and b hold the endpoint ids from the latest placeEndpoints. place reads them, so
// placeEndpoints must come first, and calling it again replaces them.
struct FenceTest : EnemiesWorld {
    int a = 0, b = 0;
    void placeEndpoints(float ax, float ay, float bx, float by)
    {
        // Every machine runs this in the same call, and the tests then look these ids up on every
        // role.
        everywhere([&](GameController& gc) {
            a = placeEnemy<Chicken>(gc, ax, ay)->objectUID;
            b = placeEnemy<Chicken>(gc, bx, by)->objectUID;
        });
    }
    // The defaults keep the fence on for 999 s once its delay ends. 35 is the margin left at each
    // end, so a 300-unit gap gives a 230-unit beam.
    int place(double delay, double onTime = 999.0, double offTime = 1.0)
    {
        int id = 0;
        everywhere([&](GameController& gc) {
            auto* f = new Fence;
            THEROLE->registerObject(f, 0);
            // lookupObject on each machine's own role finds that machine's copies of the two
            // endpoints.
            f->construct(THEROLE->lookupObject(a), THEROLE->lookupObject(b), 35.0f, 1.0f, onTime, offTime, delay);
            f->netPostReplicateAll();
            f->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(f);
            id = f->objectUID;
        });
        return id;
    }
    // A 20-unit circle at (x, y). It is registered in gc.playerShapes after linking, which is
    // where the fence's zap finds player shapes.
    int placeTarget(float x, float y)
    {
        int id = 0;
        everywhere([&](GameController& gc) {
            auto* t = new ZapTarget;
            THEROLE->registerObject(t, 0);
            t->position = Vector3(x, y, 0.0f);
            t->addShape(Vector3(), 20.0f);
            t->update();
            t->netPostReplicateAll();
            t->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_SHIP)->netAddChild(t);
            t->registerShapes(gc.playerShapes);
            id = t->objectUID;
        });
        return id;
    }
    Fence* at(NetRole& role, int id) { return dynamic_cast<Fence*>(role.lookupObject(id)); }
    ZapTarget* target(NetRole& role, int id) { return dynamic_cast<ZapTarget*>(role.lookupObject(id)); }
};

// The clients heard through the audio service on a scripted output, with
// the spark of a fence's death in the data set.
struct FenceSoundTest : FenceTest {
    ScriptedHearing hearing;
    std::unique_ptr<Sound> spark;

    void SetUp() override
    {
        // Hearing is installed only after the base world is up, and the sound goes into the
        // resources the base SetUp prepared.
        FenceTest::SetUp();
        hearing.install(engine);
        hearing.writeTone("spark.ogg", 0.5);
        spark = std::make_unique<Sound>(0, 8, L"spark.ogg");
        // Registered under electricSpark1, the name the fence's death plays.
        resources.addResource(spark.get(), L"electricSpark1");
    }
    void TearDown() override
    {
        // The sound is released before the hearing is removed and before the base world is torn
        // down.
        spark.reset();
        ScriptedHearing::remove(engine);
        FenceTest::TearDown();
    }
    platform::AudioMixer& mixer() { return engine.pOvxAudio->getMixer(); }
    // Of the mixer channels holding the spark's sample, only those still playing, in the mixer's
    // order.
    std::vector<platform::AudioHandle> playing()
    {
        std::vector<platform::AudioHandle> channels, out;
        mixer().getSampleChannels(spark->getSample(), &channels);
        for (platform::AudioHandle h : channels)
            if (mixer().isActive(h) == platform::AUDIO_PLAYING)
                out.push_back(h);
        return out;
    }
};

} // namespace

TEST(FenceRulesTest, TheBeamIsWhatTheMarginsLeave)
{
    struct Case {
        float distance, margin, want;
    };
    // The beam is the distance minus twice the margin: 300 - 70 = 230, 70 - 70 = 0, and 50 - 70 =
    // -20 with no clamping at zero. A margin of 0 leaves the whole 100.
    for (const Case& c : {Case{300, 35, 230}, Case{70, 35, 0}, Case{50, 35, -20}, Case{100, 0, 100}})
        EXPECT_EQ(Fence::beamLengthFor(c.distance, c.margin), c.want) << c.distance << " " << c.margin;
}

TEST_F(FenceTest, DelayZeroIsOnAtOnceBetweenItsEndpoints)
{
    placeEndpoints(-150.0f, 300.0f, 150.0f, 300.0f);
    const int id = place(0.0);
    frame();
    // The chickens bob: the beam follows where they are.
    for (NetRole* r : roles) {
        SCOPED_TRACE(r == &server ? "server" : "client");
        // The endpoints are read on each role, because the beam follows wherever that role's
        // chickens are.
        Fence* f = at(*r, id);
        const Vector3 pa = on<GameObject>(*r, r->lookupObject(a))->position;
        const Vector3 pb = on<GameObject>(*r, r->lookupObject(b))->position;
        const float theta = std::atan2(pb.y - pa.y, pb.x - pa.x);
        EXPECT_EQ(f->state, Fence::STATE_ON);
        // The gap minus 35 at each end: 300 - 70 = 230 for these endpoints.
        EXPECT_NEAR(f->beamLength, std::hypot(pb.x - pa.x, pb.y - pa.y) - 70.0f, 0.01f);
        EXPECT_NEAR(f->beamLength, 230.0f, 0.1f);
        EXPECT_NEAR(f->position.x, pa.x + 35.0f * std::cos(theta), 0.01f) << "35 past endpoint A";
        EXPECT_NEAR(f->position.y, pa.y + 35.0f * std::sin(theta), 0.01f);
        EXPECT_NEAR(f->rotation.z, theta, 1e-5f);
        EXPECT_EQ(f->shapes.countChildren(), 0) << "it cannot be shot";
        EXPECT_EQ(controllerOf(*r).waveStats.enemiesSpawned, 2) << "the endpoints count; the fence does not";
        // The hum and the caps are checked only on clients; the server's copy is not checked for
        // them.
        if (r == &server)
            continue;
        EXPECT_NE(f->hum, nullptr);
        EXPECT_NEAR(f->capB.position.x, f->position.x + f->beamLength * std::cos(theta), 0.01f);
        EXPECT_NEAR(f->capB.position.y, f->position.y + f->beamLength * std::sin(theta), 0.01f);
        EXPECT_NEAR(f->capB.rotation.z, theta + PI, 1e-5f) << "cap B faces back";
        EXPECT_NEAR(f->capA.rotation.z, theta, 1e-5f);
    }
    frames(5);
}

TEST_F(FenceTest, DelayThreeWarnsFromTwoSecondsAndSwitchesOnAtThree)
{
    placeEndpoints(-150.0f, 300.0f, 150.0f, 300.0f);
    const int id = place(3.0);
    // At 60 frames a second (114 frames for 1.9 s). The warning starts one second before the beam
    // comes on, and the state is still off at 2.9 s and on by 3.1 s.
    frames(114); // 1.9 s
    for (NetRole* r : roles)
        EXPECT_EQ(at(*r, id)->state, Fence::STATE_OFF);
    // warningCountdown is checked only on the clients.
    for (NetRole* r : clients)
        EXPECT_GT(at(*r, id)->warningCountdown, 0.0) << "no warning yet";
    frames(12); // 2.1 s
    for (NetRole* r : clients)
        EXPECT_LE(at(*r, id)->warningCountdown, 0.0) << "warning shows";
    frames(48); // 2.9 s
    for (NetRole* r : roles)
        EXPECT_EQ(at(*r, id)->state, Fence::STATE_OFF);
    frames(12); // 3.1 s
    for (NetRole* r : roles)
        EXPECT_EQ(at(*r, id)->state, Fence::STATE_ON);
}

TEST_F(FenceTest, OnAndOffFollowTheTimetableAndTheOffTimeIsAllWarning)
{
    placeEndpoints(-150.0f, 300.0f, 150.0f, 300.0f);
    // With 0.5 s on and 1.0 s off from a zero delay, the fence is off at 0.6 s and on again at 1.6
    // s (36 + 60 = 96 frames). The whole off stretch falls inside the one-second warning.
    const int id = place(0.0, 0.5, 1.0);
    frames(36); // 0.6 s: off again
    for (NetRole* r : roles)
        EXPECT_EQ(at(*r, id)->state, Fence::STATE_OFF);
    for (NetRole* r : clients) {
        // While off there is no hum on the clients.
        EXPECT_EQ(at(*r, id)->hum, nullptr);
        EXPECT_LE(at(*r, id)->warningCountdown, 0.0) << "off for 1.0 s: warned throughout";
    }
    frames(60); // 1.6 s: on again
    for (NetRole* r : roles)
        EXPECT_EQ(at(*r, id)->state, Fence::STATE_ON);
}

TEST_F(FenceTest, AShapeAcrossTheLiveBeamIsZappedEveryFrame)
{
    placeEndpoints(-150.0f, 300.0f, 150.0f, 300.0f);
    const int off = placeTarget(0.0f, 200.0f);
    // This target's 20-unit circle at y 305 overlaps the beam at y 300. The other target at y 200
    // is 100 units away.
    const int across = placeTarget(0.0f, 305.0f);
    const int id = place(0.0);
    frame();
    int before[3];
    // Hits are counted from after the first frame on each role, so the 10 frames that follow must
    // add exactly 10.
    for (int i = 0; i < 3; ++i)
        before[i] = target(*roles[i], across)->hits;
    frames(10);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ZapTarget* t = target(*roles[i], across);
        EXPECT_EQ(t->hits - before[i], 10) << "one zap a frame";
        EXPECT_EQ(t->hits, target(server, across)->hits);
        EXPECT_EQ(t->lastAmount, Fence::ZAP_DAMAGE);
        EXPECT_EQ(t->lastFlags, Fence::ZAP_FLAGS);
        // The fence itself is named as the source on every role.
        EXPECT_EQ(t->lastSource, at(*roles[i], id));
        EXPECT_EQ(target(*roles[i], off)->hits, 0);
    }
}

TEST_F(FenceTest, EndpointsTooCloseZapNothing)
{
    // Endpoints 50 apart give 50 - 70 = -20, a negative beam, and a target between them takes no
    // hit.
    placeEndpoints(-25.0f, 300.0f, 25.0f, 300.0f);
    const int t = placeTarget(0.0f, 300.0f);
    const int id = place(0.0);
    frames(10);
    for (NetRole* r : roles) {
        EXPECT_LT(at(*r, id)->beamLength, 0.0f);
        EXPECT_EQ(target(*r, t)->hits, 0);
    }
}

TEST_F(FenceTest, KillingAnEndpointKillsTheFenceAndLeavesTheOther)
{
    placeEndpoints(-150.0f, 300.0f, 150.0f, 300.0f);
    const int id = place(0.0);
    frames(2);
    // Only A is killed. After one frame it and the fence are gone everywhere, B remains, and
    // enemiesKilled of 1 is A alone.
    serverCode([&](GameController&) { dynamic_cast<Enemy*>(server.lookupObject(a))->kill(nullptr); });
    frame();
    for (NetRole* r : roles) {
        EXPECT_EQ(r->lookupObject(a), nullptr);
        EXPECT_EQ(r->lookupObject(id), nullptr) << "dead in the server tick that found A gone";
        EXPECT_NE(r->lookupObject(b), nullptr);
        EXPECT_EQ(controllerOf(*r).waveStats.enemiesKilled, 1) << "the fence counts nowhere";
    }
    frames(5);
}

TEST_F(FenceTest, WithNoShipLeftItStillDiesWithItsEndpoint)
{
    placeEndpoints(-150.0f, 300.0f, 150.0f, 300.0f);
    const int id = place(0.0);
    // Every ship gone: the random player has none to name as the killer.
    serverCode([&](GameController&) {
        // Every ship is marked dead on the server, then two frames let them go before A is killed
        // with no killer.
        for (int i = 0; i < 2; ++i)
            if (PlayerObject* s = ship(server, i))
                s->bDead = true;
    });
    frames(2);
    // Confirms the ship is really gone before the kill.
    ASSERT_EQ(ship(server, 0), nullptr);
    serverCode([&](GameController&) { dynamic_cast<Enemy*>(server.lookupObject(a))->kill(nullptr); });
    frame();
    for (NetRole* r : roles) {
        EXPECT_EQ(r->lookupObject(id), nullptr);
        EXPECT_NE(r->lookupObject(b), nullptr);
    }
}

TEST_F(FenceTest, AClientDropsAZapOfNoShapeAndAnEndpointOffThePlayField)
{
    placeEndpoints(-150.0f, 300.0f, 150.0f, 300.0f);
    const int id = place(0.0);
    frame();
    // Both commands that follow are hand-built packets the client must refuse by dropping the
    // link.
    FatalErrorHook hook; // a fatal report would throw
    EXPECT_TRUE(feedCommand(first, L"FenceZapCall", id, [&](Packet& p) {
        int ref = a; // a chicken, not a shape
        float x = 0.0f, y = 0.0f;
        p.doUInt(ref);
        p.doFloat(x);
        p.doFloat(y);
    }));
    // The controller has an id every machine knows, but it is not on the play field.
    const uint32_t controller = controllerOf(server).objectUID;
    EXPECT_TRUE(feedCommand(second, L"FenceConstructCall", id, [&](Packet& p) {
        int endA = a;
        int endB = static_cast<int>(controller); // no play-field object
        float v = 1.0f;
        p.doUInt(endA);
        p.doUInt(endB);
        // Five floats of 1.0 fill the rest of the arguments.
        for (int i = 0; i < 5; ++i)
            p.doFloat(v);
    }));
}

// Fences killed by an endpoint's death, one after another: the spark plays
// on each client (not the server) only for a live beam whose two ends lie
// inside the view, at the beam's midpoint with its pitch varied by at most
// a tenth.
TEST_F(FenceSoundTest, ALiveBeamInsideTheViewDiesWithASpark)
{
    // An endpoint pair, the fence's delay, and whether its death should be heard.
    struct Case {
        const char* what;
        float ax, ay, bx, by;
        double delay;
        bool bSpark;
    };
    // The first beam lies inside the view. The second is still waiting out its 5 s delay. The
    // third reaches x 1400, past the view's edge at 1200. The fourth starts at y -800, below the
    // edge at -720.
    const Case cases[] = {
        {"on, inside the view", -300.0f, 300.0f, 0.0f, 300.0f, 0.0, true},
        {"off", -300.0f, 100.0f, 0.0f, 100.0f, 5.0, false},
        {"on, its far end right of the view", 1000.0f, 300.0f, 1400.0f, 300.0f, 0.0, false},
        {"on, its near end below the view", 900.0f, -800.0f, 900.0f, -400.0f, 0.0, false},
    };
    // Away from the ships, which stand at the centre.
    struct Placed {
        int a, fence;
    };
    std::vector<Placed> placed;
    for (const Case& c : cases) {
        placeEndpoints(c.ax, c.ay, c.bx, c.by);
        // The next placeEndpoints overwrites a, so each case's A id is saved with its fence at
        // once.
        placed.push_back({a, place(c.delay)});
    }
    frames(2);
    size_t heard = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Fence* live = at(first, placed[i].fence);
        ASSERT_NE(live, nullptr);
        // The beam's midpoint: half the beam length along beamAngle from the fence's position.
        const Vector3 mid = live->position + Vector3(std::cos(live->beamAngle), std::sin(live->beamAngle), 0.0f) *
                                                 (0.5f * live->beamLength);
        const int endpoint = placed[i].a;
        serverCode([&](GameController&) { dynamic_cast<Enemy*>(server.lookupObject(endpoint))->kill(nullptr); });
        frame();
        for (NetRole* r : roles)
            ASSERT_EQ(r->lookupObject(placed[i].fence), nullptr);
        // Earlier sparks may still be playing. The expected count is what was heard before, plus
        // two for a sparking case, one per client, and the new channels are those from index heard
        // on.
        const std::vector<platform::AudioHandle> now = playing();
        ASSERT_EQ(now.size(), heard + (cases[i].bSpark ? 2u : 0u)) << "one spark on each client";
        for (size_t k = heard; k < now.size(); ++k) {
            float pan = -99.0f, frequency = 0.0f;
            mixer().getAttribute(now[k], platform::AudioAttribute::PAN, pan);
            mixer().getAttribute(now[k], platform::AudioAttribute::FREQUENCY, frequency);
            // The pan must match screenPan of the midpoint's x.
            EXPECT_NEAR(pan, screenPan(mid.x), 1e-3f) << "at the midpoint";
            // The played frequency over the sample's own: for example, a pitch raised by 5 percent
            // gives 1.05, and the ratio must lie between 0.9 and 1.1 within a small tolerance.
            const float ratio = frequency / static_cast<float>(spark->getSampleInfo().frequency);
            EXPECT_GE(ratio, 0.9f - 1e-4f);
            EXPECT_LE(ratio, 1.1f + 1e-4f);
        }
        // heard carries the running total into the next case.
        heard = now.size();
    }
}
