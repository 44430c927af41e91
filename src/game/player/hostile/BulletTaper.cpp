/*
 * The life of a tapering beam. launch sends the anchor, the point and four numbers, and every
 * machine's local_launch starts the beam, the spread, rate, clamped ramp and sound.
 * netPostReplicate sizes the grid skin to the field's diagonal. Each later tick advances t by rate
 * and takes the spread from opening. The server then hits and ends the beam, while clients scroll
 * and reshape the skin and fade the sound.
 */
#include "game/player/hostile/BulletTaper.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/TaperGridSkin.h"
#include "game/player/hostile/BeamEnvelope.h"
#include "game/player/hostile/HostileShot.h"

#include <algorithm>
#include <cmath>

// Never fired itself: a copy arrives without a sprite and stays inert.
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletTaper, DamageSource, classIdOf(L"BulletTaper"))

namespace {

// Anchor, x, y, heading, spread, rate, ramp fraction.
class BulletTaperLaunchCall : public hostile::BeamLaunchCall<BulletTaper, 4> {
    OVX_DECLARE_CLASS();

public:
    void execute() override
    {
        beam()->local_launch(anchor, Vector3(x, y, 0.0f), values[0], values[1], values[2], values[3]);
    }
};
OVX_DEFINE_CLASS_RAW_ID(BulletTaperLaunchCall, RPC, classIdOf(L"BulletTaperLaunchCall"))

constexpr float SKIN_WIDTH = 8.0f;      // both ends until the first reshape
constexpr double TEXEL_WRAP = 256.0;    // texels

} // namespace

BulletTaper::BulletTaper() = default;

TaperGridSkin* BulletTaper::getGrid() const
{
    // Only TaperGridSkin is ever adopted here, so the cast holds. It is null until
    // netPostReplicate builds the skin, or when the kind has no picture.
    return static_cast<TaperGridSkin*>(getSkin());
}

float BulletTaper::fadeSeconds() const
{
    return hostile::fadeTime(rate, rampFraction);
}

void BulletTaper::launch(OvxBase* anchor_, const Vector3& at, float heading_, float spread, double rate_,
                         double rampFraction_)
{
    BulletTaperLaunchCall m;
    m.fill(anchor_, at, {heading_, spread, static_cast<float>(rate_), static_cast<float>(rampFraction_)});
    m.call(this);
}

void BulletTaper::local_launch(OvxBase* anchor_, const Vector3& at, float heading_, float spread, double rate_,
                               double rampFraction_)
{
    // lengthScale doubles as the uniform scale, which is why every length given to the skin below
    // is divided by it.
    startBeam(anchor_, at, heading_, lengthScale);
    maxSpread = spread;
    rate = rate_;
    rampFraction = hostile::clampFraction(rampFraction_, L"beam ramp fraction");
    hostile::playBeamSound(soundEmitter, sound, position, pitch, fadeSeconds());
}

void BulletTaper::netPostReplicate()
{
    DamageSource::netPostReplicate();
    notePosted();
    const GameControllerFace* gc = currentGameController();
    if (gc) {
        const PlayfieldRect r = gc->getPlayfieldBounds();
        // The beam spans the play field's diagonal, so an 800 by 600 field gives 1000.
        beamLength = std::sqrt((r.right - r.left) * (r.right - r.left) + (r.top - r.bottom) * (r.top - r.bottom));
    }
    if (!hasPicture(L"A tapering beam"))
        return;
    const bool bHigh = effectHighDetail();
    auto grid = std::make_unique<TaperGridSkin>(bHigh ? 32 : 8, bHigh ? 4 : 2);
    grid->setSource(classprop_pRefQuad);
    grid->bTexCoordsFromPosition = true;
    grid->setShape(beamLength / lengthScale, SKIN_WIDTH, SKIN_WIDTH);
    grid->setOrigin(4);
    adoptSkin(std::move(grid));
}

bool BulletTaper::opening(float now, float& spread) const
{
    const float f = static_cast<float>(rampFraction);
    if (now < f) {
        // Opening eases out. With f 0.2 and maxSpread 0.5, now 0.1 gives p 0.5 and spread 0.5 ×
        // 0.75 = 0.375.
        const float p = std::clamp(now / f, 0.0f, 1.0f);
        spread = maxSpread * (1.0f - (1.0f - p) * (1.0f - p));
        return false;
    }
    if (now > 1.0f - f) {
        // Closing mirrors it. now 0.9 with f 0.2 gives p 0.5 and spread 0.125. With f 0 the beam
        // is simply shut past t 1.
        const float p = f > 0.0f ? std::clamp((now - (1.0f - f)) / f, 0.0f, 1.0f) : 1.0f;
        spread = maxSpread * (1.0f - p) * (1.0f - p);
        return false;
    }
    spread = maxSpread;
    return true;
}

void BulletTaper::tick(double time, double dt)
{
    // A beam made or copied this frame only runs the base tick, so its life starts on the next
    // frame on every machine.
    if (inLaunchFrame()) {
        DamageSource::tick(time, dt);
        return;
    }
    const float before = t;
    t = static_cast<float>(t + rate * dt);
    float spread = 0.0f;
    const bool bOpen = opening(t, spread);
    if (onServer()) {
        if (bOpen)
            hitFirstShip([&](CollisionShape& shape) { return shape.isInCone(position, heading, spread, true); });
        if (endIfOver(t)) {
            DamageSource::tick(time, dt);
            return;
        }
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        if (TaperGridSkin* grid = getGrid()) {
            const double offset = grid->texCoordOffset.x + scrollSpeed * dt;
            // Wrapping at 256 texels keeps the float offset small as it grows by scrollSpeed every
            // frame.
            grid->texCoordOffset.x = static_cast<float>(std::fmod(offset, TEXEL_WRAP));
            grid->setShape(beamLength / lengthScale, startWidth / lengthScale,
                           (std::sin(spread) * beamLength + startWidth) / lengthScale);
        }
        // The sound starts its fade as t leaves the hold at 1 − rampFraction, so it fades along
        // with the closing.
        endSoundAfterHold(before, t, static_cast<float>(1.0 - rampFraction), fadeSeconds());
    }
    DamageSource::tick(time, dt);
}

void BulletTaper::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    float values[4] = {maxSpread, t, static_cast<float>(rate), static_cast<float>(rampFraction)};
    for (float& v : values)
        packet.doFloat(v);
    if (packet.bWriting || packet.bError)
        return;
    maxSpread = values[0];
    t = values[1];
    rate = values[2];
    rampFraction = hostile::clampFraction(values[3], L"beam ramp fraction");
}
