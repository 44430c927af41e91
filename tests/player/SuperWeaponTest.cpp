// The missile launcher and the super weapons on a server and two clients:
// the launcher's rule (missiles, the pressed edge, a live ship), the mine of
// the unlockable, the missile's flight to the centre, and the blast on every
// machine: the hostile shots cleared, the server's screen-wide damage, the
// clients' show and the statistics.
#include "BeamWorld.h"
#include "GraphicsRig.h"
#include "RecordedPicture.h"
#include "engine/core/DataFolder.h"
#include "engine/core/FileManager.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Camera.h"
#include "engine/present/ParticleGroup.h"
#include "game/objects/ObjectHolder.h"
#include "game/app/GlobalFunctions.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/player/supers/Mine.h"
#include "game/player/supers/Missile.h"
#include "game/player/supers/PlayerMissileLauncher.h"
#include "game/player/supers/SuperBlast.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedWindow.h"
#include "support/BuildPaths.h"
#include "support/PngFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct SuperFixture : BeamWeaponFixture {
    OvxBase* hostileLayer = nullptr; // the server's

    void SetUp() override
    {
        BeamWeaponFixture::SetUp();
        onServer([&] {
            hostileLayer = new ObjectHolder;
            server.registerObject(hostileLayer, 0);
            server.root->netAddChild(hostileLayer);
        });
        frame();
        forEachRole([&](NetRole& r) {
            controllerOf(r).layers[GameControllerFace::LAYER_BULLET] = r.lookupObject(hostileLayer->objectUID);
        });
    }
    OvxBase* hostileOn(NetRole& r) { return r.lookupObject(hostileLayer->objectUID); }
    // Enemy shots stand-ins in the hostile layer of every machine.
    void addHostileShots(int n)
    {
        onServer([&] {
            for (int i = 0; i < n; ++i) {
                auto* shot = new ObjectHolder;
                server.registerObject(shot, 0);
                hostileLayer->netAddChild(shot);
            }
        });
        frame();
    }
    template <class Super>
    std::vector<Super*> supersOn(NetRole& r)
    {
        std::vector<Super*> out;
        for (BasicLink* c = shotLayerOn(r)->firstChild; c; c = c->next)
            if (auto* s = dynamic_cast<Super*>(static_cast<OvxBase*>(c)))
                out.push_back(s);
        return out;
    }
    void pressMissile(double holdSeconds = 0.05)
    {
        holdKey(GameConfiguration::KEY_MISSILE, true);
        frames(holdSeconds);
        frame();
        holdKey(GameConfiguration::KEY_MISSILE, false);
        frame();
        frame();
    }
    void giveMissiles(int n)
    {
        onServer([&] { p->setMissiles(n); });
        frame();
    }
    // The server launches from `at` as the launcher's tick would, at the
    // start of a frame, which runs.
    void launchFrom(const Vector3& at)
    {
        pending = [=, this] {
            NetRole::Scope scope(&server);
            p->getShip()->getLauncher()->launch(at, p->getShip()->heading);
        };
        frame();
    }
    int usedOn(NetRole& r) { return controllerOf(r).waveStats.missilesUsed; }
};

// The recording device with sheets of the generated data set, read from its
// archive beside the build's program and registered as the game registers
// them; all of it undone at the end of the scope.
struct DataSetPictures {
    Ovx& engine;
    ResourceManager& resources;
    GraphicsRig graphics;
    FileManager files;
    bool bDeferred;
    std::vector<std::unique_ptr<Texture>> sheets;

    DataSetPictures(Ovx& engine_, ResourceManager& resources_)
        : engine(engine_), resources(resources_), bDeferred(engine_.bDeferredLoading)
    {
        graphics.install(engine);
        setDataFolderOverride(utf8ToWide(buildRuntimeDir() + "/"));
        engine.pFileManager = &files;
        files.useWad(getWadPath());
        engine.bDeferredLoading = false;
    }
    ~DataSetPictures()
    {
        sheets.clear();
        engine.bDeferredLoading = bDeferred;
        engine.pFileManager = nullptr;
        setDataFolderOverride(L"");
        graphics.remove(engine);
    }
    Texture* add(const wchar_t* name, const wchar_t* path)
    {
        sheets.push_back(std::make_unique<Texture>(0, path));
        sheets.back()->registerSprites(resources, name);
        return sheets.back().get();
    }
};

} // namespace

TEST_F(SuperFixture, EveryShipCarriesTheLauncherAlikeEverywhere)
{
    arm(LaserCannon::TYPE, 0);
    forEachRole([&](NetRole& r) {
        PlayerObject* ship = shipOn(r, p);
        ASSERT_NE(ship->getLauncher(), nullptr);
        EXPECT_EQ(ship->getLauncher()->getClass(), &PlayerMissileLauncher::classRecord);
        EXPECT_EQ(ship->getLauncher()->objectUID, p->getShip()->getLauncher()->objectUID);
        EXPECT_EQ(ship->getLauncher()->getPlayerOwnerObject(), on(r, p));
    });
    PipeClient late;
    server.connect(late);
    for (int i = 0; i < 5; ++i) {
        frame();
        late.tick(0, 0);
    }
    PlayerObject* copy = shipOn(late, p);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getLauncher(), nullptr) << "the ship's copy refers to its launcher";
    EXPECT_EQ(copy->getLauncher()->objectUID, p->getShip()->getLauncher()->objectUID);
}

TEST_F(SuperFixture, TheLauncherSpendsAMissileOnEachPressWhileTheShipIsAlive)
{
    struct Case {
        const char* what;
        int missiles;
        int presses;
        double hold; // seconds each press is held
        int launches;
    };
    const Case cases[] = {
        {"no missiles, nothing", 0, 1, 0.05, 0},
        {"two missiles give two launches, a third press nothing", 2, 3, 0.05, 2},
        {"holding the button launches once", 3, 1, 1.0, 1},
    };
    p = join();
    // While the ship warps in it is not alive: nothing, missiles kept.
    giveMissiles(2);
    ASSERT_NE(p->getShip()->state, PlayerObject::ALIVE);
    pressMissile();
    ASSERT_NE(p->getShip()->state, PlayerObject::ALIVE);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(usedOn(r), 0) << "a ship not alive launches nothing";
        EXPECT_EQ(on(r, p)->missiles, 2);
    });
    untilFree(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        giveMissiles(c.missiles);
        const int used = usedOn(server);
        for (int i = 0; i < c.presses; ++i)
            pressMissile(c.hold);
        frames(0.1);
        forEachRole([&](NetRole& r) {
            EXPECT_EQ(usedOn(r), used + c.launches);
            EXPECT_EQ(on(r, p)->missiles, c.missiles - c.launches);
        });
        // The ship sits at the centre: each missile blasts at once.
        EXPECT_EQ(controllerOf(server).blasts.size(), static_cast<size_t>(used + c.launches));
    }
}

TEST_F(SuperFixture, TheMineBombsUnlockableLaysAMineThatBlastsAfterASecond)
{
    arm(LaserCannon::TYPE, 0);
    forEachRole([&](NetRole& r) { controllerOf(r).unlockables[GameControllerFace::UNLOCKABLE_ALTERNATIVE_SUPER] = true; });
    giveMissiles(1);
    holdKey(GameConfiguration::KEY_MISSILE, true);
    int frameCount = 0;
    for (; frameCount < 10 && supersOn<Mine>(server).empty(); ++frameCount)
        frame();
    holdKey(GameConfiguration::KEY_MISSILE, false);
    ASSERT_EQ(supersOn<Mine>(server).size(), 1u);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(supersOn<Mine>(r).size(), 1u);
        EXPECT_TRUE(supersOn<Missile>(r).empty()) << "never the missile";
        EXPECT_EQ(usedOn(r), 1);
    });
    // Armed for 1.0 s of server ticks from the frame after it was laid.
    int ticks = 0;
    for (; ticks < 120 && controllerOf(server).blasts.empty(); ++ticks)
        frame();
    EXPECT_NEAR(ticks * testFrameStep, 1.0, 2.5 * testFrameStep);
    forEachRole([&](NetRole& r) { EXPECT_TRUE(supersOn<Mine>(r).empty()) << "gone with its blast"; });
}

TEST_F(SuperFixture, AMissileFliesToTheCentreAndBlastsThere)
{
    struct Case {
        const char* what;
        Vector3 from;
        double seconds; // until the blast
    };
    // 25 t + 75 t^2 = 200 - 64 gives t = 1.19 s.
    const double t200 = (-25.0 + std::sqrt(625.0 + 4.0 * 75.0 * 136.0)) / 150.0;
    const Case cases[] = {{"200 below the centre", {0, -200, 0}, t200},
                          {"within 64 units: on its first server tick", {0, -50, 0}, testFrameStep}};
    arm(LaserCannon::TYPE, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controllerOf(server).blasts.clear();
        launchFrom(c.from);
        forEachRole([&](NetRole& r) {
            std::vector<Missile*> m = supersOn<Missile>(r);
            ASSERT_EQ(m.size(), 1u);
            EXPECT_FLOAT_EQ(m[0]->heading, std::atan2(-c.from.y, -c.from.x)) << "straight at the centre";
        });
        int ticks = 0;
        for (; ticks < 200 && controllerOf(server).blasts.empty(); ++ticks)
            frame();
        EXPECT_NEAR(ticks * testFrameStep, c.seconds, 1.5 * testFrameStep);
        frame();
        forEachRole([&](NetRole& r) { EXPECT_TRUE(supersOn<Missile>(r).empty()); });
    }
}

TEST_F(SuperFixture, EachBlastClearsTheEnemyShotsAndHitsTheScreenOnceFromTheServer)
{
    arm(LaserCannon::TYPE, 0);
    for (int blast = 1; blast <= 2; ++blast) {
        SCOPED_TRACE(blast);
        addHostileShots(3);
        forEachRole([&](NetRole& r) { EXPECT_EQ(hostileOn(r)->countChildren(), 3); });
        const int shakes = controllerOf(first).shakes;
        launchFrom({0, -30, 0});
        const int missileId = supersOn<Missile>(server)[0]->objectUID;
        frame();
        frame();
        forEachRole([&](NetRole& r) {
            SCOPED_TRACE(r.isServer ? "server" : "client");
            EXPECT_EQ(hostileOn(r)->countChildren(), 0) << "every enemy shot vanished";
            EXPECT_EQ(usedOn(r), blast);
            const auto& blasts = controllerOf(r).blasts;
            if (r.isServer) {
                ASSERT_EQ(blasts.size(), static_cast<size_t>(blast)) << "the damage is dealt once, on the server";
                EXPECT_EQ(blasts.back().amount, superblast::DAMAGE);
                EXPECT_EQ(blasts.back().flags, 0);
                EXPECT_EQ(blasts.back().sourceId, missileId);
                EXPECT_EQ(controllerOf(r).shakes, 0);
            } else {
                EXPECT_TRUE(blasts.empty());
                EXPECT_EQ(controllerOf(r).shakes, shakes + 1) << "the client's own jolt";
            }
        });
    }
}

TEST_F(SuperFixture, TheClientsShowByDetailAndTheDamageStaysTheSame)
{
    addSheet(L"ringB", 1, 64, 64);
    addSheet(L"explosion", 4, 16, 16);
    MemoryIniFile config{MemoryBlock()};
    platform::RecordingDevice device;
    platform::ScriptedWindow window;
    engine.pConfiguration = &config;
    OvxGraphics graphics(device, &window);
    engine.pOvxGraphics = &graphics;
    arm(LaserCannon::TYPE, 0);
    for (bool bHigh : {true, false}) {
        SCOPED_TRACE(bHigh ? "High" : "Low");
        graphics.bHighDetail = bHigh;
        forEachRole([&](NetRole& r) { effects[&r]->deleteChildren(); });
        controllerOf(server).blasts.clear();
        launchFrom({0, -30, 0});
        frame();
        frame();
        ASSERT_EQ(controllerOf(server).blasts.size(), 1u);
        EXPECT_EQ(controllerOf(server).blasts[0].amount, superblast::DAMAGE);
        forEachRole([&](NetRole& r) {
            int rings = 0;
            std::vector<int> bursts;
            for (BasicLink* c = effects[&r]->firstChild; c; c = c->next) {
                if (auto* ring = dynamic_cast<ExpandingRing*>(static_cast<OvxBase*>(c))) {
                    ++rings;
                    EXPECT_EQ(ring->ringRadius, 800.0f);
                    EXPECT_EQ(ring->color, superblast::MISSILE_RING);
                }
                if (auto* g = dynamic_cast<ParticleGroup*>(static_cast<OvxBase*>(c)))
                    bursts.push_back(g->countChildren());
            }
            if (r.isServer) {
                EXPECT_EQ(rings, 0);
                EXPECT_TRUE(bursts.empty());
                return;
            }
            EXPECT_EQ(rings, bHigh ? 1 : 0);
            ASSERT_EQ(bursts.size(), 1u);
            EXPECT_EQ(bursts[0], bHigh ? 40 : 10);
        });
    }
    forEachRole([&](NetRole& r) { effects[&r]->deleteChildren(); });
    engine.pOvxGraphics = nullptr;
    engine.pConfiguration = nullptr;
}

// The blast drawn with the data set's own pictures: 40 fireballs of 4 to 10
// times their 128-pixel frame, flying 50 to 500 units out over 1 to 1.5 s, and
// the ring. The play field must show through it: the ships, the enemies and
// their shots stay in sight. A pixel counts as covered when less than half of
// what lies under it shows (the blast drawn over black and over white differ
// by less than half the range); at the blast's fullest, less than a third of
// the field may be covered. The fullest moment goes to the build folder as
// missile-blast.png (over a grey checkerboard) for a person to look at.
TEST_F(SuperFixture, TheMissilesBlastLeavesThePlayFieldInSight)
{
    DataSetPictures data(engine, resources);
    Texture* fire = data.add(L"explosion", L"gfx/explosion4.tga");
    data.add(L"ringB", L"gfx/ringB.tga");
    ASSERT_EQ(fire->skins.size(), 16u) << "the data set's sheet";
    ASSERT_EQ(fire->skins[0]->skinWidth, 128.0f);
    arm(LaserCannon::TYPE, 0);
    launchFrom({0, -30, 0});

    const platform::RecordingDevice& device = data.graphics.device;
    const platform::PresentParams& screen = device.presentParams();
    const int w = screen.backBufferWidth, h = screen.backBufferHeight;
    Camera camera; // the play field at its usual scale: the logical screen
    camera.tick(0.0, 0.0);
    double fullest = 0.0, fullestAt = 0.0;
    size_t fullestCalls = 0;
    // The fixture's effects layers stand alone: this one is ticked here, as
    // the game ticks its own. Every tenth of a second, the field at one
    // pixel in four each way.
    for (int f = 1; f <= static_cast<int>(1.6 / testFrameStep); ++f) {
        frame();
        NetRole::Scope scope(&first);
        effects[&first]->tick(f * testFrameStep, testFrameStep);
        if (f % 6 != 0)
            continue;
        const size_t firstCall = device.calls.size();
        ASSERT_EQ(data.graphics.device.beginScene(), platform::DEVICE_OK);
        camera.render();
        effects[&first]->render();
        ASSERT_EQ(data.graphics.device.endScene(), platform::DEVICE_OK);
        if (f == 6) {
            const auto draws = std::count_if(device.calls.begin() + static_cast<ptrdiff_t>(firstCall),
                                             device.calls.end(), [](const platform::RecordingDevice::Call& c) {
                                                 return c.kind == platform::RecordingDevice::Call::DRAW;
                                             });
            ASSERT_GT(draws, 40) << "the fireballs and the ring are drawn";
        }
        const std::vector<double> through = seeThrough(device, firstCall, w / 4, h / 4, 0.25f);
        const double covered =
            static_cast<double>(std::count_if(through.begin(), through.end(), [](double t) { return t < 0.5; })) /
            static_cast<double>(through.size());
        if (covered >= fullest) {
            fullest = covered;
            fullestAt = f * testFrameStep;
            fullestCalls = firstCall;
        }
    }
    std::printf("the blast covers %.1f%% of the field at its fullest, %.1f s after it\n", 100.0 * fullest,
                fullestAt);
    EXPECT_LT(fullest, 1.0 / 3.0) << "at " << fullestAt << " s";
    RecordedPicture picture(w, h, 0xFF606060u);
    for (int y = 0; y < h; y += 16)
        for (int x = (y / 16 % 2) * 16; x < w; x += 32)
            picture.fill(x, y, 16, 16, 0xFF404040u);
    picture.drawCalls(device, fullestCalls);
    writeFileBytes(buildDir() + "/missile-blast.png", pngOf(picture.argb(), w, h));
    forEachRole([&](NetRole& r) { effects[&r]->deleteChildren(); });
}
