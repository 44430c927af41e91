/*
 * Draws two flares that share one sprite, with the second flare held as a member rather than a
 * child. Each tick it adds streak children towards a count that grows quadratically with time. The
 * look table is indexed by type; an out-of-range type keeps the default colours and leaves
 * `stream` null, so no streaks are spawned.
 */
#include "game/objects/glow/EnergyPull.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/Skin.h"
#include "game/objects/glow/EnergyPullParticle.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct PullLook {
    const wchar_t* stream;
    uint32_t mainColor;
    uint32_t secondColor;
};
constexpr PullLook LOOKS[] = {
    {L"energyPull:0", 0xFF00C0FF, 0xFF0080FF},
    {L"energyPull:1", 0xFFFF0000, 0xFFFF4000},
    {L"energyPull:2", 0xFF000000, 0xFF000000},
};

constexpr float TWO_PI = 6.2831855f;

} // namespace

EnergyPull::EnergyPull(const Vector3& at, int type, double newCountRate, double newGrowRate, float newSize)
    : size(newSize), growRate(newGrowRate), countRate(newCountRate)
{
    Skin* flare = findEffectSkin(L"flareBig:0");
    setQuad(flare);
    position = at;
    secondFlare.setQuad(flare);
    secondFlare.position = at;
    // Rejects negative types and types past the table, so LOOKS is never indexed out of range.
    if (type >= 0 && type < static_cast<int>(std::size(LOOKS))) {
        stream = findEffectSkin(LOOKS[type].stream);
        checkSkinHasWidth(stream);
        color = LOOKS[type].mainColor;
        secondFlare.color = LOOKS[type].secondColor;
    }
    update();
    secondFlare.update();
}

void EnergyPull::tick(double time, double dt)
{
    // Spawning comes before the base tick, so a new streak is ticked in the same frame it appears;
    // at most one is added per tick, however far behind the count is.
    if (stream && countChildren() < streakTarget())
        spawnParticle();
    Renderable::tick(time, dt);
    const float g = static_cast<float>(std::min(growRate * timeInState, 1.0));
    rotation.z = static_cast<float>(time);
    secondFlare.rotation.z = static_cast<float>(-time);
    setScaleUniform(size * g);
    secondFlare.setScaleUniform(size * g);
    update();
    secondFlare.update();
}

int EnergyPull::streakTarget() const
{
    const double root = countRate * timeInState + 1.0;
    // With countRate 2: at t = 1 the root is 3, giving 9 streaks; at t = 3 it is 7, giving 49; at
    // t = 3.1 it is 7.2, giving 51.84, which clamps to 50.
    const double wanted = std::trunc(root * root);
    return static_cast<int>(std::clamp(wanted, 0.0, static_cast<double>(MAX_STREAKS)));
}

void EnergyPull::render()
{
    // The second flare is drawn first so the children and then the main flare lie over it.
    secondFlare.render();
    OvxBase::render();
    Renderable::render();
}

void EnergyPull::spawnParticle()
{
    if (!stream)
        return;
    const float angle = TWO_PI * static_cast<float>(effectRandomFraction());
    // The spawn distance is uniform between 75 and 150 units, scaled by the flare size.
    const float distance = (75.0f + 75.0f * static_cast<float>(effectRandomFraction())) * size;
    addChild(new EnergyPullParticle(stream, position, angle, distance));
}
