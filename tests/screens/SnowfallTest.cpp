// The snow: flakes from the private generator, falling, drifting and
// swaying, wrapping to the opposite side of a view that follows its camera,
// and keeping their phase in range after a long frame.
#include "app/MenuFixture.h"
#include "engine/present/Camera.h"
#include "game/screens/SnowFlake.h"
#include "game/screens/Snowfall.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

class SnowFixture : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        addSheet(L"snowFlake", 4, 16, 16);
    }
    Camera camera;
};

TEST_F(SnowFixture, FlakesFillTheViewAndTheirCountFollowsTheDensity)
{
    Snowfall snow(&camera, 1.0f, 0.5f);
    ASSERT_EQ(snow.flakes.size(), 64u);
    for (SnowFlake* f : snow.flakes) {
        EXPECT_GE(f->phase, 0.0f);
        EXPECT_LT(f->phase, TWO_PI);
        EXPECT_LE(f->place.z, 0.0f);
        EXPECT_GT(f->place.z, -266.0f);
        EXPECT_GE(f->place.x, -400.0f);
        EXPECT_LT(f->place.x, 400.0f);
        EXPECT_GE(f->place.y, -240.0f);
        EXPECT_LT(f->place.y, 240.0f);
        EXPECT_EQ(f->scale.x, 0.5f);
        EXPECT_TRUE(f->bSkipVisibility);
        EXPECT_LE(std::fabs(f->rotation.z), std::numbers::pi_v<float> / 4.0f);
    }
}

TEST_F(SnowFixture, FlakesFallDriftAndSwayAndWrapToTheOppositeSide)
{
    Snowfall snow(&camera, 1.0f, 1.0f / 128.0f);
    ASSERT_EQ(snow.flakes.size(), 1u);
    SnowFlake& f = *snow.flakes[0];
    struct Case {
        Vector3 camera;
        Vector3 start;
        Vector3 after; // place after a tick of 0.5 s
    } cases[] = {
        {{0, 0, 0}, {0, 0, -10}, {-16, -32, -10}},
        {{0, 0, 0}, {-401, 0, 0}, {399 - 16, -32, 0}},   // left edge: comes back right
        {{0, 0, 0}, {401, 0, 0}, {-399 - 16, -32, 0}},   // right edge
        {{0, 0, 0}, {0, -241, 0}, {-16, 239 - 32, 0}},   // bottom: comes back on top
        {{0, 0, 0}, {0, 241, 0}, {-16, -239 - 32, 0}},   // top
        {{1000, 500, 0}, {0, 0, 0}, {800 - 16, 480 - 32, 0}}, // the view moved: wrapped into it
    };
    for (const Case& c : cases) {
        camera.position = c.camera;
        f.place = c.start;
        f.phase = 0.0f;
        snow.tick(0.0, 0.5);
        EXPECT_NEAR(f.place.x, c.after.x, 1e-3f) << c.start.x << "," << c.start.y;
        EXPECT_NEAR(f.place.y, c.after.y, 1e-3f) << c.start.x << "," << c.start.y;
        EXPECT_EQ(f.place.z, c.after.z);
        EXPECT_NEAR(f.phase, 1.0f, 1e-5f);
        EXPECT_NEAR(f.position.x, f.place.x + 16.0f * std::cos(1.0f), 1e-3f) << "the sway";
        EXPECT_EQ(f.position.y, f.place.y);
    }
}

TEST_F(SnowFixture, ALongFrameKeepsThePhaseInRangeAndTheFrameFollowsIt)
{
    Snowfall snow(&camera, 1.0f, 1.0f);
    for (double step : {3.3, 1000.0, 1.0e7}) {
        snow.tick(0.0, step);
        for (SnowFlake* f : snow.flakes) {
            ASSERT_GE(f->phase, 0.0f) << step;
            ASSERT_LT(f->phase, TWO_PI) << step;
            const size_t frame = static_cast<size_t>(3.0f * std::clamp(f->phase / TWO_PI, 0.0f, 1.0f));
            EXPECT_EQ(f->pSkin, snow.sprite->skins[frame]);
        }
    }
}

} // namespace
