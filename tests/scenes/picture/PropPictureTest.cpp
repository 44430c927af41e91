// Every scene prop at a few moments of its life, drawn by the OpenGL device
// under SDL's offscreen driver with the generated data set, into one picture
// in the build folder (props-picture.png, beside the contact sheet) for
// review; the chapter scenes at a moment each likewise. Skipped where no
// OpenGL context can be made.
#include "engine/core/MemoryIniFile.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Context.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Texture.h"
#include "game/scenes/CutsceneBurgerHQ.h"
#include "game/scenes/CutsceneBurgerHQIntro.h"
#include "game/scenes/CutsceneEggCity.h"
#include "game/scenes/CutsceneEnterBlackHole.h"
#include "game/scenes/CutsceneExitBlackHole.h"
#include "game/scenes/CutsceneInvaderEnd.h"
#include "game/scenes/CutsceneReturnToChickenGalaxy.h"
#include "game/scenes/CutsceneSupernova.h"
#include "game/scenes/CutsceneSupernovaEnd.h"
#include "game/scenes/CutsceneHenSoloLeaves.h"
#include "game/scenes/CutsceneMilkyWay.h"
#include "game/scenes/CutsceneMilkyWayIntro.h"
#include "game/scenes/CutsceneSolarSystem.h"
#include "game/scenes/CutsceneSpaceBurger.h"
#include "game/scenes/props/ChickenPuppet.h"
#include "game/scenes/props/DroidEngineProp.h"
#include "game/scenes/props/EggCannonProp.h"
#include "game/scenes/props/EggCityFragments.h"
#include "game/scenes/props/FoodBubbleProp.h"
#include "game/scenes/props/PortalProp.h"
#include "game/scenes/props/SpaceBurgerProp.h"
#include "game/scenes/props/Sun.h"
#include "game/scenes/props/SupernovaPlanet.h"
#include "platform/GraphicsDevice.h"
#include "platform/Window.h"
#include "scenes/SceneWorld.h"
#include "support/TestSupport.h"
#include "support/BuildPaths.h"
#include "support/PngFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds an 800 by 480 window under SDL's offscreen video driver and an OpenGL device in the
// world's beforeResources hook, then hands the device to an OvxGraphics that is plugged into the
// engine, so both tests draw through the real renderer. When the window or the device cannot be
// made, `gl` stays null and `failure` holds the reason, and each test skips with that text. The
// first test ages props with direct tick calls under one Context, draws them once and writes
// props-picture.png. The second runs chapter scenes to chosen times and writes one
// scene-<name>.png per moment through writePicture. TearDown clears the engine's graphics pointer
// before destroying the graphics and then the window.
struct PropPictureTest : SceneWorld {
    std::unique_ptr<platform::Window> window;
    platform::GraphicsDevice* gl = nullptr;
    std::unique_ptr<OvxGraphics> graphics;
    std::string failure;

    void beforeResources() override
    {
        // The last argument of 1 overwrites any value already in the environment, and the variable
        // has to be set before the window is created so that SDL picks the offscreen driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = platform::createSdlWindow("PropPictureTest", 0, 0, 800, 480);
        if (!window) {
            failure = "no offscreen window";
            return;
        }
        // On a null device, createGlDevice's reason is left in `failure`; `gl` then stays null and
        // both tests skip with that reason.
        std::unique_ptr<platform::GraphicsDevice> device = platform::createGlDevice(*window, &failure);
        if (!device)
            return;
        // Written into the config before the OvxGraphics constructor runs; the width matches the
        // 800-wide window made above.
        config->setBool(L"OvxGraphics", L"bFullScreen", false);
        config->setInt(L"OvxGraphics", L"videoModeWidth", 800);
        // The raw pointer is taken before the move, because `device` is empty afterwards;
        // `graphics` owns the device from here on, so `gl` is valid only while `graphics` lives.
        gl = device.get();
        graphics = std::make_unique<OvxGraphics>(std::move(device), window.get());
        engine.pOvxGraphics = graphics.get();
    }
    void TearDown() override
    {
        // The world is torn down first, while the graphics still exist and are hooked into the
        // engine. Only after that is the pointer cleared and the graphics released, and the window
        // they were made on goes last.
        SceneWorld::TearDown();
        engine.pOvxGraphics = nullptr;
        graphics.reset();
        window.reset();
    }
};

// Draws the current scene of the world and writes it to the build folder.
void writePicture(platform::GraphicsDevice& gl, Scene& scene, const std::string& name)
{
    // An ASSERT failure in this void helper returns from the helper only, and the calling test
    // carries on to its next moment.
    ASSERT_EQ(gl.beginScene(), platform::DEVICE_OK);
    scene.render();
    ASSERT_EQ(gl.endScene(), platform::DEVICE_OK);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(gl.readBackBuffer(pixels, w, h));
    // Counts pixels whose low 24 bits (the colour, ignoring the top byte) are not zero. More than
    // one pixel in 50 must be lit: at 800 by 480 that is 384000 / 50 = 7680.
    int lit = 0;
    for (uint32_t p : pixels)
        if ((p & 0xffffffu) != 0)
            ++lit;
    EXPECT_GT(lit, w * h / 50) << name << " drew something";
    const std::string png = pngOf(pixels, w, h);
    ASSERT_FALSE(png.empty());
    // Each moment becomes scene-<name>.png, for example scene-supernova-105.png.
    writeFileBytes(buildDir() + "/scene-" + name + ".png", png);
}

// Ticks `prop` `n` times at 1/60 s from scene time 0 and links it.
template <class T>
T* aged(Context& holder, T* prop, int n)
{
    // The prop is linked to the holder first. Time starts at 1/60 rather than 0, so n = 30 ends
    // its last tick at t = 0.5 and n = 60 at t = 1.0.
    holder.addChild(prop);
    double t = 0.0;
    for (int i = 0; i < n; ++i) {
        t += 1.0 / 60;
        prop->tick(t, 1.0 / 60);
    }
    return prop;
}

} // namespace

TEST_F(PropPictureTest, EveryPropAtAFewMomentsInOnePicture)
{
    if (!gl)
        GTEST_SKIP() << failure;
    Context holder;
    // Top row: a sun, the burger outlet's three frames, the egg cannon pair
    // with a puppet between its layers.
    auto* sun = new Sun(Vector3(-330, 170, 0), 0xffffffffu, L"godcorona1:0", 0.5f, 0xffffc040u, 0.3f);
    // 30 ticks, so the sun is drawn half a second into its life.
    aged(holder, sun, 30);
    for (int i = 0; i < 3; ++i) {
        auto* burger = new SpaceBurgerProp;
        burger->position = Vector3(-220.0f + 70.0f * static_cast<float>(i), 180, 0);
        // Called after the position is set and before the prop is linked.
        burger->update();
        holder.addChild(burger);
        // A zero step at times 0, 0.0625 and 0.125, so the three burgers are drawn at three
        // different points of their animation.
        burger->tick(0.0625 * i, 0.0);
    }
    // One sheet is looked up once and shared by both cannon layers.
    auto* frames = static_cast<Texture*>(resources->find(true, L"eggCannonCutscene"));
    for (int layer = 0; layer < 2; ++layer) {
        auto* cannon = new EggCannonProp;
        cannon->frames = frames;
        cannon->layer = layer;
        cannon->position = Vector3(120, 150, 0);
        cannon->setScaleUniform(0.5f);
        aged(holder, cannon, 1);
        // Added after layer 0 and before layer 1, so the puppet's place in the holder's child
        // order is between the two cannon layers.
        if (layer == 0)
            aged(holder, new ChickenPuppet(Vector3(120, 150, 0)), 20)->setScaleUniform(0.5f);
    }
    // Middle row: portals opening at 0.5 s, 1 s, open, and closing at 1 s.
    const int ages[] = {30, 60, 120, 60};
    for (int i = 0; i < 4; ++i) {
        // The third argument is true for columns 1 and 3 only.
        auto* portal = new PortalProp(Vector3(-300.0f + 150.0f * static_cast<float>(i), 20, 0), 0xff8000ffu,
                                      i % 2 == 1, 0.6f);
        if (i == 2)
            portal->local_setState(PortalProp::OPEN, 0);
        // The closing portal is first aged to t = 1.0 while OPEN, then switched to CLOSING. Its
        // clock carries on from 1.0 instead of restarting at 0, and `continue` skips the shared
        // aged call below, which would link it a second time.
        if (i == 3) {
            portal->local_setState(PortalProp::OPEN, 0);
            aged(holder, portal, 60);
            portal->local_setState(PortalProp::CLOSING, 0);
            for (int k = 0; k < ages[i]; ++k)
                portal->tick(1.0 + k / 60.0, 1.0 / 60);
            continue;
        }
        aged(holder, portal, ages[i]);
    }
    // Bottom row: puppets mid-hop, fragments, the planet throwing shards, the
    // droid and a food bubble.
    for (int i = 0; i < 3; ++i) {
        auto* puppet = new ChickenPuppet(Vector3(-350.0f + 40.0f * static_cast<float>(i), -150, 0));
        // The phases are 0, 0.25 and 0.5, so the three puppets are drawn at different points of
        // the hop.
        puppet->phase = 0.25f * static_cast<float>(i);
        puppet->setScaleUniform(0.5f);
        aged(holder, puppet, 1);
    }
    for (int i = 0; i < 4; ++i) {
        auto* f = new EggCityFragments;
        f->position = Vector3(-200.0f + 40.0f * static_cast<float>(i), -150, 0);
        // An upward velocity, ticked for 30 frames (half a second).
        f->velocity = Vector3(0, 10, 0);
        aged(holder, f, 30);
    }
    auto* planet = new SupernovaPlanet(Vector3(80, -150, 0));
    planet->setScaleUniform(0.4f);
    holder.addChild(planet);
    // A shard is added before the ticks at i = 0, 10, 20, 30, 40 and 50, six in all. Tick times
    // run 0, 1/60, ... 59/60.
    for (int i = 0; i < 60; ++i) {
        if (i % 10 == 0)
            planet->addLightShard(1.7f);
        planet->tick(i / 60.0, 1.0 / 60);
    }
    auto* droid = new DroidEngineProp;
    droid->home = Vector3(220, -140, 0);
    droid->setScaleUniform(0.6f);
    // The flame gets its own scale call as well as the droid.
    droid->flame.setScaleUniform(0.6f);
    aged(holder, droid, 20);
    auto* food = new FoodBubbleProp;
    food->home = Vector3(330, -150, 0);
    aged(holder, food, 20);

    // The props are drawn the same way writePicture draws a scene. It is repeated inline so that
    // an ASSERT here ends this test.
    ASSERT_EQ(gl->beginScene(), platform::DEVICE_OK);
    holder.render();
    ASSERT_EQ(gl->endScene(), platform::DEVICE_OK);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(gl->readBackBuffer(pixels, w, h));
    // Guards against an empty read-back. Without it, the lit-pixel check that follows would
    // compare against zero.
    ASSERT_GT(w, 0);
    int lit = 0;
    for (uint32_t p : pixels)
        if ((p & 0xffffffu) != 0)
            ++lit;
    EXPECT_GT(lit, w * h / 50) << "the props drew something";
    const std::string png = pngOf(pixels, w, h);
    ASSERT_FALSE(png.empty());
    const std::string path = buildDir() + "/props-picture.png";
    writeFileBytes(path, png);
    // Reading the file back at the same length shows that the whole PNG reached the disk.
    EXPECT_EQ(readFileBytes(path).size(), png.size());
}

TEST_F(PropPictureTest, ChapterScenesAtAFewMoments)
{
    if (!gl)
        GTEST_SKIP() << failure;
    struct Moment {
        double t;
        const char* name;
    };
    // For each moment, runUntil advances the world in 1/60 s frames to the absolute time m.t, and
    // then the picture is drawn on the client side. Each scene lists its moments in rising time
    // order.
    auto shoot = [&](Scene* s, std::initializer_list<Moment> moments) {
        for (const Moment& m : moments) {
            runUntil(m.t, 1.0 / 60);
            onClient([&] { writePicture(*gl, *s, m.name); });
        }
    };
    shoot(scene<CutsceneHenSoloLeaves>(), {{30.0, "hensololeaves-30"}});
    shoot(scene<CutsceneSpaceBurger>(), {{20.0, "spaceburger-20"}});
    shoot(scene<CutsceneEggCity>(), {{56.0, "eggcity-56"}});
    shoot(scene<CutsceneEnterBlackHole>(), {{30.0, "enterblackhole-30"}, {114.0, "enterblackhole-114"}});
    shoot(scene<CutsceneExitBlackHole>(), {{6.0, "exitblackhole-6"}, {35.0, "exitblackhole-35"}});
    shoot(scene<CutsceneInvaderEnd>(), {{7.5, "invaderend-7.5"}});
    shoot(scene<CutsceneSupernova>(), {{5.0, "supernova-5"}, {105.0, "supernova-105"}, {112.5, "supernova-112.5"}});
    shoot(scene<CutsceneSupernovaEnd>(), {{4.0, "supernovaend-4"}});
    shoot(scene<CutsceneReturnToChickenGalaxy>(), {{10.0, "returntochickengalaxy-10"},
                                                   {46.0, "returntochickengalaxy-46"}});
    shoot(scene<CutsceneBurgerHQIntro>(), {{7.5, "burgerhq-intro-7.5"}});
    shoot(scene<CutsceneBurgerHQ>(), {{5.0, "burgerhq-5"}, {30.0, "burgerhq-30"}, {114.0, "burgerhq-114"},
                                     {117.0, "burgerhq-117"}});
    shoot(scene<CutsceneMilkyWayIntro>(), {{7.5, "milkyway-intro-7.5"}});
    shoot(scene<CutsceneMilkyWay>(), {{5.0, "milkyway-5"}, {11.0, "milkyway-11"}});
    shoot(scene<CutsceneSolarSystem>(), {{8.0, "solarsystem-8"}, {24.0, "solarsystem-24"}});
}
