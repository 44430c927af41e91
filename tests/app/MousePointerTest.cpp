// The mouse pointer over the screen tree: it follows the pointer with the
// arrow's tip, hides in touch mode (faint in debug mode), and plays the
// press animation through the frames of "mousePointer" in 1/8 s each way.
#include "app/ScreenFixture.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/app/MousePointer.h"
#include "game/app/ResourceCatalogue.h"

#include <memory>

namespace {

// The sheet is four 32-by-32 frames side by side. With frames of 1/32 s, the 1/8 s press takes
// four frames of a quarter each, which binary floating point adds up to exactly 1.0 and back down
// to 0.0.
constexpr int FRAMES = 4;
constexpr int SIZE = 32;
// Frames of an exact binary length, so the press adds up without rounding.
constexpr double FRAME = 1.0 / 32.0;

// SetUp installs a resource manager on the engine and registers the sheet before building the
// ContextManager, because the manager's mouse pointer looks up "mousePointer" when it is made.
class MousePointerTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        resources = std::make_unique<ResourceManager>();
        engine.pResourceManager = resources.get();
        // FRAMES frames side by side, with the catalogue's anchors.
        sheet = std::make_unique<Texture>(SIZE * FRAMES, SIZE, 0);
        // The texture's own skins are destroyed and replaced by one quad per frame, so a skin's
        // index in the list is its frame number; skinShown relies on this.
        for (Skin* s : sheet->skins)
            s->destroy();
        sheet->skins.clear();
        for (int i = 0; i < FRAMES; ++i) {
            auto* q = new Quad();
            q->texture = sheet.get();
            // Frame i covers x from 32 × i to 32 × (i + 1): frame 2 spans 64 to 96.
            q->setTextureRect({.left = SIZE * i, .top = 0, .bottom = SIZE, .right = SIZE * (i + 1)});
            sheet->skins.push_back(q);
        }
        sheet->registerSprites(*resources, L"mousePointer");
        // Checking the catalogue entry's name ensures that the anchors applied are the pointer's
        // own, which place the hot spot the first test checks.
        ASSERT_EQ(std::wstring(catalogue::TEXTURES[1].name), L"mousePointer");
        catalogue::setAnchors(*sheet, catalogue::TEXTURES[1].anchors);

        manager = std::make_unique<ContextManager>(); // finds the sheet
        manager->pushContext(probe("screen"));
        // One frame lets the pointer settle; clearing the recorded calls leaves each test only its
        // own draws.
        step(FRAME);
        device.calls.clear();
    }

    void TearDown() override
    {
        // The manager goes first because its pointer holds skins of the sheet. The engine's
        // resource pointer is cleared before the resource manager it points to is destroyed.
        manager.reset();
        sheet.reset();
        engine.pResourceManager = nullptr;
        resources.reset();
        ScreenFixture::TearDown();
    }

    MousePointer& pointer() { return *manager->mousePointer; }
    // Returns the index of the sheet skin the pointer shows, or -1 when it shows none of them, as
    // when pSkin is null.
    int skinShown() const
    {
        for (size_t i = 0; i < sheet->skins.size(); ++i)
            if (manager->mousePointer->pSkin == sheet->skins[i])
                return static_cast<int>(i);
        return -1;
    }
    // The draws of the pointer's sheet in the frames since the last call.
    std::vector<const Call*> pointerDraws()
    {
        std::vector<const Call*> out;
        // Requiring a nonzero texture keeps untextured draws from matching while the sheet's
        // dxTexture is 0.
        for (const Call* c : device.callsOf(Call::DRAW))
            if (c->state.texture != 0 && c->state.texture == sheet->dxTexture)
                out.push_back(c);
        return out;
    }

    std::unique_ptr<ResourceManager> resources;
    std::unique_ptr<Texture> sheet;
};

TEST_F(MousePointerTest, ShowsTheFirstFrameWithTheTipAtThePointer)
{
    EXPECT_EQ(skinShown(), 0);
    EXPECT_EQ(pointer().pressLevel, 0.0f);

    input->onMouseMove(500, 100); // the world point (100, 140)
    step(FRAME);
    EXPECT_NEAR(pointer().position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(pointer().position.y, 140.0f, 1e-3f);
    EXPECT_EQ(pointer().position.z, 0.0f);
    const std::vector<const Call*> draws = pointerDraws();
    ASSERT_EQ(draws.size(), 1u);
    // The top left corner of the drawn quad is the hot spot.
    const auto& m = draws[0]->state.world;
    const Vertex& v = draws[0]->vertices.at(0);
    // The first vertex is put through the world matrix as a row vector (x·m0 + y·m4 + m12, x·m1 +
    // y·m5 + m13), and it must land on the pointer's position.
    EXPECT_NEAR(v.x * m[0] + v.y * m[4] + m[12], 100.0f, 1e-3f);
    EXPECT_NEAR(v.x * m[1] + v.y * m[5] + m[13], 140.0f, 1e-3f);
    // The top byte of the texture factor is the alpha: 255 is opaque, and 64 in the mode test is
    // the faint debug pointer.
    EXPECT_EQ(draws[0]->state.textureFactor >> 24, 255u);
}

struct ModeCase {
    int inputMode;
    bool bDebug;
    bool bDrawn;
    uint32_t alpha;
};

TEST_F(MousePointerTest, TouchModeHidesThePointerUnlessDebugModeShowsItFaintly)
{
    const ModeCase cases[] = {
        {OvxInput::INPUT_MOUSE, false, true, 255},
        {OvxInput::INPUT_TOUCH, false, false, 0},
        {OvxInput::INPUT_MOUSE, true, true, 255},
        {OvxInput::INPUT_TOUCH, true, true, 64},
    };
    for (const ModeCase& c : cases) {
        input->setInputMode(c.inputMode);
        // bRelease false stands for debug mode; the test sets it back to true so that later tests
        // run as a release build.
        engine.bRelease = !c.bDebug;
        device.calls.clear();
        step(FRAME);
        const std::vector<const Call*> draws = pointerDraws();
        ASSERT_EQ(draws.size(), c.bDrawn ? 1u : 0u) << c.inputMode << c.bDebug;
        if (c.bDrawn) {
            EXPECT_EQ(draws[0]->state.textureFactor >> 24, c.alpha) << c.inputMode << c.bDebug;
        }
    }
    engine.bRelease = true;
}

TEST_F(MousePointerTest, ThePointerReappearsWhenTheInputGoesBackToTheMouse)
{
    input->setInputMode(OvxInput::INPUT_TOUCH);
    step(FRAME);
    // The first frame after the switch hides the pointer. The second, with the calls cleared,
    // shows that it stays undrawn and is not just skipped for one frame.
    EXPECT_TRUE(pointer().bHidden);
    device.calls.clear();
    step(FRAME);
    EXPECT_TRUE(pointerDraws().empty());

    input->setInputMode(OvxInput::INPUT_MOUSE);
    step(FRAME);
    EXPECT_FALSE(pointer().bHidden);
    EXPECT_EQ(pointerDraws().size(), 1u);
}

TEST_F(MousePointerTest, HoldingThePointerPlaysThePressInAnEighthOfASecondAndLettingGoPlaysItBack)
{
    pressMouse(0, 0);
    // Each frame moves the press by a quarter: frames 0.25 x 3, 0.5 x 3, ...
    const int pressed[] = {0, 1, 2, 3, 3};
    for (int expected : pressed) {
        step(FRAME);
        EXPECT_EQ(skinShown(), expected) << pointer().pressLevel;
    }
    EXPECT_EQ(pointer().pressLevel, 1.0f) << "held longer, it stays pressed";

    releaseMouse();
    // On release the level falls by a quarter a frame: 0.75 shows frame 2, 0.5 shows frame 1, and
    // 0.25 and 0 show frame 0.
    const int released[] = {2, 1, 0, 0, 0};
    for (int expected : released) {
        step(FRAME);
        EXPECT_EQ(skinShown(), expected) << pointer().pressLevel;
    }
    EXPECT_EQ(pointer().pressLevel, 0.0f);
}

TEST_F(MousePointerTest, WithoutItsTextureThePointerDrawsNothingAndSaysSo)
{
    // With no resource manager, the new manager's pointer finds no sheet. Two frames show that it
    // draws nothing in either, and the log line comes from its constructor.
    engine.pResourceManager = nullptr;
    manager = std::make_unique<ContextManager>();
    manager->pushContext(probe("screen"));
    device.calls.clear();
    step(FRAME);
    step(FRAME);
    EXPECT_EQ(manager->mousePointer->sheet, nullptr);
    EXPECT_EQ(manager->mousePointer->pSkin, nullptr);
    EXPECT_TRUE(device.callsOf(Call::DRAW).empty());
    EXPECT_TRUE(logged(L"MousePointer::MousePointer(): The mouse pointer is not drawn: there is no texture "
                       L"'mousePointer'."));
    // Put back so that TearDown finds the engine as SetUp left it.
    engine.pResourceManager = resources.get();
}

} // namespace
