// Texts in play: the typewriter's steps, alignment and right-to-left
// fallback, speech bubbles' times and sizes, and the bonus banner's slide.
#include "EffectsFixture.h"
#include "engine/core/ChildIterator.h"
#include "engine/present/FadingText.h"
#include "engine/present/NinePatchFrame.h"
#include "engine/present/TextLine.h"
#include "game/objects/effects/BonusPopup.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/objects/effects/TypewriterGlyph.h"
#include "game/objects/effects/TypewriterText.h"

#include <string>
#include <vector>

namespace {

constexpr double STEP = 1.0 / 60.0;

// Collects a parent's children, cast without a check to T, so the caller must name the type the
// children really have.
template <class T>
std::vector<T*> childrenOf(OvxBase& parent)
{
    std::vector<T*> out;
    for (ChildIterator it(&parent); !it.done; it.step())
        out.push_back(static_cast<T*>(it.current));
    return out;
}

class TextsInPlayTest : public EffectsFixture {
protected:
    void SetUp() override
    {
        EffectsFixture::SetUp();
        // Every test uses the fixture's small font.
        font = &smallFont();
    }
    FontQuad* font = nullptr;
};

} // namespace

TEST_F(TextsInPlayTest, ATypewriterStartsItsGlyphsWithinASecondCountingCodesAndBreaks)
{
    struct Case {
        const char* what;
        std::wstring text;
        size_t glyphs;
        uint32_t firstColour;
    };
    // Colour codes and the '|' break make no glyphs, so the second case has 4 glyphs. Delays are
    // still spread by the full text length, codes included.
    const Case cases[] = {
        {"40 plain characters", std::wstring(40, L'A'), 40, 0xFFFFFFFF},
        {"a coloured run and a break", L"\x1E{FF0000}AB\x1E{000001}C|D", 4, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypewriterText block(font, {0, 0, 0}, true, 0);
        block.setText(c.text, 3.0);
        auto glyphs = childrenOf<TypewriterGlyph>(block);
        ASSERT_EQ(glyphs.size(), c.glyphs);
        // Glyph i starts at i/size seconds. With 40 characters the last starts at 39/40 = 0.975,
        // within the first second.
        const double step = 1.0 / static_cast<double>(c.text.size());
        for (size_t i = 0; i < glyphs.size(); ++i)
            EXPECT_DOUBLE_EQ(glyphs[i]->delay, static_cast<double>(i) * step);
        // The alpha byte is masked in, so only the RGB of the first glyph's run colour is
        // compared.
        EXPECT_EQ(glyphs[0]->color | 0xFF000000u, c.firstColour);
        EXPECT_EQ(glyphs[0]->pSkin, font->findGlyph(L'A').pBaseQuad);
    }
    TypewriterText block(font, {0, 0, 0}, true, 0);
    block.setText(std::wstring(40, L'A'), 3.0);
    EXPECT_DOUBLE_EQ(childrenOf<TypewriterGlyph>(block).back()->delay, 0.975);
}

TEST_F(TextsInPlayTest, CaptionAlignmentCentresEachLineAndPutsTheBlockBelowTheAnchor)
{
    const Vector3 anchor{100, 50, 0};
    TypewriterText block(font, anchor, true, 0x24);
    block.setText(L"AB|CDEF", 2.0);
    // A separate TextLine built with the block's wrap width and 12.5 line spacing gives the
    // reference line widths and block height.
    const TextLine layout(*font, L"AB|CDEF", block.wrapWidth, 12.5f);
    auto lines = childrenOf<TextLine>(const_cast<TextLine&>(layout));
    ASSERT_EQ(lines.size(), 2u);
    auto glyphs = childrenOf<TypewriterGlyph>(block);
    ASSERT_EQ(glyphs.size(), 6u);
    EXPECT_FLOAT_EQ(layout.height, 22.5f);
    // The block sits below the anchor: the first line's y is 50 + 22.5, and its x is the anchor
    // minus half the line width truncated to an int.
    EXPECT_FLOAT_EQ(glyphs[0]->basePosition.y, 50 + 22.5f);
    EXPECT_FLOAT_EQ(glyphs[0]->basePosition.x, 100 - static_cast<float>(static_cast<int>(lines[0]->width / 2)));
    // The second line is one 12.5 step lower and is centred on its own width.
    EXPECT_FLOAT_EQ(glyphs[2]->basePosition.y, 50 + 22.5f - 12.5f);
    EXPECT_FLOAT_EQ(glyphs[2]->basePosition.x, 100 - static_cast<float>(static_cast<int>(lines[1]->width / 2)));
    EXPECT_GT(glyphs[1]->basePosition.x, glyphs[0]->basePosition.x);
}

TEST_F(TextsInPlayTest, AGlyphFliesInWaitsFliesOutAndTheBlockEndsWhenEmpty)
{
    TypewriterText block(font, {0, 0, 0}, true, 0);
    // Two glyphs over 1 s put the second glyph's delay at 0.5.
    block.setText(L"AB", 1.0);
    auto glyphs = childrenOf<TypewriterGlyph>(block);
    TypewriterGlyph* second = glyphs[1];
    EXPECT_DOUBLE_EQ(second->delay, 0.5);
    double time = 0;
    // The 1e-9 tolerance stops accumulated float error from adding an extra tick at the limit.
    auto run = [&](double until) {
        while (time + 1e-9 < until) {
            time += STEP;
            block.tick(time, STEP);
        }
    };
    run(0.25);
    // At 0.25 the second glyph is still transparent and scaled to 8 in x.
    EXPECT_EQ(second->color >> 24, 0u) << "invisible before its delay";
    EXPECT_FLOAT_EQ(second->scale.x, 8.0f);
    run(0.8);
    EXPECT_EQ(second->color >> 24, 255u);
    EXPECT_FLOAT_EQ(second->position.x, second->basePosition.x);
    // By 1.45 it is leaving, stretched and moving left of its base.
    run(1.45);
    EXPECT_GT(second->scale.x, 1.0f) << "stretching as it leaves";
    EXPECT_LT(second->position.x, second->basePosition.x);
    // By 1.6 every glyph has finished, and the block ends once it has no glyphs left.
    run(1.6);
    EXPECT_TRUE(block.bDead);
}

TEST_F(TextsInPlayTest, RightToLeftOrUnanimatedTextsFadeAsWholeRuns)
{
    struct Case {
        const char* what;
        int language;
        bool bAnimate;
    };
    // Language 6 is the right-to-left case. In both cases the text becomes one FadingText per
    // colour run: green, then white after the code.
    const Case cases[] = {{"right to left", 6, true}, {"not animated", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setLanguage(c.language);
        TypewriterText block(font, {0, 0, 0}, c.bAnimate, 0);
        block.setText(L"\x1E{00FF00}AB\x1E{000001}CD", 4.0);
        auto texts = childrenOf<FadingText>(block);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0]->getClass(), &FadingText::classRecord);
        EXPECT_EQ(texts[0]->color, 0xFF00FF00u);
        EXPECT_EQ(texts[1]->color, 0xFFFFFFFFu);
        // Each run lives for the setText duration of 4 s and fades in and out over 1 s.
        EXPECT_DOUBLE_EQ(texts[0]->life, 4.0);
        EXPECT_DOUBLE_EQ(texts[0]->fadeIn, 1.0);
        EXPECT_DOUBLE_EQ(texts[0]->fadeOut, 1.0);
        EXPECT_EQ(texts[0]->textFlags, 3);
        EXPECT_EQ(texts[0]->bShadow, 0);
        // The second run is placed to the right of the first.
        EXPECT_GT(texts[1]->position.x, texts[0]->position.x);
    }
}

TEST_F(TextsInPlayTest, BubblesLastByTheirTextAndAreAtLeastFortyUnitsSquare)
{
    struct Case {
        std::wstring text;
        double duration;
        double life;
    };
    // The default life grows with text length: 2.5 s for "Hi" and 6 s for 60 characters. An
    // explicit duration of 1.5 replaces it.
    const Case cases[] = {{L"Hi", 0.0, 2.5}, {std::wstring(60, L'x'), 0.0, 6.0}, {L"Hi", 1.5, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        SpeechBubble bubble(0, false);
        bubble.setText(c.text, 0.0f, c.duration);
        EXPECT_DOUBLE_EQ(bubble.timeLeft, c.life);
        EXPECT_GE(bubble.pSkin->skinWidth, 40.0f);
        EXPECT_GE(bubble.pSkin->skinHeight, 40.0f);
        int ticks = 0;
        // The loop is capped at 1000 ticks. The bubble must die within 1.5 steps of its expected
        // life.
        while (!bubble.bDead && ticks < 1000)
            bubble.tick(++ticks * STEP, STEP);
        EXPECT_NEAR(ticks * STEP, c.life, 1.5 * STEP);
    }
    SpeechBubble bubble(0, false);
    bubble.setText(L"Hi", 0.0f, 0.0);
    EXPECT_FLOAT_EQ(bubble.pSkin->skinWidth, 40.0f) << "a short text keeps the least size";
    std::wstring words;
    for (int i = 0; i < 20; ++i)
        words += L"word ";
    bubble.setText(words, 0.0f, 0.0);
    // Twenty words wrap at a third of an 800-wide screen and grow the height past the 40 minimum.
    EXPECT_LE(bubble.pSkin->skinWidth, 800.0f / 3.0f) << "wrapped at a third of the screen";
    EXPECT_GT(bubble.pSkin->skinHeight, 40.0f);
    const float w = bubble.pSkin->skinWidth;
    // An empty text keeps the previous size but ends the bubble on its next tick.
    bubble.setText(L"", 0.0f, 0.0);
    EXPECT_FLOAT_EQ(bubble.pSkin->skinWidth, w) << "an empty text keeps the old size";
    bubble.tick(STEP, STEP);
    EXPECT_TRUE(bubble.bDead);
}

TEST_F(TextsInPlayTest, BubblesPickTheirFrameAndDrawShadowFrameAndText)
{
    struct Case {
        int mirror;
        bool bSecond;
        int frame;
        uint32_t textColour;
    };
    // Mirror 0/1 picks frames 0/1 for the first speaker. The second speaker uses frames 2/3 with
    // mirror 5 giving 3, and a different text colour.
    const Case cases[] = {{0, false, 0, 0xFFFFBC00}, {1, false, 1, 0xFFFFBC00}, {0, true, 2, 0xFFFF8000},
                          {5, true, 3, 0xFFFF8000}};
    for (const Case& c : cases) {
        SpeechBubble bubble(c.mirror, c.bSecond);
        EXPECT_EQ(static_cast<NinePatchFrame*>(bubble.pSkin)->pSource,
                  sheetNamed(L"gui-game-speechBubble")->skins[static_cast<size_t>(c.frame)]);
        EXPECT_EQ(bubble.textColour, c.textColour);
    }
    SpeechBubble bubble(1, false);
    // With a negative x scale, the draws are still expected in the order shadow, frame, text.
    bubble.scale = {-1, 1, 1};
    bubble.setText(L"Hi", 0.0f, 0.0);
    device.calls.clear();
    bubble.render();
    const auto d = draws();
    ASSERT_GE(d.size(), 3u) << "shadow, frame, then the text";
    // The shadow is drawn first with factor 0x40000000, and the text last in the bubble's text
    // colour.
    EXPECT_EQ(d[0]->state.textureFactor, 0x40000000u);
    EXPECT_EQ(d.back()->state.textureFactor, 0xFFFFBC00u);
}

TEST_F(TextsInPlayTest, APopupSlidesInFromItsSideAndMirrorsOnTheRight)
{
    struct Case {
        int side;
        float scaleX;
    };
    // Side -1 slides in from the left unmirrored. Side 1 comes from the right with x scale -1.
    for (const Case& c : {Case{-1, 1.0f}, Case{1, -1.0f}}) {
        BonusPopup popup(0xFF123456, c.side, L"Bonus", L"+500");
        popup.basePosition = {100, 20, 0};
        EXPECT_EQ(popup.pSkin, sheetNamed(L"hud")->skins[3]);
        popup.tick(0.0, 0.0);
        // The offset from the base is 200·side at t = 0 and 50·side at t = 0.25, and it reaches 0
        // by 0.6.
        EXPECT_FLOAT_EQ(popup.position.x, 100 + 200.0f * static_cast<float>(c.side));
        EXPECT_FLOAT_EQ(popup.scale.x, c.scaleX);
        popup.tick(0.25, 0.25);
        EXPECT_FLOAT_EQ(popup.position.x, 100 + 200.0f * 0.25f * static_cast<float>(c.side));
        popup.tick(0.6, 0.35);
        EXPECT_FLOAT_EQ(popup.position.x, 100.0f);
        device.calls.clear();
        popup.render();
        EXPECT_GE(draws().size(), 3u) << "the banner and both texts";
        // The second draw uses texture factor 0x80FFFFFF.
        EXPECT_EQ(draws()[1]->state.textureFactor, 0x80FFFFFFu);
    }
}
