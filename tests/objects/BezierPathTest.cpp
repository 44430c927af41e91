// Bezier paths: lengths, heading tables, the three evaluation styles, loops
// and the copy a client builds.
#include "engine/core/Packet.h"
#include "game/objects/BezierPath.h"
#include "game/objects/BezierSegment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A tangent of zero at a knot. With zero tangents at both ends, a segment runs straight along its
// chord, and its length is the chord length.
const Vector3 ZERO{0, 0, 0};

// (0, 0) to (100, 0) with zero tangents.
void straight(BezierPath& path)
{
    path.addKnot({0, 0, 0}, ZERO);
    path.addKnot({100, 0, 0}, ZERO);
}

// Three knots give two segments. Once close() joins the last knot back to the first, there are
// three, as the loop test counts.
void curved(BezierPath& path)
{
    path.addKnot({-200, 0, 0}, {100, 150, 0});
    path.addKnot({0, 50, 0}, {80, -60, 0});
    path.addKnot({150, -100, 0}, {0, -120, 0});
}

// Writes the path and rewinds the packet, so a copy's netReplicate can read it back from the
// start.
void writeTo(BezierPath& path, Packet& p)
{
    path.netReplicate(p);
    p.rewindToRead();
}

} // namespace

TEST(BezierPathTest, AStraightSegmentIsEvaluatedByItsParameterNotItsArcLength)
{
    BezierPath path;
    straight(path);
    EXPECT_NEAR(path.length, 100.0f, 1e-4f);
    struct Case {
        float distance;
        Vector3 curve, linear;
    };
    // A curve point is found from t = distance / length, so distance 25 gives t = 0.25. With zero
    // tangents, x = 100(3t² − 2t³) = 15.625, while the linear style gives 25. Distances past
    // either end clamp to that end.
    const Case cases[] = {
        {0, {0, 0, 0}, {0, 0, 0}},
        {25, {15.625f, 0, 0}, {25, 0, 0}},
        {50, {50, 0, 0}, {50, 0, 0}},
        {150, {100, 0, 0}, {100, 0, 0}},
        {-10, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // Starts at -1, so the checks show that each call writes the heading, which is 0 along +x.
        float h = -1;
        Vector3 p = path.evaluate(c.distance, &h, false, false);
        EXPECT_NEAR(p.x, c.curve.x, 1e-3f);
        EXPECT_NEAR(p.y, c.curve.y, 1e-3f);
        EXPECT_FLOAT_EQ(h, 0.0f);
        p = path.evaluateLinear(c.distance, &h);
        EXPECT_NEAR(p.x, c.linear.x, 1e-3f);
        EXPECT_FLOAT_EQ(h, 0.0f);
    }
    // findSegment also clamps: a distance past the end reports t = 1.
    float t = -1;
    path.findSegment(150, &t);
    EXPECT_EQ(t, 1.0f);
}

TEST(BezierPathTest, ExtensionFlagsGoOnInAStraightLine)
{
    BezierPath path;
    straight(path);
    float h = -1;
    // The first flag carries a distance past the end on along the end heading, so 150 lands at x
    // 150. The second flag does the same before the start, and the first flag alone leaves -10
    // clamped to 0.
    Vector3 p = path.evaluate(150, &h, true, false);
    EXPECT_NEAR(p.x, 150.0f, 1e-3f);
    EXPECT_FLOAT_EQ(h, 0.0f);
    p = path.evaluate(-10, &h, false, true);
    EXPECT_NEAR(p.x, -10.0f, 1e-3f);
    p = path.evaluate(-10, &h, true, false);
    EXPECT_EQ(p.x, 0.0f);
}

TEST(BezierPathTest, ALoopWrapsDistancesAroundItsLength)
{
    BezierPath path;
    curved(path);
    path.close();
    ASSERT_TRUE(path.bLoop);
    EXPECT_EQ(path.countSegments(), 3);
    const float L = path.length;
    const Vector3 a = path.evaluate(10, nullptr, false, false);
    // L + 10 wraps to 10, so both points match within rounding.
    const Vector3 b = path.evaluate(L + 10, nullptr, false, false);
    EXPECT_NEAR(a.x, b.x, 1e-2f);
    EXPECT_NEAR(a.y, b.y, 1e-2f);
    const Vector3 start = path.evaluate(-10, nullptr, false, false);
    EXPECT_EQ(start, Vector3(-200, 0, 0)) << "the negative remainder is clamped to the start";
}

TEST(BezierPathTest, HeadingsComeFromTheTableTheShortWay)
{
    BezierSegment s({0, 0, 0}, ZERO, {100, 0, 0}, ZERO);
    ASSERT_EQ(s.headings.size(), 8u);
    // Puts the last two samples on either side of the 2π seam. Halfway between them, the short way
    // is 6.2 + (0.1 − 6.2 + 2π) / 2 ≈ 6.2916, and wrapping by 2π gives 0.0084.
    s.headings[6] = 6.2f;
    s.headings[7] = 0.1f;
    EXPECT_NEAR(s.getHeadingAt(6.5f / 7.0f), 0.0084f, 1e-4f) << "across the seam, not 3.15";
    // At t = 1 and past it, the last sample is returned as it stands.
    EXPECT_EQ(s.getHeadingAt(1.0f), 0.1f);
    EXPECT_EQ(s.getHeadingAt(2.0f), 0.1f);

    // A zero end tangent: the last heading is the chord from the sample at
    // 6/7 to the end.
    BezierSegment bent({0, 0, 0}, {0, 100, 0}, {100, 0, 0}, ZERO);
    const Vector3 p = bent.pointAt(6.0f / 7.0f);
    EXPECT_FLOAT_EQ(bent.headings[7], std::atan2(0 - p.y, 100 - p.x));
    BezierSegment tangent({0, 0, 0}, ZERO, {100, 0, 0}, {0, -5, 0});
    EXPECT_FLOAT_EQ(tangent.headings[7], std::atan2(-5.0f, 0.0f));
}

TEST(BezierPathTest, LinearAndMixedStylesRideTheChords)
{
    BezierPath path;
    curved(path);
    // The first segment runs from (-200, 0) to (0, 50), so its chord heading is atan2(50, 200).
    const BezierSegment* first = path.findSegment(0, nullptr);
    ASSERT_NE(first, nullptr);
    const float chordHeading = std::atan2(50.0f, 200.0f);
    for (float d : {5.0f, 40.0f, 120.0f}) {
        SCOPED_TRACE(d);
        float hl = 0, hm = 0, hc = 0;
        const Vector3 pl = path.evaluateLinear(d, &hl);
        const Vector3 pm = path.evaluateMixed(d, &hm);
        path.evaluate(d, &hc, false, false);
        EXPECT_FLOAT_EQ(hl, chordHeading) << "constant along the segment";
        EXPECT_EQ(pl, pm) << "the same point on the chord";
        EXPECT_FLOAT_EQ(hm, hc) << "the curve's heading";
        // evaluateStyle picks its evaluation from style. The style is set back to CURVE so that
        // each pass starts from it.
        path.style = BezierPath::MIXED;
        EXPECT_EQ(path.evaluateStyle(d, nullptr), pm);
        path.style = BezierPath::CURVE;
    }
}

TEST(BezierPathTest, ACopyRebuildsTheSegmentsAndSumsTheirLengths)
{
    BezierPath path;
    // Knots that 16-bit floats carry exactly: the copy's length is the sum
    // the sender has.
    path.addKnot({-200, 0, 7}, {100, 150, 0});
    path.addKnot({0, 50, 0}, {80, -60, 0});
    path.addKnot({150, -100, 0}, {0, -120, 0});
    // bLoop is set directly rather than through close(), so the sender keeps two segments and the
    // copy rebuilds two.
    path.bLoop = true;
    Packet p(Packet::NETWORK, 64);
    writeTo(path, p);
    BezierPath copy;
    copy.style = BezierPath::LINEAR;
    // A stale knot and a local style. The read replaces the knot, clears bHasFirstKnot and leaves
    // the style as it was.
    copy.addKnot({1, 1, 1}, ZERO);
    copy.netReplicate(p);
    EXPECT_TRUE(p.readCleanly());
    EXPECT_TRUE(copy.bLoop);
    EXPECT_EQ(copy.style, BezierPath::LINEAR) << "the style does not travel";
    EXPECT_FALSE(copy.bHasFirstKnot);
    ASSERT_EQ(copy.countSegments(), 2);
    const BezierSegment* s = copy.findSegment(0, nullptr);
    EXPECT_EQ(s->start, Vector3(-200, 0, 0));
    EXPECT_EQ(s->end, Vector3(0, 50, 0));
    BezierPath flat;
    flat.addKnot({-200, 0, 0}, {100, 150, 0});
    flat.addKnot({0, 50, 0}, {80, -60, 0});
    flat.addKnot({150, -100, 0}, {0, -120, 0});
    EXPECT_EQ(copy.length, flat.length);
}

TEST(BezierPathTest, ACopyRefusesANegativeCountAndStopsAtTheFirstReadError)
{
    {
        // Hand-built contents: a bit, a length and then a count. The count is refused, the packet
        // is flagged and the path stays empty.
        Packet p(Packet::NETWORK, 16);
        uint8_t bits = 0;
        p.doBit(bits, 0);
        float len = 10;
        p.doFloat(len);
        int count = -3;
        p.doInt(count);
        p.rewindToRead();
        BezierPath copy;
        copy.netReplicate(p);
        EXPECT_TRUE(p.bError);
        EXPECT_TRUE(copy.isEmpty());
    }
    {
        BezierPath path;
        curved(path);
        Packet full(Packet::NETWORK, 64);
        writeTo(path, full);
        Packet cut(Packet::NETWORK, 16);
        // Dropping the last three bytes cuts off the data of the last knot, so only the first
        // segment is rebuilt.
        cut.setContent(full.data(), full.contentLength() - 3);
        BezierPath copy;
        copy.netReplicate(cut);
        EXPECT_TRUE(cut.bError);
        EXPECT_EQ(copy.countSegments(), 1) << "the segments read before the error";
    }
    {
        Packet p(Packet::NETWORK, 16);
        uint8_t bits = 0;
        p.doBit(bits, 0);
        float len = 10;
        p.doFloat(len);
        // A count of a million is refused the same way as a negative one.
        int count = 1000000;
        p.doInt(count);
        p.rewindToRead();
        BezierPath copy;
        copy.netReplicate(p);
        EXPECT_TRUE(p.bError);
        EXPECT_TRUE(copy.isEmpty());
    }
}

TEST(BezierPathTest, EvaluatingAnEmptyPathOrAnUnknownStyleIsFatal)
{
    BezierPath path;
    // expectFatal returns the message of the failed check, and the test looks for the condition
    // text in it.
    EXPECT_NE(expectFatal([&] { path.evaluate(0, nullptr, false, false); }).find(L"!segments.isEmpty()"),
              std::wstring::npos);
    path.addKnot({0, 0, 0}, ZERO);
    EXPECT_NE(expectFatal([&] { path.evaluateLinear(0, nullptr); }).find(L"!segments.isEmpty()"), std::wstring::npos);
    path.addKnot({10, 0, 0}, ZERO);
    // 3 is not one of the styles, so evaluateStyle reaches its unreachable branch.
    path.style = 3;
    EXPECT_NE(expectFatal([&] { path.evaluateStyle(0, nullptr); }).find(L"Should not be here."), std::wstring::npos);
    // clear() empties the path and zeroes its length, but keeps the style.
    path.clear();
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(path.length, 0.0f);
    EXPECT_EQ(path.style, 3);
}
