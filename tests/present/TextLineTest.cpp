// Text lines: colour runs, markup that is not markup, and wrapping in both
// reading orders.
#include "engine/core/ChildIterator.h"
#include "engine/present/TextLine.h"
#include "engine/present/TextLineSegment.h"
#include "present/FontFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GIVEN is the colour handed to the constructor and kept by text before any markup; RED is what
// the token {ff0000} becomes, with the alpha byte set.
constexpr uint32_t GIVEN = 0xFF123456;
constexpr uint32_t RED = 0xFFFF0000;
// The token {000001} yields this value rather than an opaque colour, and the lines of a wrapped
// block start with it, so it stands for the drawer's own colour.
constexpr uint32_t BASE = 1;

// One coloured run; the defaulted equality lets whole lists of runs be compared by EXPECT_EQ.
struct Piece {
    std::wstring text;
    uint32_t color;
    bool operator==(const Piece&) const = default;
};

// gtest finds this by argument lookup to print a failing Piece as quoted UTF-8 text followed by
// its colour in hex.
[[maybe_unused]] void PrintTo(const Piece& r, std::ostream* os)
{
    *os << "\"" << wideToUtf8(r.text) << "\" " << std::hex << r.color;
}

// A line's children are its segments in text order; a line made only of markup has none and gives
// an empty list.
std::vector<Piece> runsOf(TextLine& line)
{
    std::vector<Piece> pieces;
    for (ChildIterator it(&line); !it.done; it.step()) {
        auto* s = static_cast<TextLineSegment*>(it.current);
        pieces.push_back({s->text, s->color});
    }
    return pieces;
}

// A wrapped block holds one TextLine child per output line, top first, and each is flattened into
// its runs.
std::vector<std::vector<Piece>> linesOf(TextLine& block)
{
    std::vector<std::vector<Piece>> lines;
    for (ChildIterator it(&block); !it.done; it.step())
        lines.push_back(runsOf(*static_cast<TextLine*>(it.current)));
    return lines;
}

class TextLineTest : public FontFixture {
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        // "a" to "z" advance 5 (4 pixels and 1 of spacing); a space 4.
        font = &makeFont();
        // Glyphs are added from 'a' on, so the texts below use only lower-case letters, spaces,
        // bars and markup.
        font->addSourceTexture(&makeUniformPage(26, 4, 16), 'a');
    }
    FontQuad* font = nullptr;
};

} // namespace

TEST_F(TextLineTest, MarkupSplitsALineIntoColouredRuns)
{
    struct Case {
        const char* what;
        std::wstring text;
        std::vector<Piece> runs;
        uint32_t endColor;
    };
    // endColor is the colour in force after the last character, so a trailing marker changes it
    // without adding a run. Text made only of markup has no run at all, while empty text still
    // gets one empty run.
    const Case cases[] = {
        {"no markup", L"ab", {{L"ab", GIVEN}}, GIVEN},
        {"a red run", L"a\x1E{ff0000}b", {{L"a", GIVEN}, {L"b", RED}}, RED},
        {"upper-case digits", L"a\x1E{FF0000}b", {{L"a", GIVEN}, {L"b", RED}}, RED},
        {"back to the drawer's colour", L"\x1E{ff0000}a\x1E{000001}b", {{L"a", RED}, {L"b", BASE}}, BASE},
        {"a marker at the end adds nothing", L"ab\x1E{ff0000}", {{L"ab", GIVEN}}, RED},
        {"an empty text", L"", {{L"", GIVEN}}, GIVEN},
        {"only markup", L"\x1E{00ff00}", {}, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        TextLine line(*font, GIVEN, c.text);
        EXPECT_EQ(runsOf(line), c.runs) << c.what;
        EXPECT_EQ(line.endColor, c.endColor) << c.what;
    }
    TextLine two(*font, GIVEN, L"ab\x1E{ff0000}cde");
    // Five letters at 5 each make 25; the token adds no width.
    EXPECT_EQ(two.width, 25.0f);
}

TEST_F(TextLineTest, AMarkerWithoutAWellFormedTokenIsPlainTextAndLogged)
{
    // A token must be a brace pair around exactly six hexadecimal digits of either case. Otherwise
    // the marker and what follows stay in the run as plain text, and the colour stays GIVEN.
    const std::wstring cases[] = {
        L"a\x1E",            // the text ends
        L"a\x1E{ff00",       // too short
        L"a\x1E{ff00zz}bc",  // not hexadecimal
        L"a\x1E[ff0000]bc",  // no braces
        L"a\x1E{ff00000}c",  // seven digits
        L"\x1E\x1E\x1E",     // markers only
    };
    for (const std::wstring& text : cases) {
        TextLine line(*font, GIVEN, text);
        EXPECT_EQ(runsOf(line), (std::vector<Piece>{{text, GIVEN}})) << wideToUtf8(text);
        EXPECT_EQ(line.endColor, GIVEN);
    }
    // Only the short token's message is checked; it quotes the whole line.
    EXPECT_TRUE(logged(L"TextLine::TextLine(): Couldn't extract markup from line 'a\x1E{ff00'"));
    // A good token after a bad one still colours.
    TextLine mixed(*font, GIVEN, L"a\x1E{zz}b\x1E{ff0000}c");
    // The bad token stays as text in the first run, and the good one still starts a red run.
    EXPECT_EQ(runsOf(mixed), (std::vector<Piece>{{L"a\x1E{zz}b", GIVEN}, {L"c", RED}}));
}

TEST_F(TextLineTest, WrappingBreaksAtSpacesAndBars)
{
    struct Case {
        const char* what;
        std::wstring text;
        float maxWidth;
        bool bRightToLeft;
        std::vector<std::wstring> lines;
    };
    // "one two" measures 34, "one two three" 63.
    const Case cases[] = {
        {"two words fit, the third goes on", L"one two three", 40, false, {L"one two", L"three"}},
        {"everything fits", L"one two three", 100, false, {L"one two three"}},
        {"a bar always breaks", L"one|two", 1000, false, {L"one", L"two"}},
        {"a bar before the next space", L"one two|three four", 1000, false, {L"one two", L"three four"}},
        {"a word wider than the width stands alone", L"a abcdefghij b", 30, false, {L"a", L"abcdefghij", L"b"}},
        {"a single long word", L"abcdefghij", 10, false, {L"abcdefghij"}},
        {"right to left takes lines from the end", L"three two one", 40, true, {L"two one", L"three"}},
        {"right to left everything fits", L"three two one", 100, true, {L"three two one"}},
        {"right to left with a bar", L"two|one", 1000, true, {L"one", L"two"}},
        {"right to left long word", L"b abcdefghij a", 30, true, {L"a", L"abcdefghij", L"b"}},
    };
    // "one two" is 3 letters at 5, a space at 4 and 3 more: 34, within 40. Adding " three" (4 +
    // 25) reaches 63, so "three" starts a new line. A word wider than the width is never cut.
    // Right to left fills lines from the end of the text, so the last words come first and the
    // part after a bar leads.
    for (const Case& c : cases) {
        // A line spacing of -1 asks for the default.
        TextLine block(*font, c.text, c.maxWidth, -1.0f, c.bRightToLeft);
        std::vector<std::wstring> lines;
        for (const std::vector<Piece>& runs : linesOf(block))
            lines.push_back(runs.empty() ? L"" : runs[0].text);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST_F(TextLineTest, AColourRunGoesOnAcrossAWrap)
{
    // The space before the marker stays in the first run. The break between "three" and " four"
    // drops the space that opens the base-coloured run.
    TextLine block(*font, L"one \x1E{ff0000}two three\x1E{000001} four", 40, -1.0f, false);
    const std::vector<std::vector<Piece>> expected = {
        {{L"one ", BASE}, {L"two", RED}},
        {{L"three", RED}},
        {{L"four", BASE}},
    };
    EXPECT_EQ(linesOf(block), expected);
}

TEST_F(TextLineTest, BlockSizeFollowsTheLinesAndTheSpacing)
{
    // Height is the spacing times the gaps between lines plus 16 for the last line. Width is the
    // widest line.
    TextLine three(*font, L"a|bb|c", 1000, 20.0f, false);
    EXPECT_EQ(three.height, 56.0f); // 2 x 20 + 16
    EXPECT_EQ(three.width, 10.0f);  // "bb"
    TextLine defaultSpacing(*font, L"a|b", 1000, -1.0f, false);
    EXPECT_EQ(defaultSpacing.lineSpacing, 16.0f);
    EXPECT_EQ(defaultSpacing.height, 32.0f);
    // Empty text still makes one line holding one empty run in the drawer's colour.
    TextLine empty(*font, L"", 1000, -1.0f, false);
    EXPECT_EQ(linesOf(empty), (std::vector<std::vector<Piece>>{{{L"", BASE}}}));
    EXPECT_EQ(empty.height, 16.0f);
}

TEST_F(TextLineTest, TheReadingOrderComesFromTheCurrentLanguage)
{
    setLanguage(6); // Hebrew
    // With no reading order passed, the language decides it; the result matches the explicit
    // right-to-left case for "three two one".
    TextLine block(*font, L"three two one", 40, -1.0f);
    ASSERT_EQ(linesOf(block).size(), 2u);
    EXPECT_EQ(linesOf(block)[0][0].text, L"two one");
}
