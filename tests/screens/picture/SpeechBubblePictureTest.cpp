// Speech bubbles drawn by the OpenGL device under SDL's offscreen driver with
// the generated data set and the application's small font: both speakers'
// text colours measured against the bubble as drawn, wherever its text can
// stand. The bubbles also go to the build folder (speech-bubbles.png) for
// review. Skipped where no OpenGL context can be made.
#include "screens/picture/DrawnAppFixture.h"

#include "engine/present/Context.h"
#include "engine/present/NinePatchFrame.h"
#include "game/objects/effects/SpeechBubble.h"
#include "support/BuildPaths.h"
#include "support/ColourNear.h"
#include "support/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t FIRST_SPEAKER_TEXT = 0xFFFFBC00;
constexpr uint32_t SECOND_SPEAKER_TEXT = 0xFFFF8000;
constexpr uint32_t TEXT_COLOURS[] = {FIRST_SPEAKER_TEXT, SECOND_SPEAKER_TEXT};
constexpr double LEAST_CONTRAST = 3.0;

struct SpeechBubblePictureTest : DrawnAppFixture {
    // The pixels a rectangle of `bubble`'s own units covers (x from x0 to x1,
    // y from y0 to y1, y up; the skin's centre is 0), as the bubble is placed
    // and scaled: the context's camera shows the logical screen one unit a
    // pixel with its centre in the middle.
    static PixelRect pixelsOf(SpeechBubble& bubble, float x0, float y0, float x1, float y1)
    {
        const Vector3 a = bubble.local2world({x0, y0, 0}), b = bubble.local2world({x1, y1, 0});
        PixelRect r;
        r.left = static_cast<int>(std::lround(std::min(a.x, b.x) + WIDTH / 2));
        r.right = static_cast<int>(std::lround(std::max(a.x, b.x) + WIDTH / 2));
        r.top = static_cast<int>(std::lround(HEIGHT / 2 - std::max(a.y, b.y)));
        r.bottom = static_cast<int>(std::lround(HEIGHT / 2 - std::min(a.y, b.y)));
        return r;
    }
    // The frame's middle cell, between its insets, as drawn.
    static PixelRect innerAreaOf(SpeechBubble& bubble)
    {
        auto* frame = static_cast<NinePatchFrame*>(bubble.pSkin);
        const float hw = frame->skinWidth / 2, hh = frame->skinHeight / 2;
        return pixelsOf(bubble, static_cast<float>(frame->insetLeft) - hw, static_cast<float>(frame->insetBottom) - hh,
                        hw - static_cast<float>(frame->insetRight), hh - static_cast<float>(frame->insetTop));
    }
    static PixelRect outlineOf(SpeechBubble& bubble)
    {
        const float hw = bubble.pSkin->skinWidth / 2, hh = bubble.pSkin->skinHeight / 2;
        return pixelsOf(bubble, -hw, -hh, hw, hh);
    }
};

// What one bubble showed: the least contrast of each text colour over the
// pixels where text can stand, and where that was.
struct Reading {
    double least[2] = {100.0, 100.0};
    int atX[2] = {0, 0}, atY[2] = {0, 0};
    size_t pixels = 0;
};

// Both speakers' bubbles (frames 0 and 2), their labels' (1 and 3), each
// opening to the right and, under the mirrored scale that the scenes give
// a bubble on the speaker's left, to the left; each over black space and
// over a white backdrop (where the body lets the backdrop through), with
// the scene's line that wraps to two rows, a word that keeps the bubble at
// its least size, a forced break, and a line of several rows that stretches
// the frame's middle past the picture's own. Everywhere text can stand - the
// nine-patch's middle cell, and the box its text was drawn into - each text
// colour reads against the bubble at 3:1 at least, pixel by pixel. The text
// stays inside the frame.
TEST_F(SpeechBubblePictureTest, BothTextColoursReadOnEveryFrameWhereverItsTextStands)
{
    if (!gl)
        GTEST_SKIP() << failure;
    load();
    const std::wstring texts[] = {
        L"Now the turkeys are towing it to the nearest portal.", L"Hi!", L"Roger.|WAIT! What was that?",
        L"A long line, long enough to wrap over several rows in a bubble that is a third of the screen wide, "
        L"stretches the frame's middle row."};
    Reading perFrame[4];
    for (int frame = 0; frame < 4; ++frame)
        for (const float side : {1.0f, -1.0f})
            for (const uint32_t backdrop : {0xFF000000u, 0xFFFFFFFFu})
                for (const std::wstring& text : texts) {
                    SCOPED_TRACE(testing::Message() << "frame " << frame << (side < 0 ? ", mirrored" : "")
                                                    << ", backdrop 0x" << std::hex << backdrop << std::dec
                                                    << ", \"" << wideToUtf8(text) << "\"");
                    Context holder;
                    holder.backgroundColor = backdrop;
                    auto* bubble = new SpeechBubble(frame % 2, frame >= 2);
                    holder.addChild(bubble);
                    ASSERT_EQ(bubble->frame, frame);
                    bubble->position = Vector3(side > 0 ? -200.0f : 200.0f, -60.0f, 0.0f);
                    bubble->scale = Vector3(side, 1.0f, 1.0f);
                    bubble->setText(text, 0.0f, 5.0);

                    FontQuad* const font = bubble->font;
                    ASSERT_NE(font, nullptr);
                    bubble->font = nullptr; // the frame alone
                    const std::vector<uint32_t> plain = draw(holder);
                    bubble->font = font;
                    const std::vector<uint32_t> written = draw(holder);

                    const PixelRect outline = outlineOf(*bubble), inner = innerAreaOf(*bubble);
                    const PixelRect textBox = changedBetween(plain, written);
                    ASSERT_FALSE(textBox.empty()) << "the text was drawn";
                    EXPECT_TRUE(outline.contains(textBox.left, textBox.top) &&
                                outline.contains(textBox.right - 1, textBox.bottom - 1))
                        << "text (" << textBox.left << "," << textBox.top << ")-(" << textBox.right << ","
                        << textBox.bottom << ") inside the frame (" << outline.left << "," << outline.top << ")-("
                        << outline.right << "," << outline.bottom << ")";

                    Reading here;
                    for (int y = 0; y < HEIGHT; ++y)
                        for (int x = 0; x < WIDTH; ++x) {
                            if (!inner.contains(x, y) && !textBox.contains(x, y))
                                continue;
                            ++here.pixels;
                            const uint32_t under = plain[static_cast<size_t>(y * WIDTH + x)] & 0xFFFFFFu;
                            for (int c = 0; c < 2; ++c) {
                                const double ratio = contrastRatio(TEXT_COLOURS[c] & 0xFFFFFFu, under);
                                if (ratio < here.least[c]) {
                                    here.least[c] = ratio;
                                    // In the frame's own pixels from its top left, unmirrored.
                                    here.atX[c] = side > 0 ? x - outline.left : outline.right - 1 - x;
                                    here.atY[c] = y - outline.top;
                                }
                            }
                        }
                    Reading& r = perFrame[frame];
                    r.pixels += here.pixels;
                    for (int c = 0; c < 2; ++c) {
                        EXPECT_GE(here.least[c], LEAST_CONTRAST)
                            << "colour 0x" << std::hex << TEXT_COLOURS[c] << std::dec << " at (" << here.atX[c] << ","
                            << here.atY[c] << ") of the frame";
                        if (here.least[c] < r.least[c]) {
                            r.least[c] = here.least[c];
                            r.atX[c] = here.atX[c];
                            r.atY[c] = here.atY[c];
                        }
                    }
                }
    for (int frame = 0; frame < 4; ++frame) {
        const Reading& r = perFrame[frame];
        std::printf("frame %d (%zu pixels measured): 0x%08X at least %.2f:1 (at %d,%d), 0x%08X at least %.2f:1 (at "
                    "%d,%d)\n",
                    frame, r.pixels, TEXT_COLOURS[0], r.least[0], r.atX[0], r.atY[0], TEXT_COLOURS[1], r.least[1],
                    r.atX[1], r.atY[1]);
    }
}

// The four frames, each opening to the right and to the left with the
// scene's line in its speaker's colour, over the menus' deep blue, to the
// build folder for a person to look at.
TEST_F(SpeechBubblePictureTest, TheFourFramesToTheBuildFolder)
{
    if (!gl)
        GTEST_SKIP() << failure;
    load();
    Context holder;
    holder.backgroundColor = 0xFF101838;
    for (int frame = 0; frame < 4; ++frame)
        for (const float side : {1.0f, -1.0f}) {
            auto* bubble = new SpeechBubble(frame % 2, frame >= 2);
            holder.addChild(bubble);
            bubble->position = Vector3(side > 0 ? -390.0f : 390.0f, 150.0f - 110.0f * static_cast<float>(frame), 0.0f);
            bubble->scale = Vector3(side, 1.0f, 1.0f);
            bubble->setText(L"Now the turkeys are towing it to the nearest portal.", 0.0f, 5.0);
        }
    const std::vector<uint32_t> pixels = draw(holder);
    const std::string png = pngOf(pixels, WIDTH, HEIGHT);
    ASSERT_FALSE(png.empty());
    const std::string path = buildDir() + "/speech-bubbles.png";
    writeFileBytes(path, png);
    EXPECT_EQ(readFileBytes(path).size(), png.size());
}

} // namespace
