// The debug drawing of a Bezier path on the recording device.
#include "game/objects/BezierPath.h"
#include "present/GraphicsFixture.h"

TEST_F(GraphicsFixture, BezierPathDrawsItsCurvesHandlesAndHeadingMarks)
{
    start();
    BezierPath path;
    path.addKnot({0, 0, 0}, {0, 50, 0});
    path.addKnot({100, 0, 0}, {0, -50, 0});
    path.addKnot({200, 0, 0}, {0, 50, 0});
    device.calls.clear();
    path.render();
    const auto draws = device.callsOf(Call::DRAW);
    // Per segment a strip of the curve and a list of handles and the mark;
    // then the path's own mark.
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws[0]->primitive, platform::PrimitiveType::LINE_STRIP);
    EXPECT_EQ(draws[0]->vertices.size(), 32u);
    EXPECT_EQ(draws[0]->vertices.front().colour, 0xffff0000u);
    EXPECT_EQ(draws[1]->primitive, platform::PrimitiveType::LINE_LIST);
    EXPECT_EQ(draws[1]->vertices.size(), 6u);
    EXPECT_FLOAT_EQ(draws[1]->vertices[1].y, 50.0f) << "the start handle's end";
    EXPECT_EQ(draws[4]->vertices.size(), 2u);
    EXPECT_EQ(draws[4]->vertices[1].colour, 0xff00ffffu);
}
