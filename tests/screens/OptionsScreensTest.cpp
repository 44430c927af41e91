// The options hub and its Gameplay, Graphics and Sound screens: what each
// shows, what each item writes into the settings and when the settings are
// handed to the engine.
#include "OptionsFixture.h"
#include "engine/shell/WMhooks.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/MenuItemCheckbox.h"
#include "game/app/menu/MenuItemCheckboxApply.h"
#include "game/screens/options/ContextAdvancedOptions.h"
#include "game/screens/options/ContextControls.h"
#include "game/screens/options/ContextGameplayOptions.h"
#include "game/screens/options/ContextGraphicsOptions.h"
#include "game/screens/options/ContextKeyboard.h"
#include "game/screens/options/ContextOptions.h"
#include "game/screens/options/ContextPlayerControls.h"
#include "game/screens/options/ContextSoundOptions.h"
#include "game/screens/options/ContextTouchscreen.h"
#include "game/screens/widgets/MenuItemSelector.h"
#include "game/screens/widgets/MenuItemVolumeBar.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Used as a plain function pointer in the button cases, so each row names the screen kind it
// expects without a lambda. It is true only when the context is a T or derives from T.
template <class T> bool isA(Context* c)
{
    return dynamic_cast<T*>(c) != nullptr;
}

// The restart request and the fixed language live outside the fixture's own objects. Putting both
// back here, before the options fixture tears down, keeps a test that changed them from affecting
// the next one.
struct OptionsScreensTest : OptionsFixture {
    void TearDown() override
    {
        bRestartRequested = false;
        engine.singleLanguage = -1;
        OptionsFixture::TearDown();
    }
    // Tests only compare this count before and after an action. The difference is how many times
    // the settings were applied meanwhile.
    int applied() const { return app->numSettingsApplied; }
};

// The three cases are no fixed language (-1) and two fixed ones (0 and 3). Only -1 adds the
// Language row, so the hub has six items instead of five.
TEST_F(OptionsScreensTest, TheHubOffersLanguageOnlyWhenTheLanguageIsNotFixedAndBackKeepsItsPlace)
{
    // Every menu item of the hub, in creation order: nothing else (no way to
    // the network set-up or the help screen).
    struct Row {
        const wchar_t* caption;
        Vector3 at;
    };
    // Rows are matched to the hub's children by index, so their order matters. The expected list
    // is this one, minus Language when the case has no Language row. Back stands apart at (-305,
    // -200).
    const Row allRows[] = {
        {L"Gameplay", {0, 100, 0}}, {L"Controls", {0, 50, 0}},     {L"Graphics", {0, 0, 0}},
        {L"Sound", {0, -50, 0}},    {L"Language", {0, -150, 0}}, {L"\t  Back", {-305, -200, 0}},
    };
    struct Case {
        int singleLanguage;
        bool bLanguage;
    } cases[] = {{-1, true}, {0, false}, {3, false}};
    // Each case opens a fresh hub and closes it with Escape at the end. The stack is therefore
    // empty again before the next case sets singleLanguage.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.singleLanguage);
        engine.singleLanguage = c.singleLanguage;
        auto* hub = open<ContextOptions>();
        std::vector<const Row*> want;
        for (const Row& r : allRows)
            if (c.bLanguage || std::wstring(r.caption) != L"Language")
                want.push_back(&r);
        std::vector<MenuItem*> items;
        // Only MenuItem children are collected. The title is also a child (the first, as checked
        // below) but is left out of the count.
        for (BasicLink* l = hub->firstChild; l; l = l->next)
            if (auto* item = dynamic_cast<MenuItem*>(static_cast<OvxBase*>(l)))
                items.push_back(item);
        ASSERT_EQ(items.size(), want.size()) << "five items with a fixed language, six without";
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->caption, want[i]->caption) << i;
            EXPECT_EQ(items[i]->position, want[i]->at) << i;
        }
        EXPECT_EQ(hub->languageItem != nullptr, c.bLanguage);
        EXPECT_EQ(hub->backItem->frameWidth(), 160.0f);
        EXPECT_EQ(static_cast<OvxBase*>(hub->firstChild), hub->title);
        EXPECT_EQ(hub->title->text, L"Options");
        EXPECT_EQ(hub->title->position, Vector3(0, 200, 0));
        EXPECT_EQ(hub->bDeleteOnClose, 1);
        escape();
        EXPECT_EQ(top(), nullptr) << "Escape closes the hub";
    }
}

TEST_F(OptionsScreensTest, EveryButtonOpensItsScreenAndBackAndEscapeCloseIt)
{
    // Each row: the screen to start on, the button's place, what opens.
    struct Case {
        const char* name;
        std::function<Context*()> start;
        Vector3 at;
        bool (*isExpected)(Context*);
    };
    // The starting screens are lambdas, so each pass opens a new one. The screen a lambda returns
    // is what Back or Escape must lead back to.
    auto hub = [this] { return open<ContextOptions>(); };
    auto controls = [this] { return open<ContextControls>(); };
    auto graphics = [this] { return open<ContextGraphicsOptions>(); };
    const Case cases[] = {
        {"Gameplay", hub, {0, 100, 0}, &isA<ContextGameplayOptions>},
        {"Controls", hub, {0, 50, 0}, &isA<ContextControls>},
        {"Graphics", hub, {0, 0, 0}, &isA<ContextGraphicsOptions>},
        {"Sound", hub, {0, -50, 0}, &isA<ContextSoundOptions>},
        {"Touchscreen", controls, {0, 100, 0}, &isA<ContextTouchscreen>},
        {"Keyboard", controls, {0, 50, 0}, &isA<ContextKeyboard>},
        {"Player Controls", controls, {0, 0, 0}, &isA<ContextPlayerControls>},
        {"Advanced Options", graphics, {257, -200, 0}, &isA<ContextAdvancedOptions>},
    };
    for (const Case& c : cases) {
        // Way 0 leaves through the Back item at (-305, -200), and way 1 through Escape. Either
        // must pop only the opened screen. One more Escape then closes the opener, so the next
        // pass starts on an empty stack.
        for (int way = 0; way < 2; ++way) {
            Context* opener = c.start();
            clickAt(c.at.x, c.at.y);
            Context* opened = top();
            ASSERT_TRUE(c.isExpected(opened)) << c.name;
            EXPECT_EQ(opened->bDeleteOnClose, 1) << c.name;
            if (way == 0)
                clickAt(-305, -200);
            else
                escape();
            EXPECT_EQ(top(), opener) << c.name << (way == 0 ? ": Back" : ": Escape");
            escape();
            ASSERT_EQ(top(), nullptr) << c.name;
        }
    }
}

TEST_F(OptionsScreensTest, LanguageForgetsTheLanguageAndRequestsARestart)
{
    // The default language is set to 2 first, so resetting it to -1 shows up as a change made by
    // the click.
    engine.defaultLanguage = 2;
    auto* hub = open<ContextOptions>();
    ASSERT_NE(hub->languageItem, nullptr);
    ASSERT_FALSE(bRestartRequested);
    clickItem(hub->languageItem);
    EXPECT_EQ(engine.defaultLanguage, -1);
    EXPECT_TRUE(bRestartRequested);
    EXPECT_EQ(top(), hub) << "the restart ends everything; nothing opens";
}

TEST_F(OptionsScreensTest, EachGameplayCheckboxWritesItsSetting)
{
    struct Case {
        float y;
        // A pointer to member lets one loop read and toggle each of the three bool settings
        // through config().*c.field. Here start is the value expected after setDefaults in SetUp.
        bool GameConfiguration::*field;
        bool start;
        const wchar_t* caption;
    } cases[] = {
        {75, &GameConfiguration::bInGameHelp, true, L"In-game help"},
        {25, &GameConfiguration::bAllowWingman, true, L"Allow wingman"},
        {-25, &GameConfiguration::bSatelliteAutoFire, false, L"Satellite auto-fire"},
    };
    auto* screen = open<ContextGameplayOptions>();
    EXPECT_EQ(screen->title->text, L"Gameplay");
    // Each checkbox is clicked twice, so every case ends with its setting back at the default.
    for (const Case& c : cases) {
        EXPECT_EQ(config().*c.field, c.start) << "the default";
        clickAt(0, c.y);
        EXPECT_EQ(config().*c.field, !c.start);
        clickAt(0, c.y);
        EXPECT_EQ(config().*c.field, c.start);
    }
    EXPECT_EQ(screen->inGameHelpItem->caption, cases[0].caption);
    EXPECT_EQ(screen->wingmanItem->caption, cases[1].caption);
    EXPECT_EQ(screen->satelliteAutoFireItem->caption, cases[2].caption);
    EXPECT_EQ(screen->satelliteAutoFireItem->helpText, L"Satellites will fire together with your main weapon");
}

TEST_F(OptionsScreensTest, DetailIsWrittenAndLeavingGraphicsAppliesNothing)
{
    auto* screen = open<ContextGraphicsOptions>();
    ASSERT_EQ(config().detail, 1);
    EXPECT_EQ(screen->detailItem->currentLabel(), L"High");
    const int before = applied();
    // The selector's left arrow at x -104 steps detail from 1 (High) down to 0 (Low). Leaving
    // through Back must leave the applied count unchanged: this screen writes the setting but does
    // not apply it.
    clickAt(-104, 0);
    EXPECT_EQ(config().detail, 0);
    EXPECT_EQ(screen->detailItem->currentLabel(), L"Low");
    clickAt(-305, -200);
    EXPECT_EQ(top(), nullptr);
    EXPECT_EQ(applied(), before);
}

TEST_F(OptionsScreensTest, EachVolumeClickAppliesOnceEvenAtItsLimit)
{
    struct Case {
        const char* name;
        float y;
        int32_t GameConfiguration::*field;
        int32_t start;
        float dx;
        int32_t after;
    } cases[] = {
        {"sound up at the maximum", 50, &GameConfiguration::soundVolume, 24, 104, 24},
        {"sound down", 50, &GameConfiguration::soundVolume, 24, -104, 23},
        {"music up", 0, &GameConfiguration::musicVolume, 15, 104, 16},
        {"music down at the minimum", 0, &GameConfiguration::musicVolume, 0, -104, 0},
    };
    // The sound bars sit at x 64, with arrows at 64 ± 104. A click applies exactly once even when
    // the value cannot move. Sound at 24 stays 24 going up, and music at 0 stays 0 going down.
    // Each case ends with Escape, and lastAppliedWidth stays -1 throughout.
    for (const Case& c : cases) {
        config().*c.field = c.start;
        open<ContextSoundOptions>();
        const int before = applied();
        clickAt(64 + c.dx, c.y);
        EXPECT_EQ(config().*c.field, c.after) << c.name;
        EXPECT_EQ(applied(), before + 1) << c.name;
        EXPECT_EQ(app->lastAppliedWidth, -1);
        escape();
    }
    // What was applied is heard: the music volume on the mixer's scale.
    config().musicVolume = 12;
    open<ContextSoundOptions>();
    clickAt(64 + 104, 0);
    EXPECT_NEAR(audio->getMixer().getGlobalVolume(platform::AudioVolume::MUSIC), 13.0f / 24.0f, 1e-4);
}

TEST_F(OptionsScreensTest, MuteAppliesAtOnceWithoutAClickAndInGameMusicOnlyClicks)
{
    // Mute at (-39, -100) is a MenuItemCheckboxApply. It applies immediately, the mixer's music
    // volume drops to 0, and bClicked stays false. In-game music at (-39, -50) only toggles and
    // marks bClicked, applying nothing.
    auto* screen = open<ContextSoundOptions>();
    EXPECT_NE(dynamic_cast<MenuItemCheckboxApply*>(screen->muteItem), nullptr);
    int before = applied();
    clickAt(-39, -100);
    EXPECT_TRUE(config().bMuteAudio);
    EXPECT_EQ(applied(), before + 1);
    EXPECT_FALSE(screen->muteItem->bClicked) << "no click, so no click sound";
    EXPECT_EQ(audio->getMixer().getGlobalVolume(platform::AudioVolume::MUSIC), 0.0f);

    before = applied();
    clickAt(-39, -50);
    EXPECT_FALSE(config().bInGameMusic);
    EXPECT_TRUE(screen->inGameMusicItem->bClicked) << "the usual click";
    EXPECT_EQ(applied(), before);
}

TEST_F(OptionsScreensTest, LeavingSoundAppliesOnceChangedOrNot)
{
    // Back (way 0) and Escape (way 1) must each apply exactly once even with nothing changed. The
    // applied width and height both stay -1.
    for (int way = 0; way < 2; ++way) {
        open<ContextSoundOptions>();
        const int before = applied();
        if (way == 0)
            clickAt(-305, -200);
        else
            escape();
        EXPECT_EQ(top(), nullptr);
        EXPECT_EQ(applied(), before + 1);
        EXPECT_EQ(app->lastAppliedWidth, -1);
        EXPECT_EQ(app->lastAppliedHeight, -1);
    }
}

TEST_F(OptionsScreensTest, AudioQualityReachesTheAudioServicesFrequencyOnLeaving)
{
    struct Case {
        int32_t start;
        float dx;
        int32_t quality;
        int frequency;
    } cases[] = {{1, 104, 2, 44100}, {1, -104, 0, 11025}, {0, 104, 1, 22050}};
    for (const Case& c : cases) {
        config().audioQuality = c.start;
        // The frequency is zeroed first, so the value seen after Escape can only come from leaving
        // the screen.
        audio->frequency = 0;
        auto* screen = open<ContextSoundOptions>();
        clickAt(64 + c.dx, 100);
        EXPECT_EQ(config().audioQuality, c.quality);
        EXPECT_EQ(screen->qualityItem->currentLabel(), text(509 + c.quality));
        escape();
        EXPECT_EQ(audio->frequency, c.frequency);
    }
}

} // namespace
