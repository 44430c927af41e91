// A foreign galaxy on the first client: the egg cannon's music from
// activation; the scenery and the two swarms in drawing order, laid out from
// exactly 525 private draws; the camera's pan; the small mirrored portal over
// everything with its hum; the fade, the hum's fade and the close.
#include "engine/core/PrivateRandom.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/SoundChannel.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/CutsceneIntro4.h"
#include "game/scenes/CutsceneIntro1.h"
#include "game/scenes/CutsceneIntro2.h"
#include "game/scenes/CutsceneIntro3.h"
#include "game/scenes/CutsceneIntro5.h"
#include "game/scenes/CutsceneIntro6.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/ChickenPuppet.h"
#include "game/scenes/props/EggCannonProp.h"
#include "game/scenes/props/PortalProp.h"
#include "game/scenes/props/Sun.h"
#include "lang/Language.h"
#include "scenes/ChannelProbe.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The fader target is zeroed after building, so a target of 1 can only come from the scene's fade.
struct CutsceneIntro4Test : SceneWorld {
    CutsceneIntro4* s = nullptr;
    void SetUp() override
    {
        SceneWorld::SetUp();
        s = scene<CutsceneIntro4>();
        fader->target = 0.0f;
    }
    // Snapshot of the background layer's children in link order, which is drawing order.
    std::vector<OvxBase*> children()
    {
        std::vector<OvxBase*> out;
        for (BasicLink* c = s->backgroundLayer->firstChild; c; c = c->next)
            out.push_back(static_cast<OvxBase*>(c));
        return out;
    }
};

} // namespace

TEST_F(CutsceneIntro4Test, TheEggCannonsMusicStartsOnActivation)
{
    EXPECT_STREQ(Language::getKey(scenetext::CUTSCENEINTRO4X2), "CUTSCENEINTRO4X2");
    EXPECT_EQ(s->musicStream, stream(L"musicEggCannon"));
    EXPECT_EQ(currentMusic(), stream(L"musicEggCannon"));
}

TEST_F(CutsceneIntro4Test, BuildsTheSceneryThenTheSwarmsAroundTheCannon)
{
    const std::vector<OvxBase*> c = children();
    // 5 scenery objects, 75 puppets in the first swarm, 2 cannon layers and 100 puppets in the
    // second swarm: 182 children.
    ASSERT_EQ(c.size(), 5u + 75u + 2u + 100u);
    auto* stars = dynamic_cast<Starfield*>(c[0]);
    ASSERT_NE(stars, nullptr);
    EXPECT_FALSE(stars->bHyperspace);
    EXPECT_EQ(stars->scale.x, 0.5f);
    auto* small = dynamic_cast<Sun*>(c[1]);
    auto* large = dynamic_cast<Sun*>(c[2]);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(small->position.y, 170.0f);
    EXPECT_EQ(small->scale.x, 0.35f);
    EXPECT_EQ(large->position.y, 120.0f);
    auto* station = dynamic_cast<Renderable*>(c[3]);
    EXPECT_EQ(station->position.x, 400.0f);
    auto* planet = dynamic_cast<Renderable*>(c[4]);
    EXPECT_NEAR(planet->position.x, -613.333f, 1e-3);
    EXPECT_EQ(planet->position.y, -135.0f);
    EXPECT_EQ(planet->position.z, -100.0f);
    EXPECT_EQ(planet->scale.x, -0.75f) << "mirrored";
    EXPECT_EQ(planet->scale.y, 0.75f);
    // The first swarm, the cannon's layers 0 and 1, the second swarm.
    for (size_t i = 5; i < 80; ++i)
        ASSERT_NE(dynamic_cast<ChickenPuppet*>(c[i]), nullptr) << i;
    // The cannon's two layers sit between the swarms, so the first swarm is drawn under the cannon
    // and the second over it.
    auto* layer0 = dynamic_cast<EggCannonProp*>(c[80]);
    auto* layer1 = dynamic_cast<EggCannonProp*>(c[81]);
    ASSERT_TRUE(layer0 && layer1);
    EXPECT_EQ(layer0->layer, 0);
    EXPECT_EQ(layer1->layer, 1);
    EXPECT_EQ(layer0->position.x, 1800.0f);
    for (size_t i = 82; i < c.size(); ++i)
        ASSERT_NE(dynamic_cast<ChickenPuppet*>(c[i]), nullptr) << i;
    EXPECT_EQ(s->sceneCamera()->position.x, -800.0f);
}

TEST_F(CutsceneIntro4Test, TheSwarmsComeFromExactly525PrivateDrawsInTheirOrder)
{
    // The seed is set before building, so `drawsBetween` can count the draws made from 1234 to the
    // seed left afterwards.
    privateRandomSeed = 1234;
    s = scene<CutsceneIntro4>();
    EXPECT_EQ(drawsBetween(1234, privateRandomSeed), 525);
    const std::vector<OvxBase*> c = children();
    // Replays the draw sequence from the same seed to predict each puppet's values in build order.
    PrivateDraws d{1234};
    // A swarm's first child index, puppet count, centre, outer radius, how far the radius shrinks
    // across the swarm, smallest scale and scale growth.
    struct Swarm {
        size_t first;
        int count;
        float cx, cy, outer, shrink, small, growth;
    };
    for (const Swarm& w : {Swarm{5, 75, 1550, 200, 200, 180, 0.4f, 0.4f}, Swarm{82, 100, 1950, 100, 250, 225, 0.7f, 0.3f}}) {
        for (int i = 0; i < w.count; ++i) {
            SCOPED_TRACE(w.first + i);
            auto* p = dynamic_cast<ChickenPuppet*>(c[w.first + static_cast<size_t>(i)]);
            ASSERT_NE(p, nullptr);
            // f runs from 0 for the first puppet towards 1 for the last. For example, puppet 74 of
            // 75 has f ≈ 0.987.
            const float f = static_cast<float>(i) / static_cast<float>(w.count);
            // Each puppet takes three draws in order: angle, phase and spin. 175 puppets × 3 gives
            // the 525 draws counted above.
            const auto a = static_cast<float>(d.fraction() * 6.2831854820251465);
            // In the first swarm the radius shrinks from 200 for puppet 0 to about 200 - 0.987·180
            // ≈ 22.4 for puppet 74.
            const float r = w.outer - f * w.shrink;
            const float phase = static_cast<float>(d.fraction());
            // Maps the draw linearly to fraction·π/4 - π/8, so a draw of 0 gives -π/8 and a draw
            // of 1 would give π/8.
            const float spin = static_cast<float>(d.fraction()) * 0.7853981852531433f - 0.39269909262657166f;
            EXPECT_NEAR(p->home.x, w.cx + std::cos(a) * r, 1e-3);
            EXPECT_NEAR(p->home.y, w.cy + std::sin(a) * r, 1e-3);
            EXPECT_EQ(p->phase, phase);
            EXPECT_EQ(p->rotation.z, spin);
            // First-swarm scales grow from 0.4 towards 0.8, second-swarm scales from 0.7 towards
            // 1.0.
            EXPECT_EQ(p->scale.x, w.small + w.growth * f);
        }
    }
}

TEST_F(CutsceneIntro4Test, PlaysItsTimelineAtEveryStep)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        s = scene<CutsceneIntro4>();
        fader->target = 0.0f;
        bool bPortal = false, bFaded = false;
        int tick = 0;
        while (!s->bFinished && tick < 5000) {
            const double before = s->time;
            // The handle is taken before the step. On the fade tick the scene releases
            // `portalHum.channel`, and the saved handle lets the fading channel still be probed.
            platform::AudioHandle hum = s->portalHum.channel ? s->portalHum.channel->channel : 0;
            step(dt);
            ++tick;
            const double t = s->time;
            auto reached = [&](double at) { return before < at && t >= at; };
            if (!bPortal && s->portal) {
                bPortal = true;
                // The portal opens on the tick crossing 25.1 s and is linked last, so it is drawn
                // over all 182 other children.
                EXPECT_TRUE(reached(25.1)) << t;
                EXPECT_EQ(static_cast<OvxBase*>(s->backgroundLayer->lastChild), s->portal) << "over everything";
                EXPECT_EQ(s->portal->position.x, 1550.0f);
                EXPECT_TRUE(s->portal->mirrored);
                EXPECT_EQ(s->portal->size, 0.5f);
                EXPECT_EQ(startedChannels(L"portalAppear"), 1);
                ASSERT_NE(s->portalHum.channel, nullptr);
                const ChannelProbe h =
                    ChannelProbe::of(audio->getMixer(), sound(L"plasmaMiss"), s->portalHum.channel->channel);
                // This hum slides up to half volume over 3 s, at half rate.
                EXPECT_EQ(h.volumeSlide.target, 0.5f);
                EXPECT_EQ(h.volumeSlide.msLeft, 3000);
                EXPECT_NEAR(h.rateRatio, 0.5f, 1e-4);
            }
            if (!bFaded && fader->target == 1.0f) {
                bFaded = true;
                EXPECT_TRUE(reached(30.1)) << t;
                // On the fade tick the scene lets go of the hum, while its channel keeps fading
                // over 1000 ms.
                EXPECT_EQ(s->portalHum.channel, nullptr);
                const ChannelProbe h = ChannelProbe::of(audio->getMixer(), sound(L"plasmaMiss"), hum);
                EXPECT_TRUE(h.bExists) << "fading";
                EXPECT_EQ(h.volumeSlide.msLeft, 1000);
            }
            if (s->bFinished) {
                EXPECT_TRUE(reached(31.1)) << t;
            }
        }
        EXPECT_TRUE(bPortal);
        EXPECT_TRUE(bFaded);
        EXPECT_EQ(s->sceneCamera()->position.x, 1600.0f) << "the 20 s pan ended";
        EXPECT_EQ(currentMusic(), stream(L"musicEggCannon"));
    }
}

TEST_F(CutsceneIntro4Test, BuildingTheOpeningsScenesDraws1215PrivateValues)
{
    // The heroes' exhausts and this scene's puppets; nothing else draws
    // before a scene ticks.
    struct Case {
        // Builds one scene in the given world and returns it. The counts assume the scenes are
        // built in this order.
        Scene* (*make)(SceneWorld&);
        int draws;
    };
    // Expected draws per scene: 0 + 30 + 30 + 525 + 0 + 630 = 1215.
    const Case cases[] = {
        {[](SceneWorld& w) -> Scene* { return w.scene<CutsceneIntro1>(); }, 0},
        {[](SceneWorld& w) -> Scene* { return w.scene<CutsceneIntro2>(); }, 30},
        {[](SceneWorld& w) -> Scene* { return w.scene<CutsceneIntro3>(); }, 30},
        {[](SceneWorld& w) -> Scene* { return w.scene<CutsceneIntro4>(); }, 525},
        {[](SceneWorld& w) -> Scene* { return w.scene<CutsceneIntro5>(); }, 0},
        // The hero's exhaust before the crowds' 600.
        {[](SceneWorld& w) -> Scene* { return w.scene<CutsceneIntro6>(); }, 630},
    };
    int total = 0;
    for (const Case& c : cases) {
        // Each scene is measured from the seed the previous build left, so the difference counts
        // only its own draws.
        const uint32_t seed = privateRandomSeed;
        c.make(*this);
        EXPECT_EQ(drawsBetween(seed, privateRandomSeed), c.draws);
        total += c.draws;
    }
    EXPECT_EQ(total, 1215);
}
