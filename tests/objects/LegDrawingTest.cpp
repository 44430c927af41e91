// The debug view of the legs and path objects on the recording device: drawn
// only with the display bit 0x100.
#include "game/objects/PathObject.h"
#include "game/objects/movers/LegDebugDrawing.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/objects/movers/MoverToPoint.h"
#include "present/GraphicsFixture.h"

// Four drawable objects are built locally and rendered once with the debug level unset, where no
// draw may happen. Then DEBUG_PATHS is set and each object is rendered on its own, with its draw
// calls checked: count, primitive, vertex count, end colours and end positions.
TEST_F(GraphicsFixture, LegsAndPathObjectsDrawOnlyInThePathDebugView)
{
    start();
    MoverBezier curve;
    // Two knots give the curve one segment. With the bit set it draws a 32-vertex line strip, grey
    // at its first vertex and white at its last, which lies at x = 200, the second knot.
    curve.local_addKnot({0, 0, 0}, {50, 50, 0});
    curve.local_addKnot({200, 0, 0}, {50, -50, 0});
    MoverToPoint line;
    line.local_setup(1.0f, true, {100, 50, 0});
    // Started from (-100, -50) towards (100, 50), the leg draws just two vertices: the first grey,
    // the second at y = 50, its target.
    line.local_start({-100, -50, 0}, 0, nullptr);
    PathObject track;
    track.local_addKnot({0, 0, 0}, {30, 0, 0});
    track.local_addKnot({100, 0, 0}, {30, 0, 0});
    // Motion style 1, which the assertion below calls the linear style. For it the test expects
    // the 128-vertex strip plus a second, 4-vertex draw, the mark.
    track.local_setMotion(1, 0, 0);
    track.netPostReplicate();
    MoverOnPath rider;
    // The rider is set on the track at 0.5 and is expected to draw one 32-vertex call of its own.
    rider.local_setup(&track, 0.5f);

    // Cleared so that only the calls of the renders that follow are counted.
    device.calls.clear();
    curve.render();
    line.render();
    track.render();
    rider.render();
    EXPECT_TRUE(device.callsOf(Call::DRAW).empty()) << "not without the bit";

    // From here every render should draw. The calls are cleared before each object, so each check
    // sees only that object's draws.
    engine.debugLevel = DEBUG_PATHS;
    curve.render();
    auto draws = device.callsOf(Call::DRAW);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->primitive, platform::PrimitiveType::LINE_STRIP);
    ASSERT_EQ(draws[0]->vertices.size(), 32u);
    EXPECT_EQ(draws[0]->vertices.front().colour, 0xff808080u);
    EXPECT_EQ(draws[0]->vertices.back().colour, 0xffffffffu);
    EXPECT_FLOAT_EQ(draws[0]->vertices.back().x, 200.0f);

    device.calls.clear();
    line.render();
    draws = device.callsOf(Call::DRAW);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0]->vertices.size(), 2u);
    EXPECT_EQ(draws[0]->vertices[0].colour, 0xff808080u);
    EXPECT_FLOAT_EQ(draws[0]->vertices[1].y, 50.0f);

    device.calls.clear();
    track.render();
    draws = device.callsOf(Call::DRAW);
    ASSERT_EQ(draws.size(), 2u) << "linear style: the strip and the mark";
    EXPECT_EQ(draws[0]->vertices.size(), 128u);
    EXPECT_EQ(draws[1]->vertices.size(), 4u);
    EXPECT_EQ(draws[1]->vertices[0].colour, 0xc0ffffffu);

    device.calls.clear();
    rider.render();
    draws = device.callsOf(Call::DRAW);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->vertices.size(), 32u);
    engine.debugLevel = 0;
}
