#include "game/waves/droids/WaveDroidRows.h"

#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/droids/DroidA.h"
#include "game/enemies/droids/DroidB.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/droids/DroidPlanetSpeech.h"

DEFINE_WAVE_CLASS(WaveDroidRows)
DEFINE_WAVE_MESSAGE(WaveDroidRows, Start, 0x375dc021u)
DEFINE_WAVE_MESSAGE(WaveDroidRows, CreateWave, 0x9d575cdau)

namespace {

constexpr int ROWS = 4;
constexpr int PLACES = 8;
constexpr float ANCHOR_START = 1.15f;  // half heights above the centre
constexpr float LOOP_RATE = 0.125f;    // laps a second: 8 s a lap
constexpr float LOOP_REACH = 100.0f;   // units either side of the crossing
constexpr float LOOP_BLEND_RATE = 0.125f; // per second: 8 s into the loop
constexpr float TOP_ROW = 220.0f;      // units above the anchor
constexpr float ROW_SPAN = 200.0f;     // from the top row to the bottom one
constexpr int LINEAR_STYLE = 1;
constexpr float ROW_RATE = 0.1f;       // passes a second
constexpr float ROW_ENDS = 1.5f;       // half widths either side
constexpr float ROW_TANGENT = 100.0f;

} // namespace

WaveDroidRows::WaveDroidRows()
{
    applyIndexedSettings(*this);
}

void WaveDroidRows::start()
{
    Wave::start();
    WaveScript s;
    s.speech(DroidPlanetSpeech::galaxyText(getClass()->id, 0));
}

void WaveDroidRows::local_createWave()
{
    WaveScript s;
    const float w = s.halfWidth(), h = s.halfHeight();

    // The block's centre: it glides down from above the top edge into a
    // figure-eight crossing itself at the centre (both knots leave downward).
    auto* anchor = s.spawnEnemy<AnchorEnemy>();
    s.setRotationMode(*anchor, rotation::TILT_SIXTEENTH);
    s.setLoop(*anchor, loop::afterFirst(1));
    s.placeAt(*anchor, 0.0f, ANCHOR_START * h, 0.0f);
    auto* loop = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(LOOP_RATE, true); });
    loop->addKnot({LOOP_REACH, 0.0f, 0.0f}, {0.0f, -LOOP_REACH, 0.0f});
    loop->addKnot({-LOOP_REACH, 0.0f, 0.0f}, {0.0f, -LOOP_REACH, 0.0f});
    loop->closePath();
    loop->setBlendIn(blend::QUADRATIC_OUT, LOOP_BLEND_RATE);
    s.queue(*anchor, *loop);

    for (int r = 0; r < ROWS; ++r) {
        const float y = TOP_ROW - static_cast<float>(r) / static_cast<float>(ROWS - 1) * ROW_SPAN;
        const float d = r % 2 == 0 ? 1.0f : -1.0f;
        auto* row = s.spawnInto<PathObject>(s.pathLayer(),
                                            [](PathObject& p) { p.setMotion(LINEAR_STYLE, ROW_RATE, 0.0f); });
        row->setLoop(true);
        row->addKnot({-ROW_ENDS * d * w, y, 0.0f}, {ROW_TANGENT * d, 0.0f, 0.0f});
        row->addKnot({ROW_ENDS * d * w, y, 0.0f}, {ROW_TANGENT * d, 0.0f, 0.0f});
        for (int j = 0; j < PLACES; ++j) {
            Enemy* droid = nullptr;
            if (r == 0 && j % 2 == 0)
                droid = s.spawnEnemy<DroidB>();
            else
                droid = s.spawnEnemy<DroidA>();
            s.setRotationMode(*droid, rotation::LEVEL);
            const float offset = static_cast<float>(j) / static_cast<float>(PLACES);
            auto* ride = s.make<MoverOnPath>([&](MoverOnPath& m) { m.setup(row, offset); });
            ride->setTarget(anchor);
            s.queue(*droid, *ride);
        }
    }
}
