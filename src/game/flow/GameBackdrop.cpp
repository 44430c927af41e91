/*
 * A background context that replicates star speed and direction and changes them through three
 * remote calls. Each call is sent by a public setter and run on every machine by its local_
 * counterpart. The local bodies store the value and then ease each existing star field toward it,
 * while tickContents turns the hyperspace fade into the hyperspace field's alpha. A joining client
 * reads speed and direction in netReplicate and snaps its fields to them in netPostReplicate, so
 * it starts without easing.
 */
#include "game/flow/GameBackdrop.h"

#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/Starfield.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(GameBackdrop, ContextBlender, 0xcbb998e0u)

namespace {

constexpr int MAX_STYLE = 3;

class BackdropCall : public RPC {
public:
    BackdropCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &GameBackdrop::classRecord; }
    GameBackdrop* backdrop() const { return static_cast<GameBackdrop*>(target); }
};

class SetStarSpeedCall : public BackdropCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        // The same method writes and reads, so the order of these calls is the wire order: the RPC
        // header first, then the payload.
        RPC::serialize(p);
        p.doFloat(speed);
        p.doBool(bHyperspace);
    }
    // A non-finite speed arriving from another machine is refused before execute runs.
    bool isAcceptable() const override { return BackdropCall::isAcceptable() && std::isfinite(speed); }
    void execute() override { backdrop()->local_setStarSpeed(speed, bHyperspace); }
    float speed = 0.0f;
    bool bHyperspace = false;
};
OVX_DEFINE_CLASS_RAW_ID(SetStarSpeedCall, RPC, classIdOf(L"GameBackdrop::setStarSpeed"))

class SetStarDirectionCall : public BackdropCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doRawFloat(angle);
    }
    bool isAcceptable() const override { return BackdropCall::isAcceptable() && std::isfinite(angle); }
    void execute() override { backdrop()->local_setStarDirection(angle); }
    float angle = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetStarDirectionCall, RPC, classIdOf(L"GameBackdrop::setStarDirection"))

class SetStarfieldStyleCall : public BackdropCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(style);
    }
    // Styles outside 0 to 3 are refused here, because local_setStarfieldStyle does not check the
    // range itself.
    bool isAcceptable() const override { return BackdropCall::isAcceptable() && style >= 0 && style <= MAX_STYLE; }
    void execute() override { backdrop()->local_setStarfieldStyle(style); }
    int style = 0;
};
OVX_DEFINE_CLASS_RAW_ID(SetStarfieldStyleCall, RPC, classIdOf(L"GameBackdrop::setStarfieldStyle"))

// The target angle the short way round from `current`.
float shortWayTo(float current, float angle)
{
    float to = InterpolatedValue::wrapAngle(angle);
    // After wrapping, the target moves by a full turn when it lies more than half a turn away.
    // With current 0.1 and a wrapped target of 6.0, the difference 5.9 exceeds PI, so the target
    // becomes about -0.28 and the field turns 0.38 back instead of 5.9 forward.
    if (to - current > InterpolatedValue::PI)
        to -= InterpolatedValue::TWO_PI;
    else if (to - current < -InterpolatedValue::PI)
        to += InterpolatedValue::TWO_PI;
    return to;
}

void easeTo(InterpolatedValue& value, float target)
{
    // The ease restarts from where the value is now, so a change during an ease never jumps.
    value.from = value.value;
    value.to = target;
    value.t = 0.0f;
}

} // namespace

GameBackdrop::GameBackdrop()
{
    // A machine without resources (a headless role) has no sky to show; it
    // keeps the numbers only.
    if (!ovx || !ovx->pResourceManager)
        return;
    starfield = new Starfield(false);
    addChild(starfield);
    NetRole* role = THEROLE;
    if (role && !role->isServer && effectHighDetail()) {
        hyperspaceStarfield = new Starfield(true);
        // Its alpha starts at zero, so the hyperspace field stays invisible until the fade rises.
        hyperspaceStarfield->color &= 0x00FFFFFFu;
        addChild(hyperspaceStarfield);
    }
}

void GameBackdrop::netReplicate(Packet& packet)
{
    ContextBlender::netReplicate(packet);
    // Read into locals so that a refused copy leaves the members untouched.
    float speed = starSpeed, direction = starDirection;
    packet.doFloat(speed);
    packet.doFloat(direction);
    // When writing, or after an earlier error, nothing is checked or stored.
    if (packet.bWriting || packet.bError)
        return;
    if (!std::isfinite(speed) || !std::isfinite(direction)) {
        packet.fail();
        return;
    }
    starSpeed = speed;
    starDirection = direction;
}

void GameBackdrop::netPostReplicate()
{
    ContextBlender::netPostReplicate();
    // No ease from the defaults: the sky is already moving.
    for (Starfield* field : {starfield, hyperspaceStarfield}) {
        if (!field)
            continue;
        field->speed.setValue(starSpeed);
        field->speed.from = field->speed.to = starSpeed;
        // The field gets the wrapped direction, while starDirection keeps the angle as replicated.
        field->direction.setValue(InterpolatedValue::wrapAngle(starDirection));
        field->direction.from = field->direction.to = field->direction.value;
    }
}

void GameBackdrop::tickContents(double time_, double dt_)
{
    ContextBlender::tickContents(time_, dt_);
    if (hyperspaceStarfield) {
        hyperspaceFade.tick(time_, dt_);
        // Clamped before scaling so the alpha stays in 0 to 255: a fade of 0.5 gives 127, the
        // fraction dropped.
        const float fade = std::clamp(hyperspaceFade.value, 0.0f, 1.0f);
        const auto alpha = static_cast<uint32_t>(fade * 255.0f);
        hyperspaceStarfield->color = (hyperspaceStarfield->color & 0x00FFFFFFu) | (alpha << 24);
    }
}

void GameBackdrop::setStarSpeed(float speed, bool bHyperspace)
{
    SetStarSpeedCall m;
    // The speed travels as a 16-bit float (doFloat), so it is quantized here before the call; the
    // direction travels as a raw float.
    m.speed = Packet::quantizeFloat(speed);
    m.bHyperspace = bHyperspace;
    m.call(this);
}

void GameBackdrop::setStarDirection(float angle)
{
    SetStarDirectionCall m;
    m.angle = angle;
    m.call(this);
}

void GameBackdrop::setStarfieldStyle(int style)
{
    SetStarfieldStyleCall m;
    m.style = style;
    m.call(this);
}

void GameBackdrop::local_setStarSpeed(float speed, bool bHyperspace)
{
    // starSpeed is the value netReplicate gives to joining clients.
    starSpeed = speed;
    for (Starfield* field : {starfield, hyperspaceStarfield})
        if (field)
            easeTo(field->speed, speed);
    // The fade eases to 1 for a jump and back to 0 afterwards; it is kept on every machine but
    // only shows where a hyperspace field exists.
    easeTo(hyperspaceFade, bHyperspace ? 1.0f : 0.0f);
}

void GameBackdrop::local_setStarDirection(float angle)
{
    // A non-finite angle is ignored, including when this is called directly rather than through
    // the remote call.
    if (!std::isfinite(angle))
        return;
    starDirection = angle;
    for (Starfield* field : {starfield, hyperspaceStarfield})
        if (field)
            easeTo(field->direction, shortWayTo(field->direction.value, angle));
}

void GameBackdrop::local_setStarfieldStyle(int style)
{
    // Only the main field takes a style; a headless role has no field, so nothing changes there.
    if (starfield)
        starfield->setStyle(style);
}
