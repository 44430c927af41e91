// The title logo opening its glow, the credits scroller's items, layout,
// fading and end, and the credits roll.
#include "app/MenuFixture.h"
#include "engine/present/FadingText.h"
#include "engine/present/OvxGraphics.h"
#include "game/objects/title/CreditsScroller.h"
#include "game/objects/title/TitleLogo.h"

namespace {

constexpr int HEBREW = 6;

// Registers the three sheets the title logo draws from before any test builds one, and puts the
// language back to index 0 on teardown so a test that switched to Hebrew does not carry it into
// the next test.
class TitleFixture : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        addSheet(L"logo", 2, 256, 64);
        addSheet(L"godcorona1", 1, 64, 64);
        addSheet(L"godcorona2", 1, 64, 64);
    }
    void TearDown() override
    {
        language->setCurrentLanguage(0);
        MenuFixture::TearDown();
    }
    // Walks the scroller's content children in link order; a child that is not a FadingText comes
    // back as a null entry, which the tests would then dereference.
    static std::vector<FadingText*> items(CreditsScroller& s)
    {
        std::vector<FadingText*> out;
        for (BasicLink* l = s.content->firstChild; l; l = l->next)
            out.push_back(dynamic_cast<FadingText*>(static_cast<OvxBase*>(l)));
        return out;
    }
    // The detail flag decides how many items a credits line makes, so each scroller test sets it
    // before constructing the scroller.
    void setDetail(bool bHigh) { graphics->bHighDetail = bHigh; }
};

uint32_t alphaOf(uint32_t c)
{
    return c >> 24;
}

TEST_F(TitleFixture, TheLogosGlowOpensBetweenThreeAndFourSeconds)
{
    // The ramp stays at 0 until about 3 s and then rises linearly to 1 at 4 s: at 3.5 s it is
    // 0.75, so the alpha is 0.75 * 255 ≈ 191, and the first disc scales to 3 * 0.75 by 2 * 0.75.
    TitleLogo logo;
    struct Case {
        double at;     // seconds since construction
        float v;       // the ramp
        uint32_t alpha; // of the second logo and the discs
    } cases[] = {{0.0, 0.0f, 0}, {2.98, 0.0f, 0}, {3.5, 0.75f, 191}, {4.0, 1.0f, 255}, {9.0, 1.0f, 255}};
    double t = 0.0;
    for (const Case& c : cases) {
        // The logo receives the absolute time together with the step since the previous case, so
        // it sees uneven steps such as 2.98 s followed by 0.52 s.
        logo.tick(c.at, c.at - t);
        t = c.at;
        EXPECT_EQ(alphaOf(logo.logo0.color), 255u) << c.at;
        EXPECT_NEAR(logo.corona1.postScale.x, 3.0f * c.v, 1e-4f) << c.at;
        EXPECT_NEAR(logo.corona1.postScale.y, 2.0f * c.v, 1e-4f) << c.at;
        EXPECT_NEAR(logo.corona2.postScale.x, 2.4f * c.v, 1e-4f) << c.at;
        EXPECT_NEAR(alphaOf(logo.logo1.color), c.alpha, 1u) << c.at;
        EXPECT_NEAR(alphaOf(logo.corona1.color), c.alpha, 1u) << c.at;
        EXPECT_NEAR(alphaOf(logo.corona2.color), c.alpha, 1u) << c.at;
    }
    // Only the RGB bytes are compared here; the alpha checks are made per case above.
    EXPECT_EQ(logo.corona1.color & 0xFFFFFFu, 0xB84204u);
    EXPECT_EQ(logo.corona2.color & 0xFFFFFFu, 0x8F8900u);
}

TEST_F(TitleFixture, TheLogosMembersFollowItsTransformAndItsFade)
{
    TitleLogo logo;
    // With a 1 s fade-in, a tick at 0.5 s leaves the first logo about half opaque (127 of 255).
    // The members' centres must still land on the logo's y of 130 after the 0.75 scale.
    logo.life = 10.0;
    logo.fadeIn = 1.0;
    logo.position = Vector3(0.0f, 130.0f, 0.0f);
    logo.setScaleUniform(0.75f);
    for (Renderable* m : {static_cast<Renderable*>(&logo.logo0), static_cast<Renderable*>(&logo.corona2)}) {
        const Vector3 centre = m->local2world(Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_NEAR(centre.y, 130.0f, 1e-3f);
    }
    logo.tick(0.5, 0.5);
    EXPECT_NEAR(static_cast<double>(alphaOf(logo.logo0.color)), 127.0, 1.0) << "half faded in";
    logo.tick(4.0, 3.5);
    EXPECT_EQ(alphaOf(logo.logo1.color), 255u);
}

TEST_F(TitleFixture, ALineMakesOneItemAtLowDetailAndTwoAtHighAHeadingThree)
{
    for (bool bHigh : {false, true}) {
        setDetail(bHigh);
        CreditsScroller s;
        s.addLine(L"Music", L"Someone");
        // At high detail a line adds two items, and the heading adds three more. writeY starts at
        // -208 and moves down 1.15 * 16 = 18.4 for the line and 1.15 * 24 = 27.6 for the heading,
        // giving -254.
        EXPECT_EQ(items(s).size(), bHigh ? 2u : 1u);
        s.addGlowLine(L"Heading");
        EXPECT_EQ(items(s).size(), bHigh ? 5u : 4u);
        EXPECT_EQ(items(s).back()->bShadow, 0);
        EXPECT_EQ(items(s).back()->color, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(s.writeY, -208.0f - 1.15f * 16.0f - 1.15f * 24.0f);
    }
}

TEST_F(TitleFixture, LinesAreBlankCentredOrTwoColumnsThatSwapRightToLeft)
{
    setDetail(false);
    struct Case {
        int language;
        std::wstring left, right;
        std::wstring text;
        int flags;
        float x;
    } cases[] = {
        {0, L"", L"", L"", 5, 0.0f},
        {0, L"Title", L"", L"Title", 4, 0.0f},
        // The left text and three spaces: glyphs of 10 pixels, spaces of 4,
        // each but the last followed by 1.
        {0, L"Music", L"Ann", L"Music      Ann", 0x12, -67.0f},
        {HEBREW, L"Music", L"Ann", L"Ann      Music", 0x12, -45.0f},
    };
    for (const Case& c : cases) {
        language->setCurrentLanguage(c.language);
        // The column swap follows the text conventions' flag, so the flag is set together with the
        // language. It is reset after the loop so later tests stay left to right.
        engine.textConventions.bRightToLeft = c.language == HEBREW;
        CreditsScroller s;
        s.addLine(c.left, c.right);
        ASSERT_EQ(items(s).size(), 1u);
        FadingText* t = items(s)[0];
        EXPECT_EQ(t->text, c.text);
        EXPECT_EQ(t->textFlags, c.flags) << c.text;
        EXPECT_FLOAT_EQ(t->position.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(t->position.y, -208.0f);
    }
    engine.textConventions.bRightToLeft = false;
}

TEST_F(TitleFixture, ItemsFadeInAtTheBottomOutAtTheTopAndDieAbove)
{
    struct Case {
        float y;
        float fraction;
    } cases[] = {{-208.0f, 0.0f}, {-144.0f, 0.5f}, {-80.0f, 1.0f}, {0.0f, 1.0f},
                 {112.0f, 1.0f},  {176.0f, 0.5f},  {240.0f, 0.0f}, {300.0f, 0.0f}};
    // Edges at -240 and 240: the fraction is 0 at -208 and rises linearly to 1 at -80, so -144,
    // halfway between them, gives 0.5. At the top it falls from 1 at 112 to 0 at 240.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CreditsScroller::fadeFraction(c.y, -240.0f, 240.0f), c.fraction) << c.y;

    setDetail(false);
    auto* s = new CreditsScroller(); // the screen tree owns it
    s->addLine(L"Line", L"");
    FadingText* item = items(*s)[0];
    manager->pushContext(s);
    step();
    EXPECT_TRUE(item->bHidden) << "at the bottom edge it starts invisible";
    // 20 units a second from -208 to 64 above the top (304): 25.6 s.
    int frames = 0;
    // The 2000-frame cap ends the test after 100 simulated seconds if items never die. The
    // expected 25.6 s at 0.05 s a frame is 512 frames, hence the check for more than 500.
    while (frames < 2000 && s->content->firstChild) {
        step(0.05);
        ++frames;
    }
    EXPECT_EQ(s->content->firstChild, nullptr) << "gone 64 units above the top";
    EXPECT_GT(frames, 500);
    EXPECT_EQ(manager->getTop(), s) << "an empty scroller keeps running";
}

TEST_F(TitleFixture, TheRollSkipsEmptyLocalisationSlots)
{
    setDetail(false);
    CreditsScroller s;
    buildCreditsText(s);
    // English fills some slots; count the lines that name the role.
    int roles = 0;
    for (FadingText* t : items(s))
        roles += t->text.find(L"Localization") != std::wstring::npos ? 1 : 0;
    // The role heading appears only when the first slot holds a real name; an empty string or "--"
    // counts as unfilled.
    const std::wstring first = language->getString(831);
    EXPECT_EQ(roles, first.empty() || first == L"--" ? 0 : 1);
    size_t filled = 0;
    // The twenty slots starting at 831 are each checked with the same empty-or-"--" rule.
    for (int i = 0; i < 20; ++i) {
        const std::wstring n = language->getString(831 + i);
        filled += n.empty() || n == L"--" ? 0 : 1;
    }
    // The heading's three, ten fixed lines, the slots, and 132 QA lines.
    EXPECT_EQ(items(s).size(), 3u + 10u + filled + 132u);
}

} // namespace
