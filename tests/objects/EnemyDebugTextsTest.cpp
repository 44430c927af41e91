// The enemies' debug display: with its debug bit set an enemy draws its
// health at its position and its class's registered name 10 units below,
// both in yellow, each in its own small font; without it, neither.
#include "EffectsFixture.h"
#include "game/objects/Enemy.h"

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t DEBUG_YELLOW = 0xFFFFFF00u;
// Glyph widths in pixels that tell the two fonts' draws apart.
constexpr long HEALTH_GLYPH = 6;
constexpr long NAME_GLYPH = 4;

class EnemyDebugTextsTest : public EffectsFixture {
protected:
    void SetUp() override
    {
        EffectsFixture::SetUp();
        engine.pResourceManager->addResource(&makeFullFont(6, 8, L"fontSmallOutline"), L"fontSmallOutline");
        engine.pResourceManager->addResource(&makeFullFont(4, 8, L"fontSmall"), L"fontSmall");
        sheet(L"debugGroup", 1, 16, 16); // the marker the debug display gives enemies
    }
    void TearDown() override
    {
        engine.debugLevel = 0;
        EffectsFixture::TearDown();
    }
};

} // namespace

TEST_F(EnemyDebugTextsTest, TheDebugBitShowsHealthAndClassNameInYellow)
{
    struct Case {
        int debugLevel;
        size_t healthGlyphs; // "-37"
        size_t nameGlyphs;   // "_051ea89e"
    } cases[] = {{0, 0, 0}, {0xFF, 0, 0}, {Enemy::DEBUG_ENEMIES, 3, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debugLevel);
        engine.debugLevel = c.debugLevel;
        Enemy enemy;
        enemy.health = -37;
        enemy.setPosition(100.0f, 50.0f, 0.0f);
        device.calls.clear();
        enemy.render();
        std::vector<const Call*> health, name;
        for (const Call* d : draws()) {
            const long width = std::lround(drawnWidth(*d));
            if (width == HEALTH_GLYPH)
                health.push_back(d);
            else if (width == NAME_GLYPH)
                name.push_back(d);
        }
        ASSERT_EQ(health.size(), c.healthGlyphs);
        ASSERT_EQ(name.size(), c.nameGlyphs);
        for (const Call* d : health)
            EXPECT_EQ(d->state.textureFactor, DEBUG_YELLOW);
        for (const Call* d : name)
            EXPECT_EQ(d->state.textureFactor, DEBUG_YELLOW);
        if (!health.empty()) {
            EXPECT_FLOAT_EQ(topLeft(*health[0]).x, 100.0f);
            EXPECT_FLOAT_EQ(topLeft(*health[0]).y - topLeft(*name[0]).y, 10.0f) << "the name 10 units lower";
            EXPECT_FLOAT_EQ(topLeft(*name[0]).x, 100.0f);
        }
    }
}
