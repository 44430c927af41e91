/*
 * Implements the networked corona glow. State, the fade and sizeFactor travel by replication, and
 * the size travels by a remote call. The corona drawable is created lazily on whichever machine
 * first ticks it on a client, draws it or sets its size. local_setSize enters state 1, and each
 * later state change starts the next fade and moves on to the next state, until a server removes
 * the object in state 3.
 */
#include "game/objects/glow/KeyCarrierGlow.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyFloat.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/Quad.h"
#include "game/objects/glow/CoronaGlow.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(KeyCarrierGlow, GameObject, 0x819f3222u)

namespace {

constexpr double PULSE_SPEED = 4.0;
constexpr uint32_t CORONA_COLOR = 0xFFFFFFA0;

class GlowSetSizeCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    GlowSetSizeCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(size);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyFloat(L"", 0, &size));
    }
    const RuntimeClass* getTargetClass() const override { return &KeyCarrierGlow::classRecord; }
    // Rejects non-finite sizes before they reach local_setSize.
    bool isAcceptable() const override { return RPC::isAcceptable() && std::isfinite(size); }
    void execute() override { static_cast<KeyCarrierGlow*>(target)->local_setSize(size); }

    float size = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(GlowSetSizeCall, RPC, 0xb0adc18au)

// Registered with the others; nothing sends it.
class GlowStateChangeCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    GlowStateChangeCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &KeyCarrierGlow::classRecord; }
    void execute() override { static_cast<KeyCarrierGlow*>(target)->local_onStateChange(); }
};
OVX_DEFINE_CLASS_RAW_ID(GlowStateChangeCall, RPC, 0x80885149u)

} // namespace

KeyCarrierGlow::KeyCarrierGlow() = default;

void KeyCarrierGlow::ensureCorona()
{
    if (bCoronaLookedUp)
        return;
    // The flag is set before the checks, so a role without resources, or a failed lookup, is never
    // retried.
    bCoronaLookedUp = true;
    if (!ovx || !ovx->pResourceManager)
        return; // a role without resources draws nothing
    // Missing, the size would come out 0 and travel so to every joiner: a
    // resource error like any other missing name.
    auto* sprite = dynamic_cast<Quad*>(ovx->pResourceManager->find(true, L"godcorona2:0"));
    OVX_CHECK(sprite, L"Resource 'godcorona2:0' is not a sprite.");
    checkSkinHasWidth(sprite);
    corona = std::make_unique<CoronaGlow>(sprite, PULSE_SPEED, 0.0f);
    corona->color = CORONA_COLOR;
    coronaWidth = sprite->skinWidth;
}

KeyCarrierGlow::~KeyCarrierGlow() = default;

void KeyCarrierGlow::tick(double time, double dt)
{
    GameObject::tick(time, dt);
    if (ClientOnlyBlock block; !block.bSkip) {
        ensureCorona();
        fade.tick(time, dt);
        if (corona) {
            // The drawn width is fade.value × sizeFactor × the sprite's width, which at full fade
            // equals the size that was set.
            corona->setScaleUniform(fade.value * sizeFactor);
            corona->tick(time, dt);
        }
    }
}

void KeyCarrierGlow::render()
{
    ensureCorona();
    if (!corona)
        return;
    corona->position = position;
    corona->update();
    corona->render();
}

void KeyCarrierGlow::netReplicate(Packet& packet)
{
    GameObject::netReplicate(packet);
    // Locals carry each value both ways. When writing they hold the current state; when reading
    // they are checked before anything is stored, so a rejected packet leaves the object
    // unchanged.
    int s = state;
    packet.doInt(s);
    float t = static_cast<float>(timeInState);
    packet.doFloat(t);
    float rate = fade.rate, from = fade.from, to = fade.to, progress = fade.t;
    packet.doFloat(rate);
    packet.doFloat(from);
    packet.doFloat(to);
    packet.doFloat(progress);
    float factor = sizeFactor;
    packet.doFloat(factor);
    if (packet.bWriting || packet.bError)
        return;
    // States 0 to 3 are accepted; the times and the factor must be finite.
    if (s < 0 || s > STATE_GONE || !std::isfinite(t) || !std::isfinite(factor) ||
        !fade.acceptReplicated(rate, from, to, progress)) {
        packet.fail();
        return;
    }
    state = s;
    timeInState = t;
    sizeFactor = factor;
}

void KeyCarrierGlow::local_onStateChange()
{
    switch (state) {
    case STATE_SHOWN:
        (void)fade.setValue(0.0f);
        (void)fade.setTarget(1.0f);
        setState(STATE_SHRINKING, SHOWN_SECONDS);
        break;
    case STATE_SHRINKING:
        (void)fade.setValue(1.0f);
        (void)fade.setTarget(0.0f);
        setState(STATE_GONE, SHRINKING_SECONDS);
        break;
    case STATE_GONE:
        // Only a server marks the glow dead; clients wait for it to be removed.
        if (ServerOnlyBlock block; !block.bSkip)
            bDead = true;
        break;
    default:
        break;
    }
}

void KeyCarrierGlow::setSize(float size)
{
    GlowSetSizeCall m;
    // Quantized before sending, so the sender's own call gets the same value as every receiver.
    m.size = Packet::quantizeFloat(size);
    m.call(this);
}

void KeyCarrierGlow::local_setSize(float size)
{
    ensureCorona();
    // For a size of 64 and a sprite 128 wide, sizeFactor is 0.5. Without a corona the factor is 0,
    // so nothing is drawn.
    sizeFactor = coronaWidth > 0.0f ? size / coronaWidth : 0.0f;
    // Delay 0: the state change that starts the fade-in follows at once.
    setState(STATE_SHOWN, 0.0);
}
