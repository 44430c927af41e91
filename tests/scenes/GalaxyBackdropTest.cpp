// The galaxy backdrop on the first client: its picture, and the glints that
// twinkle around it from its second tick on, each placed by two private
// draws before its own two and followed by the schedule's.
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Renderable.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "game/objects/effects/Glint.h"
#include "game/scenes/GalaxyBackdrop.h"
#include "game/scenes/GalaxyScene.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct GalaxyBackdropTest : SceneWorld {
    GalaxyScene* s = nullptr;
    void SetUp() override
    {
        SceneWorld::SetUp();
        s = scene<GalaxyScene>();
        // Reseeding after the scene is built means every test's later draws start from the same
        // known seed, whatever drawing the scene's construction did.
        privateRandomSeed = 777;
    }
    // Collects the backdrop's children that cast to Glint, in child order; any other child is
    // dropped by the cast.
    std::vector<Glint*> glints()
    {
        std::vector<Glint*> out;
        for (BasicLink* c = s->backdrop->firstChild; c; c = c->next)
            if (auto* g = dynamic_cast<Glint*>(static_cast<OvxBase*>(c)))
                out.push_back(g);
        return out;
    }
};

} // namespace

TEST_F(GalaxyBackdropTest, ThePictureComesFirstUnderEverything)
{
    // The backdrop is the background layer's first child, and the picture is the backdrop's first
    // child, so the picture is drawn before anything else in the layer.
    ASSERT_EQ(static_cast<OvxBase*>(s->backgroundLayer->firstChild), s->backdrop);
    ASSERT_EQ(static_cast<OvxBase*>(s->backdrop->firstChild), s->backdrop->galaxy);
    EXPECT_EQ(s->backdrop->galaxy->pSkin, static_cast<Skin*>(resources->find(true, L"galaxy:0")));
    EXPECT_EQ(s->backdrop->galaxy->position.x, 0.0f);
    EXPECT_EQ(s->backdrop->galaxy->position.y, 0.0f);
}

TEST_F(GalaxyBackdropTest, TheFirstTickOnlySchedulesAndTheSecondScheduleMakesAGlint)
{
    const uint32_t seed = privateRandomSeed;
    // d replays the private sequence from the same seed on its own copy, so each expected value
    // can be computed without touching the scene's draws.
    PrivateDraws d{seed};
    step(0.05);
    EXPECT_TRUE(glints().empty());
    EXPECT_EQ(drawsBetween(seed, privateRandomSeed), 1) << "the schedule only";
    const double u0 = d.fraction();
    // The next glint falls 0.1 to 0.5 s after now; for example, u0 = 0.5 gives a gap of 0.1 + 0.2
    // = 0.3 s.
    EXPECT_EQ(s->backdrop->nextGlintTime, s->time + 0.1 + 0.4 * u0);

    // Not due yet: nothing drawn.
    while (s->time + 0.01 <= s->backdrop->nextGlintTime)
        step(0.01);
    // Equal seeds mean the waiting steps drew nothing.
    EXPECT_EQ(privateRandomSeed, d.seed);
    // This is the step that crosses nextGlintTime.
    step(0.01);
    const auto made = glints();
    ASSERT_EQ(made.size(), 1u);
    // The draws are consumed in the order the glint uses them: u1 for y, u2 for x, then the
    // glint's rate and alpha, then u3 for the next schedule.
    const double u1 = d.fraction(), u2 = d.fraction();
    const double rate = d.fraction();
    d.next(); // the glint's alpha
    const double u3 = d.fraction();
    EXPECT_EQ(drawsBetween(seed, privateRandomSeed), 6);
    EXPECT_EQ(privateRandomSeed, d.seed) << "u1, u2, the glint's two, u3";
    // (6u - 3) spans [-3, 3), so x spans [-1200, 1200) and y spans [-720, 720); for example, u2 =
    // 0.75 gives 1.5 * 400 = 600.
    EXPECT_EQ(made[0]->position.x, static_cast<float>((6.0 * u2 - 3.0) * 400));
    EXPECT_EQ(made[0]->position.y, static_cast<float>((6.0 * u1 - 3.0) * 240));
    // The rate lies in [0.5, 1).
    EXPECT_EQ(made[0]->rate, 0.5f + 0.5f * static_cast<float>(rate));
    EXPECT_EQ(s->backdrop->nextGlintTime, s->time + 0.1 + 0.4 * u3);
}

TEST_F(GalaxyBackdropTest, GlintsStayAroundThePictureAndDoNotPileUp)
{
    size_t most = 0;
    int seen = 0;
    std::vector<Glint*> before;
    // 1800 steps of 1/60 s cover 30 seconds.
    for (int i = 0; i < 60 * 30; ++i) {
        step(1.0 / 60);
        const auto now = glints();
        most = std::max(most, now.size());
        for (Glint* g : now) {
            // Glints already present at the previous step are skipped, so each glint's bounds are
            // checked once, on the step it appears.
            if (std::find(before.begin(), before.end(), g) != before.end())
                continue;
            ++seen;
            EXPECT_GE(g->position.x, -1200.0f);
            EXPECT_LT(g->position.x, 1200.0f);
            EXPECT_GE(g->position.y, -720.0f);
            EXPECT_LT(g->position.y, 720.0f);
        }
        before = now;
    }
    // With gaps of at most 0.5 s, 30 s should make more than 60 glints.
    EXPECT_GT(seen, 30 / 0.5);
    // With gaps of at least 0.1 s, at most 2.0 / 0.1 + 1 = 21 glints can be alive at once.
    EXPECT_LE(most, 2.0 / 0.1 + 1) << "each lives at most two seconds";
}

TEST_F(GalaxyBackdropTest, TheDataSetHasWhatTheScenesAskFor)
{
    // The picture reaches as far as glints go and covers every view of the
    // map at the default depth.
    const Skin* galaxy = s->backdrop->galaxy->pSkin;
    // The picture sits at the origin, so twice the glints' reach (1200 by 720) is the size it
    // needs.
    EXPECT_GE(galaxy->skinWidth, 2400.0f);
    EXPECT_GE(galaxy->skinHeight, 1440.0f);
    auto* bubbles = dynamic_cast<Texture*>(resources->find(true, L"gui-game-speechBubble"));
    ASSERT_NE(bubbles, nullptr);
    EXPECT_GE(bubbles->skins.size(), 4u) << "both speakers' frames and the label's";
    EXPECT_NE(resources->find(false, L"glint:0"), nullptr);
    for (const wchar_t* name : {L"speechBeep", L"speechBeep2", L"pop"})
        EXPECT_NE(sound(name), nullptr) << wideToUtf8(name);
    EXPECT_NE(stream(L"musicTheme"), nullptr);
}
