// The screen stack: finished screens leave from the top at the next tick,
// screens hear when they become and stop being the top, only the top is
// ticked, drawn and hit, Escape closes or asks first, some screens close on
// a fire key or a click, and an empty stack ends the program. Over the top
// it draws the pointer, the fade (cleared at every change of top) and the
// frame rate.
#include "app/ScreenFixture.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/app/ContextMessageBox.h"
#include "game/app/GameConfiguration.h"
#include "game/app/MousePointer.h"
#include "game/app/ScreenFader.h"
#include "support/StripSheet.h"

#include <algorithm>
#include <functional>

namespace {

using Lines = std::vector<std::string>;

// Game key codes, from the classic set the key table uses, for the keys these tests press.
constexpr int KEY_ESCAPE = 1;
constexpr int KEY_RETURN = 0x1C;
constexpr int KEY_RIGHT = 0xCD;
constexpr int KEY_DOWN = 0xD0;
constexpr int KEY_A = 0x1E;

// A rectangle of its screen's world that the pointer can hit.
struct Target : OvxBase {
    // The pointer is in the screen's world, whose origin is the middle of the screen. So this 100
    // by 100 square is hit by a pointer at the middle, such as window point (400, 240).
    bool isHit() override
    {
        const Vector3& p = Context::findContext(this)->pointer;
        return p.x >= -50 && p.x <= 50 && p.y >= -50 && p.y <= 50;
    }
};

struct ContextManagerTest : ScreenFixture {
    // Ticks and draws only what the stack holds: the lines of screen events.
    Lines stepAndTake()
    {
        // take returns the probe lines gathered since the last take and empties them.
        step();
        return take();
    }
};

TEST_F(ContextManagerTest, IsARegisteredEngineClass)
{
    EXPECT_EQ(ContextManager::classRecord.getName(), L"ContextManager");
    EXPECT_EQ(manager->getClass(), &ContextManager::classRecord);
}

TEST_F(ContextManagerTest, APushedScreenBecomesTheTopInTheNextTick)
{
    ProbeScreen* a = probe("a");
    a->bFinished = 1;
    EXPECT_EQ(manager->pushContext(a), a);
    EXPECT_EQ(a->bFinished, 0) << "pushing clears the flag";
    EXPECT_EQ(manager->getTop(), a);
    EXPECT_EQ(take(), Lines()) << "nothing happens at the push";
    // The first step after a push activates the screen with the first-activation flag set, then
    // ticks and draws it. Later steps only tick and draw.
    EXPECT_EQ(stepAndTake(), Lines({"activate a first", "tick a", "render a"}));
    EXPECT_EQ(a->bFirstActivation, 0);
    EXPECT_EQ(stepAndTake(), Lines({"tick a", "render a"}));
}

TEST_F(ContextManagerTest, CoveringAndUncoveringTellsBothScreensAndOnlyTheTopRuns)
{
    ProbeScreen* a = probe("a");
    manager->pushContext(a);
    step();
    take();

    manager->pushContext(probe("b"));
    // The covered screen is told before the new top is activated.
    EXPECT_EQ(stepAndTake(), Lines({"deactivate a", "activate b first", "tick b", "render b"}));
    EXPECT_EQ(stepAndTake(), Lines({"tick b", "render b"})) << "the covered screen stands still";

    static_cast<Context*>(manager->getTop())->bFinished = 1;
    // The finished top leaves at the start of the step: it is told it is closing and is deleted.
    // The screen below is then activated and run in that same step.
    EXPECT_EQ(stepAndTake(), Lines({"deactivate b closing", "delete b", "activate a", "tick a", "render a"}))
        << "the second activation is not the first";
    EXPECT_EQ(manager->bQuit, 0);
}

TEST_F(ContextManagerTest, AScreenKeptOnCloseIsUnlinkedAndMayBePushedAgain)
{
    // With false as the second argument, the stack unlinks this probe on close but does not delete
    // it, so the test owns it.
    std::unique_ptr<ProbeScreen> kept(probe("kept", false));
    manager->pushContext(probe("a"));
    manager->pushContext(kept.get());
    step();
    take();
    kept->bFinished = 1;
    EXPECT_EQ(stepAndTake(), Lines({"deactivate kept closing", "activate a first", "tick a", "render a"}));
    // Both links to the kept screen are cut: it has no parent, and the new top has no next.
    EXPECT_EQ(kept->parent, nullptr);
    EXPECT_EQ(manager->getTop()->next, nullptr);

    manager->pushContext(kept.get());
    // This activation carries no first flag, because the screen was activated before.
    EXPECT_EQ(stepAndTake(), Lines({"deactivate a", "activate kept", "tick kept", "render kept"}));
    kept->bFinished = 1;
    step();
    EXPECT_EQ(kept->parent, nullptr);
}

TEST_F(ContextManagerTest, ClosingTheOnlyScreenQuitsInTheSameTickWithoutTickingIt)
{
    manager->pushContext(probe("a"));
    step();
    take();
    static_cast<Context*>(manager->getTop())->bFinished = 1;
    // Nothing is ticked or drawn once the stack is empty, and bQuit is set in that same step.
    EXPECT_EQ(stepAndTake(), Lines({"deactivate a closing", "delete a"}));
    EXPECT_EQ(manager->bQuit, 1);
    EXPECT_EQ(manager->getTop(), nullptr);
}

TEST_F(ContextManagerTest, AnEmptyStackQuitsAtOnce)
{
    // With nothing ever pushed, one step is enough to quit.
    step();
    EXPECT_EQ(manager->bQuit, 1);
}

TEST_F(ContextManagerTest, AScreenPushedAndClosedInOneFrameIsNeverActivated)
{
    manager->pushContext(probe("a"));
    step();
    take();
    ProbeScreen* b = probe("b");
    manager->pushContext(b);
    b->bFinished = 1;
    // The pop forgets the previous top, so the screen below is activated
    // again, though it was never covered.
    EXPECT_EQ(stepAndTake(), Lines({"deactivate b closing", "delete b", "activate a", "tick a", "render a"}));
}

TEST_F(ContextManagerTest, ScreensFinishedTogetherLeaveTopFirstInOneFrame)
{
    manager->pushContext(probe("a"));
    ProbeScreen* b = probe("b");
    ProbeScreen* c = probe("c");
    manager->pushContext(b);
    manager->pushContext(c);
    step();
    take();
    b->bFinished = 1;
    c->bFinished = 1;
    // Both leave in one step, top first. a was covered before its first step, so its activation is
    // still the first.
    EXPECT_EQ(stepAndTake(),
              Lines({"deactivate c closing", "delete c", "deactivate b closing", "delete b", "activate a first",
                     "tick a", "render a"}));
}

TEST_F(ContextManagerTest, AFinishedScreenBelowTheTopWaitsUntilItIsTheTop)
{
    ProbeScreen* a = probe("a");
    manager->pushContext(a);
    manager->pushContext(probe("b"));
    step();
    take();
    a->bFinished = 1;
    // A finished screen under the top is neither popped nor run.
    EXPECT_EQ(stepAndTake(), Lines({"tick b", "render b"}));
    static_cast<Context*>(manager->getTop())->bFinished = 1;
    // It leaves only after the screen above it has gone, and the stack, now empty, quits.
    EXPECT_EQ(stepAndTake(), Lines({"deactivate b closing", "delete b", "deactivate a closing", "delete a"}));
    EXPECT_EQ(manager->bQuit, 1);
}

TEST_F(ContextManagerTest, EveryChangeOfTopClearsTheFocus)
{
    ProbeScreen* a = probe("a");
    auto* target = new Target();
    a->addChild(target);
    manager->pushContext(a);
    step();
    // The focus rests on a's target before each change of top.
    events.setFocus(target);

    manager->pushContext(probe("b"));
    step();
    EXPECT_EQ(events.focus.target, nullptr) << "covered";

    events.setFocus(target);
    static_cast<Context*>(manager->getTop())->bFinished = 1;
    step();
    EXPECT_EQ(events.focus.target, nullptr) << "uncovered";
}

TEST_F(ContextManagerTest, OnlyTheTopScreenIsHit)
{
    // findHit takes its skip count by reference, so a lambda supplies the variable.
    EXPECT_EQ([&] {
        int skip = 0;
        return manager->findHit(skip);
    }(), nullptr) << "an empty stack hits nothing";

    ProbeScreen* a = probe("a");
    auto* target = new Target();
    a->addChild(target);
    manager->pushContext(a);
    input->onMouseMove(400, 240); // the middle of the screen
    step();
    int skip = 0;
    EXPECT_EQ(manager->findHit(skip), target);

    manager->pushContext(probe("b"));
    step();
    skip = 0;
    // Once b covers a, a's target is not hit, though the pointer still lies over it.
    EXPECT_EQ(manager->findHit(skip), nullptr) << "the screen below takes no pointer";
}

struct EscapeCase {
    uint8_t bEscapeCloses, bConfirmEscape;
    bool bCloses, bAsks;
};

TEST_F(ContextManagerTest, EscapeClosesAsksOrDoesNothingByTheScreensFlags)
{
    // Confirmation takes precedence over closing: with both flags set Escape asks. Without
    // bEscapeCloses, Escape does nothing whatever the confirm flag says.
    const EscapeCase cases[] = {
        {1, 0, true, false},
        {1, 1, false, true},
        {0, 0, false, false},
        {0, 1, false, false},
    };
    for (const EscapeCase& c : cases) {
        // Each case gets a fresh manager, destroyed at the end with its screens still on the
        // stack; take then drops the lines they wrote.
        manager = std::make_unique<ContextManager>();
        ProbeScreen* a = probe("a");
        a->bEscapeCloses = c.bEscapeCloses;
        a->bConfirmEscape = c.bConfirmEscape;
        manager->pushContext(a);
        step();
        tapKey(KEY_ESCAPE);
        EXPECT_EQ(a->bFinished != 0, c.bCloses) << int(c.bEscapeCloses) << int(c.bConfirmEscape);
        auto* box = dynamic_cast<ContextMessageBox*>(manager->getTop());
        EXPECT_EQ(box != nullptr, c.bAsks) << int(c.bEscapeCloses) << int(c.bConfirmEscape);
        if (box) {
            EXPECT_EQ(box->text, L"Are you sure?");
            EXPECT_EQ(box->button1Text, L"Yes");
            EXPECT_EQ(box->button2Text, L"No");
            // The box writes its answer into the manager's escapeAnswer slot.
            EXPECT_EQ(box->answer, &manager->escapeAnswer);
        }
        manager.reset(); // with every screen still on the stack

        take();
    }
}

TEST_F(ContextManagerTest, HoldingEscapeActsOnceOnThePress)
{
    ProbeScreen* a = probe("a");
    a->bConfirmEscape = 1;
    manager->pushContext(a);
    step();
    // The key stays down for three steps, and acting only on the press leaves exactly one box.
    keyboard->setKey(KEY_ESCAPE, true);
    step();
    step();
    step();
    int boxes = 0;
    // The stack's screens are the manager's children, so the boxes are counted among them.
    for (BasicLink* l = manager->firstChild; l; l = l->next)
        boxes += dynamic_cast<ContextMessageBox*>(l) ? 1 : 0;
    EXPECT_EQ(boxes, 1);
}

struct ConfirmCase {
    const char* name;
    std::vector<int> keys; // tapped while the box is the top
    bool bAskerCloses;
    int32_t answerLeft; // in the manager's slot afterwards
};

TEST_F(ContextManagerTest, YesClosesTheBoxAndTheAskingScreenNoOrEscapeOnlyTheBox)
{
    const ConfirmCase cases[] = {
        // The keys reach the box's buttons through menu navigation: Down
        // from the pointer's corner finds "Yes", Right then "No".
        {"Yes", {KEY_DOWN, KEY_RETURN}, true, -1},
        {"No", {KEY_DOWN, KEY_RIGHT, KEY_RETURN}, false, 1},
        {"Escape", {KEY_ESCAPE}, false, -1},
    };
    for (const ConfirmCase& c : cases) {
        manager = std::make_unique<ContextManager>();
        input->onMouseMove(400, 0); // the top of the screen, above the buttons
        ProbeScreen* below = probe("below");
        manager->pushContext(below);
        ProbeScreen* asker = probe("asker");
        asker->bConfirmEscape = 1;
        manager->pushContext(asker);
        step();
        tapKey(KEY_ESCAPE);
        EXPECT_EQ(asker->bFinished, 0) << c.name << ": Escape only asks";
        step(); // the box becomes the top
        ASSERT_NE(dynamic_cast<ContextMessageBox*>(manager->getTop()), nullptr) << c.name;
        // The slot reads -1 while the box waits.
        EXPECT_EQ(manager->escapeAnswer, -1) << c.name;
        for (int key : c.keys) {
            tapKey(key);
            step(); // a quiet frame: keys act from the second frame after a change of navigation mode
        }
        // These two steps let the box's answer close it and, on Yes, close the asker as well.
        step();
        step();
        // On Yes the asker is gone and the screen below is the top; on No or Escape the asker is
        // the top again.
        EXPECT_EQ(manager->getTop(), c.bAskerCloses ? static_cast<Context*>(below) : asker) << c.name;
        // After No the slot keeps 1; after Yes or Escape it reads -1.
        EXPECT_EQ(manager->escapeAnswer, c.answerLeft) << c.name;
        // Closing the asker never empties the stack here, because the screen below stays.
        EXPECT_EQ(manager->bQuit, 0) << c.name;
        manager.reset();
        take();
    }
}

TEST_F(ContextManagerTest, YesOnTheLastScreenEndsTheProgram)
{
    ProbeScreen* a = probe("a");
    a->bConfirmEscape = 1;
    manager->pushContext(a);
    input->onMouseMove(400, 0);
    step();
    tapKey(KEY_ESCAPE);
    step();
    tapKey(KEY_DOWN); // onto "Yes"
    step();
    tapKey(KEY_RETURN);
    step(); // the release clicks...
    step(); // ...the box answers and closes; its asker is told to close
    step(); // both leave, top first
    EXPECT_EQ(manager->bQuit, 1);
}

struct AnyKeyCase {
    const char* name;
    uint8_t bAnyKeyCloses;
    int key;     // 0: none
    bool bMouse; // a pointer press
    bool bCloses;
};

TEST_F(ContextManagerTest, AScreenThatAnyKeyClosesClosesOnAFireKeyOrAPointerPress)
{
    GameConfiguration config(GameConfiguration::DETACHED);
    const int fire1 = config.getKey(GameConfiguration::KEY_FIRE, 0);
    const int fire2 = config.getKey(GameConfiguration::KEY_FIRE, 1);
    // Both players need a fire key, or the cases below would prove nothing.
    ASSERT_GT(fire1, 0);
    ASSERT_GT(fire2, 0);
    // Player 1's fire key, player 2's fire key or a pointer press closes the screen, and any other
    // key does not. With the flag off, neither a fire key nor a press closes it.
    const AnyKeyCase cases[] = {
        {"player 1 fire", 1, fire1, false, true},
        {"player 2 fire", 1, fire2, false, true},
        {"pointer", 1, 0, true, true},
        {"another key", 1, KEY_A, false, false},
        {"flag off", 0, fire1, true, false},
    };
    for (const AnyKeyCase& c : cases) {
        manager = std::make_unique<ContextManager>();
        // The manager reads the fire keys from this configuration.
        manager->config = &config;
        ProbeScreen* a = probe("a");
        a->bAnyKeyCloses = c.bAnyKeyCloses;
        manager->pushContext(a);
        step();
        if (c.bMouse)
            pressMouse(0, 0);
        if (c.key)
            keyboard->setKey(c.key, true);
        step();
        EXPECT_EQ(a->bFinished != 0, c.bCloses) << c.name;
        manager.reset(); // with the screen still on the stack
        // Input is released and two frames pass, so the next case's fresh manager does not begin
        // with a held key or button.
        if (c.key)
            keyboard->setKey(c.key, false);
        if (c.bMouse)
            releaseMouse();
        frame(0.02);
        frame(0.02);
        take();
    }
}

TEST_F(ContextManagerTest, WithoutSettingsOnlyAPointerPressClosesOnAnyKey)
{
    GameConfiguration config(GameConfiguration::DETACHED);
    const int fire1 = config.getKey(GameConfiguration::KEY_FIRE, 0);
    ProbeScreen* a = probe("a");
    a->bAnyKeyCloses = 1;
    manager->pushContext(a);
    step();
    // Without a configuration the manager knows no fire key, so the fire key does nothing; a
    // pointer press still closes the screen.
    tapKey(fire1);
    EXPECT_EQ(a->bFinished, 0);
    pressMouse(0, 0);
    step();
    EXPECT_EQ(a->bFinished, 1);
}

TEST_F(ContextManagerTest, ThePointerLayerIsTheTopScreensOwnWhenItHasOneAndIsDrawnOnlyWithTheFocus)
{
    ProbeScreen* a = probe("a");
    manager->pushContext(a);
    manager->pointerLayer->addChild(new ProbeScreen("pointer", lines));
    manager->fadeLayer->addChild(new ProbeScreen("fade", lines));
    step();
    take();
    // The pointer and fade layers are ticked before the top screen and drawn after it, with the
    // pointer drawn before the fade.
    EXPECT_EQ(stepAndTake(), Lines({"tick pointer", "tick fade", "tick a", "render a", "render pointer", "render fade"}));

    // Without the focus the pointer is still ticked but not drawn.
    engine.bHasFocus = false;
    EXPECT_EQ(stepAndTake(), Lines({"tick pointer", "tick fade", "tick a", "render a", "render fade"}))
        << "the fade is drawn all the same";
    engine.bHasFocus = true;

    // A screen can hide the pointer in the same way.
    a->bShowPointer = 0;
    EXPECT_EQ(stepAndTake(), Lines({"tick pointer", "tick fade", "tick a", "render a", "render fade"}));
    a->bShowPointer = 1;

    ProbeScreen own("own pointer", lines);
    // A screen's own pointer layer takes the place of the manager's, both for ticking and for
    // drawing.
    a->pointerLayer = &own;
    EXPECT_EQ(stepAndTake(),
              Lines({"tick own pointer", "tick fade", "tick a", "render a", "render own pointer", "render fade"}));
    // Cleared before the manager goes, while the local probe still exists.
    a->pointerLayer = nullptr;
    manager.reset();
    take();
}

TEST_F(ContextManagerTest, TheFrameRateIsSampledAtMostEightTimesASecond)
{
    GameConfiguration config(GameConfiguration::DETACHED);
    config.bShowFps = true;
    manager->config = &config;
    manager->pushContext(probe("a"));
    int changes = 0;
    float last = manager->shownFps;
    // 100 steps of 0.01 seconds make one second, and every frame brings a new rate, so each sample
    // changes shownFps. At most eight samples a second gives 7 or 8 changes, depending on where
    // the sampling intervals fall.
    for (int i = 0; i < 100; ++i) {
        engine.frameRate = 50.0 + i; // a new figure every frame
        step(0.01);
        if (manager->shownFps != last) {
            ++changes;
            last = manager->shownFps;
        }
    }
    EXPECT_GE(changes, 7);
    EXPECT_LE(changes, 8);
    const std::wstring missing =
        L"ContextManager::showFrameRate(): The frame rate is not shown: there is no font 'fontSmall'.";
    const std::vector<std::wstring> log = logLines();
    EXPECT_EQ(std::count(log.begin(), log.end(), missing), 1) << "said once";
    EXPECT_TRUE(device.callsOf(Call::DRAW).empty());
}

TEST_F(ContextManagerTest, TheFrameRateIsDrawnInWhiteInTheUpperRightCornerWithTheSmallFont)
{
    ResourceManager resources;
    engine.pResourceManager = &resources;
    language->setCurrentLanguage(0);
    // Glyphs of 6 x 10 pixels for "." to "9", side by side.
    constexpr int GLYPHS = '9' - '.' + 1;
    // 12 glyphs, '.' through '9', on a page 72 by 10 pixels; the font maps them from '.' onward.
    Texture page(6 * GLYPHS, 10, 0);
    splitIntoGlyphs(page, GLYPHS, 6, 10);
    FontQuad font;
    font.addSourceTexture(&page, '.');
    resources.addResource(&font, L"fontSmall");

    GameConfiguration config(GameConfiguration::DETACHED);
    config.bShowFps = true;
    manager->config = &config;
    manager->pushContext(probe("a"));
    engine.frameRate = 59.96;
    device.calls.clear();
    step();
    // shownFps keeps the sampled value, while the drawn text rounds it to one decimal: 60.0.
    EXPECT_EQ(manager->shownFps, 59.96f);

    // "60.0": four glyphs, the last one's right edge 2 units in from the
    // right and its top 2 units down from the top of the 800 x 480 screen.
    const std::vector<const Call*> draws = device.callsOf(Call::DRAW);
    // One draw per glyph.
    ASSERT_EQ(draws.size(), 4u);
    for (const Call* d : draws) {
        EXPECT_EQ(d->state.texture, page.dxTexture);
        // A texture factor of all ones draws the glyphs in white.
        EXPECT_EQ(d->state.textureFactor, 0xFFFFFFFFu);
    }
    const Call& last = *draws.back();
    const auto& m = last.state.world;
    const Vertex& topRight = last.vertices.at(1);
    // The world matrix maps the vertex as x times m[0] plus y times m[4] plus m[12]. With the
    // origin at the screen's middle, the right edge at 400 less 2 gives 398, and the top at 240
    // less 2 gives 238.
    EXPECT_FLOAT_EQ(topRight.x * m[0] + topRight.y * m[4] + m[12], 398.0f);
    EXPECT_FLOAT_EQ(topRight.x * m[1] + topRight.y * m[5] + m[13], 238.0f);
    const Vertex& firstLeft = draws.front()->vertices.at(0);
    const auto& m0 = draws.front()->state.world;
    // The first glyph starts four glyph widths and three gaps left of that edge: with a spacing of
    // 1 that is 398 - 24 - 3 = 371.
    EXPECT_FLOAT_EQ(firstLeft.x * m0[0] + firstLeft.y * m0[4] + m0[12], 398.0f - 4 * 6 - 3 * font.charSpacing);

    manager.reset();
    engine.pResourceManager = nullptr;
}

TEST_F(ContextManagerTest, EveryChangeOfTopClearsTheFade)
{
    ProbeScreen* a = probe("a");
    manager->pushContext(a);
    step();
    // After the first push the fade is clear, and the pointer and the fader sit in their layers.
    EXPECT_EQ(manager->screenFader->target, 0.0f);
    EXPECT_EQ(manager->mousePointer->parent, manager->pointerLayer);
    EXPECT_EQ(manager->screenFader->parent, manager->fadeLayer);

    // Each step: what the screens do, then whether the fade was cleared.
    struct Change {
        const char* name;
        std::function<void()> act;
        bool bCleared;
    };
    // Only a change of top clears the fade. A push and a pop in one frame clear it even though a
    // ends as the top, because the pop forgets the previous top.
    const Change changes[] = {
        {"the same top", [] {}, false},
        {"a screen pushed", [&] { manager->pushContext(probe("b")); }, true},
        {"the same top again", [] {}, false},
        {"back to the screen below", [&] { manager->getTop()->bFinished = 1; }, true},
        {"pushed and closed in one frame", [&] { manager->pushContext(probe("c"))->bFinished = 1; }, true},
    };
    for (const Change& c : changes) {
        manager->screenFader->target = 1.0f; // the top fades out before it hands over
        c.act();
        step();
        EXPECT_EQ(manager->screenFader->target, c.bCleared ? 0.0f : 1.0f) << c.name;
    }
}

TEST_F(ContextManagerTest, TheFadeIsTickedAndDrawnOverTheTopScreen)
{
    manager->pushContext(probe("a"));
    step();
    manager->screenFader->target = 1.0f;
    device.calls.clear();
    step(0.25);
    // A quarter second toward a target of 1 raises the level to 0.25.
    EXPECT_FLOAT_EQ(manager->screenFader->level, 0.25f);
    EXPECT_EQ(device.callsOf(Call::DRAW).size(), 3u) << "the band and its fringes at the default detail";

    GameConfiguration config(GameConfiguration::DETACHED);
    config.detail = 0;
    manager->config = &config;
    engine.bHasFocus = false;
    device.calls.clear();
    step(0.25);
    EXPECT_EQ(device.callsOf(Call::DRAW).size(), 1u) << "low detail: the band alone, drawn without the focus too";
    engine.bHasFocus = true;
}

struct FpsCase {
    bool bShowFps;
    uint8_t bHideFrameRate;
    bool bSampled;
};

TEST_F(ContextManagerTest, TheFrameRateFollowsTheSettingAndTheScreensFlag)
{
    // The rate is sampled only when the setting is on and the top screen does not hide it.
    const FpsCase cases[] = {{true, 0, true}, {false, 0, false}, {true, 1, false}};
    for (const FpsCase& c : cases) {
        GameConfiguration config(GameConfiguration::DETACHED);
        config.bShowFps = c.bShowFps;
        manager = std::make_unique<ContextManager>();
        manager->config = &config;
        ProbeScreen* a = probe("a");
        a->bHideFrameRate = c.bHideFrameRate;
        manager->pushContext(a);
        engine.frameRate = 60.0;
        step();
        // A sample sets shownFps to 60, so an unsampled run leaves it at some other value.
        EXPECT_EQ(manager->shownFps == 60.0f, c.bSampled) << c.bShowFps << int(c.bHideFrameRate);
        manager.reset();
    }
}

TEST_F(ContextManagerTest, DeletingTheManagerDeletesTheScreensOnTheStack)
{
    manager->pushContext(probe("a"));
    manager->pushContext(probe("b", false));
    step();
    take();
    manager.reset();
    // Destroying the manager deletes the screens top first, including one made to be kept on
    // close.
    EXPECT_EQ(take(), Lines({"delete b", "delete a"}));
}

} // namespace
