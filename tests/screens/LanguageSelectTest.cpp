// The language: detection from the system's code, and the flag screen on
// which the player picks one while the loader waits.
#include "app/MenuFixture.h"
#include "AppStartFixture.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Texture.h"
#include "game/app/Loader.h"
#include "game/screens/GameApplication.h"
#include "game/screens/language/ContextLanguageSelect.h"
#include "game/screens/language/LanguageFlag.h"
#include "support/TestSupport.h"

namespace {

constexpr int KEY_ESCAPE = 1;
constexpr int PORTUGUESE = 9;
// Language indices: detecting "pt" yields PORTUGUESE, and clicking the flag at index RUSSIAN
// stores RUSSIAN.
constexpr int RUSSIAN = 5;

// Builds a Language through its Amend constructor, so a test can edit the language table, as
// ALanguageWithoutAFlagIsFatal does with row 3's ISO code.
struct AmendedLanguage : Language {
    explicit AmendedLanguage(Amend amend) : Language(amend) {}
};

struct LanguageSelectTest : MenuFixture {
    void SetUp() override
    {
        MenuFixture::SetUp();
        // This sheet holds two skins per flag, the even one for the flag and the odd one for its
        // highlight, as FlagsAreFoundByIsoCode reads them.
        addSheet(L"languageFlags", 26, 40, 28);
        sheet = dynamic_cast<Texture*>(resources.find(true, L"languageFlags"));
    }
    void TearDown() override
    {
        // Shared engine state goes back for the next test: an empty mask offers every language,
        // and -2 is the value the tests read as nothing chosen.
        engine.languageMask.clear();
        engine.defaultLanguage = -2;
        MenuFixture::TearDown();
    }
    ContextLanguageSelect* open()
    {
        auto* s = new ContextLanguageSelect();
        manager->pushContext(s);
        // One frame, so the new screen has run before the test looks at it.
        step();
        return s;
    }
    Texture* sheet = nullptr;
};

TEST_F(LanguageSelectTest, DetectionMatchesTheWholeCodeAmongTheOfferedLanguages)
{
    struct Case {
        const char* system;
        std::wstring mask;
        int language;
        const wchar_t* line;
    } cases[] = {
        {"pt", L"", PORTUGUESE, L"Found match."},
        {"ro", L"", 8, L"Found match."},
        {"pl", L"11111111111", 10, L"Found match."},
        {"pt", L"11111111101", 0, L"Not found."},
        {"pt", L"00000000000", PORTUGUESE, L"Found match."}, // offers none: every one
        {"por", L"", 0, L"Not found."},
        {"PT", L"", 0, L"Not found."},
        {"", L"", 0, L"Not found."},
    };
    // Only lines logged since before count, so each case needs its own Trying line and result
    // line. Matching is on the whole code and is case-sensitive: "por", "PT" and "" find nothing
    // and give 0. A mask with index 9 at 0 hides Portuguese, while an all-zero mask offers every
    // language.
    for (const Case& c : cases) {
        const size_t before = logLines().size();
        EXPECT_EQ(Loader::autodetectLanguage(c.system, c.mask), c.language) << c.system;
        const std::vector<std::wstring> lines = logLines();
        const std::wstring tried = L"ContextLanguageSelect::autodetectLanguage(): Trying to autodetect system language '" +
                                   utf8ToWide(c.system) + L"'...";
        bool bTried = false, bLine = false;
        for (size_t i = before; i < lines.size(); ++i) {
            bTried = bTried || lines[i].find(tried) != std::wstring::npos;
            bLine = bLine || lines[i].find(std::wstring(L"autodetectLanguage(): ") + c.line) != std::wstring::npos;
        }
        EXPECT_TRUE(bTried) << c.system;
        EXPECT_TRUE(bLine) << c.system;
    }
}

TEST_F(LanguageSelectTest, TheOfferedFlagsFillAGridInLanguageOrder)
{
    struct Case {
        std::wstring mask;
        std::vector<int> languages;
        std::vector<std::pair<int, int>> places;
    } cases[] = {
        {L"10001", {0, 4}, {{0, 50}, {0, -50}}},
        {L"1", {0}, {{0, 0}}},
        {L"11111", {0, 1, 2, 3, 4}, {{-50, 100}, {50, 100}, {-50, 0}, {50, 0}, {-50, -100}}},
        {L"",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {{-100, 150}, {0, 150}, {100, 150}, {-100, 50}, {0, 50}, {100, 50}, {-100, -50}, {0, -50}, {100, -50},
          {-100, -150}, {0, -150}}},
    };
    // A mask that offers no language offers them all.
    Case none = cases[3];
    none.mask = L"00000000000";
    // Flags follow language order in a centred grid with steps of 100. Two flags form one column
    // at y 50 and -50. Five form two columns at x -50 and 50 over rows 100, 0 and -100, with the
    // fifth on the left. Eleven form three columns over four rows from 150 down to -150.
    for (const Case& c : {cases[0], cases[1], cases[2], cases[3], none}) {
        engine.languageMask = c.mask;
        ContextLanguageSelect s;
        ASSERT_EQ(s.flags.size(), c.languages.size()) << wideToUtf8(c.mask);
        for (size_t i = 0; i < s.flags.size(); ++i) {
            const Vector3 at(static_cast<float>(c.places[i].first), static_cast<float>(c.places[i].second), 0.0f);
            EXPECT_EQ(s.flags[i]->languageIndex, c.languages[i]) << wideToUtf8(c.mask) << " " << i;
            EXPECT_EQ(s.flags[i]->position, at) << wideToUtf8(c.mask) << " " << i;
            EXPECT_EQ(s.flags[i]->highlight->position, at);
            EXPECT_EQ(s.flags[i]->local2world(Vector3()), at) << "placed, not only positioned";
            EXPECT_EQ(s.flags[i]->highlight->local2world(Vector3()), at);
        }
    }
}

TEST_F(LanguageSelectTest, FlagsAreFoundByIsoCode)
{
    ContextLanguageSelect s;
    ASSERT_EQ(s.flags.size(), 11u);
    struct Case {
        int language, flag;
    } cases[] = {{0, 0}, {5, 5}, {8, 9}, {PORTUGUESE, 10}, {10, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.flags[static_cast<size_t>(c.language)]->pSkin, sheet->skins[2 * static_cast<size_t>(c.flag)]);
        EXPECT_EQ(s.flags[static_cast<size_t>(c.language)]->highlight->pSkin,
                  sheet->skins[2 * static_cast<size_t>(c.flag) + 1]);
    }
    const int drawn = engine.numRenderablesDrawn;
    s.flags[0]->render();
    EXPECT_EQ(engine.numRenderablesDrawn - drawn, 2) << "the flag and its highlight over it";
    // flagOf matches whole ISO codes only, so "ko" finds flag 12 while "pt-BR" gives -1.
    EXPECT_EQ(ContextLanguageSelect::flagOf(L"ko"), 12);
    EXPECT_EQ(ContextLanguageSelect::flagOf(L"pt-BR"), -1);
}

TEST_F(LanguageSelectTest, ALanguageWithoutAFlagIsFatal)
{
    // Row 3 gets ISO code "xx", which flagOf does not know, so building the screen is fatal;
    // pLanguage goes back right after, so nothing later reads the edited table.
    AmendedLanguage odd([](auto& table) { table[3][Language::LANGUAGEISOCODE] = L"xx"; });
    engine.pLanguage = &odd;
    const std::wstring report = expectFatal([] { ContextLanguageSelect s; });
    engine.pLanguage = language.get();
    EXPECT_NE(report.find(L"Could not find flag for ISO code 'xx'"), std::wstring::npos) << wideToUtf8(report);
    EXPECT_NE(report.find(L"ContextLanguageSelect::ContextLanguageSelect()"), std::wstring::npos)
        << wideToUtf8(report);

    // Masked out, the language needs no flag.
    engine.languageMask = L"11101111111";
    engine.pLanguage = &odd;
    {
        ContextLanguageSelect s;
        EXPECT_EQ(s.flags.size(), 10u);
    }
    engine.pLanguage = language.get();
}

TEST_F(LanguageSelectTest, OnlyAFlagClosesTheScreenAndStoresItsLanguage)
{
    // A plain context under the screen shows where the stack returns once the flags close.
    auto* below = new Context();
    manager->pushContext(below);
    ContextLanguageSelect* s = open();
    EXPECT_EQ(s->bHideFrameRate, 1);
    EXPECT_EQ(s->backgroundColor, 0xFF001030u);
    // The pointer starts at world (320, -192), and a highlight alpha of 128 on every flag shows
    // none is under it.
    EXPECT_TRUE(nearPoint(pointerInWorld(), Vector3(320.0f, -192.0f, 0.0f))) << pointerInWorld();
    step();
    for (LanguageFlag* f : s->flags)
        EXPECT_EQ(f->highlight->color >> 24, 128u) << "no flag under the pointer";

    tapKey(KEY_ESCAPE);
    step();
    EXPECT_EQ(manager->getTop(), s) << "Escape does nothing";

    LanguageFlag* russian = s->flags[RUSSIAN];
    movePointerTo(russian->position.x, russian->position.y);
    step();
    // Under the pointer, the flag's highlight alpha rises to 255.
    EXPECT_EQ(russian->highlight->color >> 24, 255u);
    EXPECT_EQ(engine.defaultLanguage, -2) << "hovering chooses nothing";
    // A full press and release stores the language and pops the screen, leaving the context below
    // on top.
    pressMouse(russian->position.x, russian->position.y);
    step();
    releaseMouse();
    step();
    EXPECT_EQ(engine.defaultLanguage, RUSSIAN);
    EXPECT_EQ(manager->getTop(), below);
}

TEST_F(LanguageSelectTest, AFlagIsANavigationPointWhileItIsNavigable)
{
    ContextLanguageSelect* s = open();
    LanguageFlag* f = s->flags[4];
    Vector3 out;
    // Index 0 is the flag's one navigation point and maps back to its position; index 1 already
    // gives the end marker, and so does index 0 once navigable is 0.
    f->getNavigationPoint(out, 0);
    EXPECT_TRUE(nearPoint(ContextMenu::pointerToWorld(*s, out), f->position));
    f->getNavigationPoint(out, 1);
    EXPECT_EQ(out, MenuNavigable::endMarker());
    f->navigable = 0;
    f->getNavigationPoint(out, 0);
    EXPECT_EQ(out, MenuNavigable::endMarker());
}

struct LanguageStartTest : AppStartFixture {
    void TearDown() override
    {
        // The application goes before the language is put back.
        global = nullptr;
        app.reset();
        engine.defaultLanguage = -2;
        // The language and reading direction are reset as well, so later tests start in language
        // 0, left to right.
        language->setCurrentLanguage(0);
        ContextMenu::setReadingDirection(0);
        AppStartFixture::TearDown();
    }
};

TEST_F(LanguageStartTest, AStoredAskShowsTheFlagsAndTheLoaderGoesOnInTheChosenLanguage)
{
    // -1 makes the loader bring up the flag screen during start-up; up to 2000 frames are allowed
    // for it to reach the top.
    engine.defaultLanguage = -1;
    app->initPreLoader();
    auto* loader = dynamic_cast<Loader*>(app->contextManager->getTop());
    ASSERT_NE(loader, nullptr);
    ContextLanguageSelect* flags = nullptr;
    for (int i = 0; i < 2000 && !flags; ++i) {
        run(*app);
        flags = dynamic_cast<ContextLanguageSelect*>(app->contextManager->getTop());
    }
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(app->fontMedium, nullptr) << "the flags come before the fonts";
    // The loader's step count must not move while the flags wait for a choice.
    const int stepBefore = loader->step;
    for (int i = 0; i < 5; ++i)
        run(*app);
    EXPECT_EQ(loader->step, stepBefore) << "the loader waits";

    LanguageFlag* russian = flags->flags[RUSSIAN];
    // A one-frame press and release, then frames until the loader reaches TOTAL_STEPS, loading
    // fonts for the chosen language.
    pressMouse(russian->position.x, russian->position.y);
    run(*app);
    releaseMouse();
    for (int i = 0; i < 2000 && loader->step < Loader::TOTAL_STEPS; ++i)
        run(*app);
    ASSERT_EQ(loader->step, Loader::TOTAL_STEPS);
    EXPECT_EQ(engine.defaultLanguage, RUSSIAN);
    EXPECT_EQ(language->getCurrentLanguage(), RUSSIAN);
    EXPECT_NE(app->fontMedium, nullptr);
    EXPECT_EQ(countLogged(L"Loader::fontRes(): The code-page archive"), 0) << "its own code page's glyphs";
}

} // namespace
