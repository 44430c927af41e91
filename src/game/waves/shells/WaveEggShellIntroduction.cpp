#include "game/waves/shells/WaveEggShellIntroduction.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <cmath>

DEFINE_WAVE_CLASS(WaveEggShellIntroduction)
DEFINE_WAVE_MESSAGE(WaveEggShellIntroduction, Start, 0x080136d1u)
DEFINE_WAVE_MESSAGE(WaveEggShellIntroduction, CreateWave, 0x975ed18au)

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int KNOTS = 10;
constexpr int PLACES = 12;
constexpr float PATH_RATE = 0.05f;    // laps a second: 20 s a lap
constexpr double STRETCH = 1.4;       // the ovals' width over their height
constexpr double TANGENT_DIVISOR = 3.0; // the tangent's length: the knot's radius over this
constexpr float SHELL_SCALE = 0.6f;
constexpr int NO_COIN = 0;
constexpr float ENTRY_RING = 1.5f;    // half extents: where the ring members start
constexpr float ENTRY_BLEND_RATE = 0.2f; // per second: 5 s onto the path
constexpr double ENTRY_SECONDS = 5.0;
constexpr float ROAM_SPEED = 100.0f;  // units a second
constexpr float ROAM_TANGENT = 200.0f;
constexpr int LOOK_AT_SHIP = 2;

// A ten-lobed closed oval: knots alternate between the outer radius and the
// inner one (half heights), running anticlockwise; the path turns by itself.
PathObject* oval(WaveScript& s, float rate, double outer, double inner)
{
    auto* path = s.spawnInto<PathObject>(s.pathLayer(), [&](PathObject& p) { p.setMotion(0, rate, 0.0f); });
    const double h = s.halfHeight();
    for (int k = 0; k < KNOTS; ++k) {
        const double a = 2.0 * PI * k / KNOTS;
        const auto r = static_cast<float>((k % 2 == 0 ? outer : inner) * h);
        const double t = r / TANGENT_DIVISOR;
        path->addKnot({static_cast<float>(STRETCH * r * std::cos(a)), static_cast<float>(r * std::sin(a)), 0.0f},
                      {static_cast<float>(STRETCH * t * std::cos(a + PI / 2)),
                       static_cast<float>(t * std::sin(a + PI / 2)), 0.0f});
    }
    path->closePath();
    return path;
}

// A shell holding a sealed chick that roams the field once it hatches.
Enemy* shellWithChick(WaveScript& s)
{
    auto* shell = s.make<EggShellVariant>([](EggShellVariant& e) { e.construct(SHELL_SCALE, NO_COIN); });
    auto* chick = s.make<Chick>([](Chick& c) { c.init(); });
    shell->setContent(chick);
    s.setRotationMode(*chick, rotation::TILT_HALF);
    s.setLoop(*chick, loop::afterFirst(1));
    auto* roam = s.make<MoverRandomBezier>([](MoverRandomBezier& m) {
        m.setup(ROAM_SPEED, false, -0.8f, 0.8f, 0.8f, -0.5f, ROAM_TANGENT);
    });
    s.queue(*chick, *roam);
    return shell;
}

Enemy* chicken(WaveScript& s, int frame)
{
    auto* c = s.make<Chicken>([](Chicken& e) { e.init(); });
    s.setRotationMode(*c, rotation::TILT_HALF);
    c->setSkin(0, frame);
    c->setLookMode(LOOK_AT_SHIP);
    return c;
}

} // namespace

WaveEggShellIntroduction::WaveEggShellIntroduction()
{
    applyIndexedSettings(*this);
}

void WaveEggShellIntroduction::start()
{
    runIndexedStart(*this);
}

void WaveEggShellIntroduction::local_createWave()
{
    WaveScript s;
    const float w = s.halfWidth(), h = s.halfHeight();
    PathObject* inner = oval(s, PATH_RATE, 0.9, 0.9 * 0.7);
    PathObject* outer = oval(s, -PATH_RATE, 1.1, 1.1 * 0.8);

    // Ring 1 puts a chicken at offset 0, ring 2 a shell; the other ring's
    // chickens take the frames counted back from the end of their sheet.
    for (int ring = 0; ring < 2; ++ring) {
        PathObject* path = ring == 0 ? inner : outer;
        for (int i = 0; i < PLACES; ++i) {
            const float p = static_cast<float>(i) / PLACES;
            const double t = 2.0 * PI * (p + 0.125);
            const bool bChicken = (i % 2 == 0) == (ring == 0);
            Enemy* member = bChicken ? chicken(s, ring == 0 ? i : -2 - i) : shellWithChick(s);
            s.enemyLayer()->netAddChild(member);
            s.placeAt(*member, static_cast<float>(ENTRY_RING * w * std::cos(t)),
                      static_cast<float>(ENTRY_RING * h * std::sin(t)), static_cast<float>(PI / 2));
            auto* ride = s.make<MoverOnPath>([&](MoverOnPath& m) { m.setup(path, p); });
            ride->setBlendIn(blend::SINE_IN_OUT, ENTRY_BLEND_RATE);
            ride->setDuration(ENTRY_SECONDS);
            s.queue(*member, *ride);
        }
    }
}
