/*
 * Runs a boss's electricity arc through its life. launch sends a call whose execute runs
 * local_launch on each machine; that starts the beam, stores the rate and edge fraction, and
 * starts the sound. Each later tick advances progress by rate times dt and asks envelope for the
 * intensity. The server hurts the first ship the beam crosses only while the arc is at full
 * strength, and ends the arc once it is over. Clients fade the sound and scroll and thin the skin.
 * netPostReplicate builds the skin only when the class has a picture.
 */
#include "game/player/hostile/BulletElectricityArc.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/MachineRole.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ElectricityArcSkin.h"
#include "game/player/hostile/BeamEnvelope.h"
#include "game/player/hostile/HostileShot.h"

#include <algorithm>
#include <cmath>

// Never fired itself: a copy arrives without a sprite and stays inert.
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletElectricityArc, DamageSource, classIdOf(L"BulletElectricityArc"))

namespace {

// Anchor, x, y, heading, rate, edge fraction.
class BulletElectricityArcLaunchCall : public hostile::BeamLaunchCall<BulletElectricityArc, 3> {
    OVX_DECLARE_CLASS();

public:
    void execute() override
    {
        // values holds the heading, rate and edge fraction, in the order launch fills them.
        beam()->local_launch(anchor, Vector3(x, y, 0.0f), values[0], values[1], values[2]);
    }
};
OVX_DEFINE_CLASS_RAW_ID(BulletElectricityArcLaunchCall, RPC, classIdOf(L"BulletElectricityArcLaunchCall"))

constexpr int KNOTS_HIGH = 16;
constexpr int KNOTS_LOW = 8;
constexpr float AMPLITUDE = 256.0f; // the skin's amplitude factor times the length

} // namespace

BulletElectricityArc::BulletElectricityArc() = default;

ElectricityArcSkin* BulletElectricityArc::getArcSkin() const
{
    return static_cast<ElectricityArcSkin*>(getSkin());
}

float BulletElectricityArc::fadeSeconds() const
{
    return hostile::fadeTime(rate, edgeFraction);
}

void BulletElectricityArc::launch(OvxBase* anchor_, const Vector3& at, float heading_, double rate_,
                                  double edgeFraction_)
{
    BulletElectricityArcLaunchCall m;
    m.fill(anchor_, at, {heading_, static_cast<float>(rate_), static_cast<float>(edgeFraction_)});
    m.call(this);
}

void BulletElectricityArc::local_launch(OvxBase* anchor_, const Vector3& at, float heading_, double rate_,
                                        double edgeFraction_)
{
    startBeam(anchor_, at, heading_, arcScale);
    rate = rate_;
    // A fraction arriving from the call is held to [0, 1] before envelope or the sound use it.
    edgeFraction = hostile::clampFraction(edgeFraction_, L"arc edge fraction");
    hostile::playBeamSound(soundEmitter, sound, position, 1.0f, fadeSeconds());
}

void BulletElectricityArc::netPostReplicate()
{
    DamageSource::netPostReplicate();
    notePosted();
    if (!hasPicture(L"An electricity arc"))
        return;
    auto skin = std::make_unique<ElectricityArcSkin>(ElectricityArcSkin::JITTER_REGULAR,
                                                     effectHighDetail() ? KNOTS_HIGH : KNOTS_LOW);
    skin->setSource(classprop_pRefQuad);
    // For the A kind (length 2400, scale 3) the shape gets 800 and an amplitude of 256/2400 ≈
    // 0.107. A zero length gives 0 instead of dividing by zero.
    skin->setShape(length / arcScale, length != 0.0f ? AMPLITUDE / length : 0.0f, 0.0f);
    skin->taper = taper;
    skin->widthScale = width;
    skin->setOrigin(4);
    adoptSkin(std::move(skin));
}

bool BulletElectricityArc::envelope(float t, float& intensity) const
{
    const float p = static_cast<float>(edgeFraction);
    const float q = 1.0f - p;
    // With edge fraction 0.25: t = 0.1 ramps up to 0.4; t = 0.5 is full and harmful; t = 0.9 gives
    // (0.9−1)/(0.75−1) = 0.4. Above one half the two ramps overlap, so the arc is never harmful.
    if (p > t) {
        intensity = std::clamp(t / p, 0.0f, 1.0f);
        return false;
    }
    if (t > q) {
        intensity = std::clamp((t - 1.0f) / (q - 1.0f), 0.0f, 1.0f);
        return false;
    }
    intensity = 1.0f;
    return true;
}

void BulletElectricityArc::tick(double time, double dt)
{
    tickArc(time, dt);
}

void BulletElectricityArc::tickArc(double time, double dt)
{
    // In the launch frame progress does not move and nothing is hit; only the base tick runs.
    if (inLaunchFrame()) {
        DamageSource::tick(time, dt);
        return;
    }
    const float before = progress;
    // A rate of 0.5 takes progress from 0 to 1 in two seconds.
    progress = static_cast<float>(before + rate * dt);
    float intensity = 0.0f;
    const bool bHarmful = envelope(progress, intensity);
    if (onServer()) {
        if (bHarmful)
            hitFirstShip([this](CollisionShape& shape) {
                return shape.intersectsBeam(position, heading, length, 0.0f, true, nullptr, nullptr);
            });
        // An arc that is over returns here on the server, skipping the client-side sound and skin
        // steps.
        if (endIfOver(progress)) {
            DamageSource::tick(time, dt);
            return;
        }
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        // The hold ends where the fade-out begins, at 1 − edge fraction of progress.
        endSoundAfterHold(before, progress, static_cast<float>(1.0 - edgeFraction), fadeSeconds());
        if (ElectricityArcSkin* arcSkin = getArcSkin()) {
            // This is the fractional part of the scroll, negated. A scroll rate of 4 at time 1.3
            // gives fmod(5.2, 1) = 0.2, so offsetU is −0.2.
            arcSkin->offsetU = -static_cast<float>(std::fmod(scrollRate * time, 1.0));
            // The skin narrows with the envelope, so it is 0 wide at the very start and end.
            arcSkin->widthScale = width * intensity;
            arcSkin->tick(time, dt);
        }
    }
    DamageSource::tick(time, dt);
}

void BulletElectricityArc::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    float values[3] = {progress, static_cast<float>(rate), static_cast<float>(edgeFraction)};
    for (float& v : values)
        packet.doFloat(v);
    // A write, or a read that failed, leaves the fields untouched.
    if (packet.bWriting || packet.bError)
        return;
    progress = values[0];
    rate = values[1];
    edgeFraction = hostile::clampFraction(values[2], L"arc edge fraction");
}
