// Props that pick a frame by a draw modulo the frame count, or scale by a
// sprite's height, refuse a data set without frames or without height as a
// resource error naming the key (never a division by zero).
#include "engine/core/ResourceManager.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "game/scenes/props/EggCityFragments.h"
#include "game/scenes/props/FoodBubbleProp.h"
#include "scenes/PropWorld.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct PropResourceErrorTest : PropWorld {
    // A resource service of our own while a test runs: sets of the names the
    // props ask for, with or without frames.
    void SetUp() override
    {
        PropWorld::SetUp();
        saved = engine.pResourceManager;
        own = std::make_unique<ResourceManager>();
        engine.pResourceManager = own.get();
    }
    void TearDown() override
    {
        engine.pResourceManager = saved;
        own.reset();
        textures.clear();
        PropWorld::TearDown();
    }
    // A 16 x 16 texture with one frame, or none.
    Texture* set(const std::wstring& name, bool bFrames)
    {
        textures.push_back(std::make_unique<Texture>(16, 16, 0));
        Texture* t = textures.back().get();
        if (!bFrames) {
            for (Skin* s : t->skins)
                delete s;
            t->skins.clear();
        }
        own->addResource(t, name);
        if (bFrames)
            own->addResource(t->skins.at(0), name + L":0");
        return t;
    }

    ResourceManager* saved = nullptr;
    std::unique_ptr<ResourceManager> own;
    std::vector<std::unique_ptr<Texture>> textures;
};

} // namespace

TEST_F(PropResourceErrorTest, FragmentsFromASetWithoutFramesAreAResourceError)
{
    set(L"eggCityFrags", false);
    const std::wstring text = expectFatal([] { EggCityFragments f; });
    EXPECT_NE(text.find(L"'eggCityFrags' has no frames"), std::wstring::npos) << wideToUtf8(text);
}

TEST_F(PropResourceErrorTest, FoodFromASetWithoutFramesIsAResourceError)
{
    set(L"food", false);
    set(L"bubble", true);
    const std::wstring text = expectFatal([] { FoodBubbleProp f; });
    EXPECT_NE(text.find(L"'food' has no frames"), std::wstring::npos) << wideToUtf8(text);
}

TEST_F(PropResourceErrorTest, ABubbleWithoutHeightIsAResourceError)
{
    set(L"food", true);
    set(L"bubble", true)->skins.at(0)->skinHeight = 0.0f;
    const std::wstring text = expectFatal([] { FoodBubbleProp f; });
    EXPECT_NE(text.find(L"'bubble:0' has no height"), std::wstring::npos) << wideToUtf8(text);
}

TEST_F(PropResourceErrorTest, OneFrameAndAHeightAreEnough)
{
    set(L"food", true);
    set(L"bubble", true);
    FoodBubbleProp food;
    EXPECT_EQ(food.pSkin, textures[0]->skins.at(0));
    EXPECT_FLOAT_EQ(food.bubble.scale.x, 1.5f);
}
