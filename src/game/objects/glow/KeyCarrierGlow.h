#pragma once
// The corona a key carrier wears: it grows in, stays 15 s, shrinks out over
// 1 s and is gone (states 1 shown, 2 shrinking, 3 gone). It lives in the
// controller's glow layer; its enemy copies its position into it every
// frame and destroys it with itself.
#include "engine/present/InterpolatedValue.h"
#include "game/objects/GameObject.h"

#include <memory>

class CoronaGlow;

class KeyCarrierGlow : public GameObject {
    OVX_DECLARE_CLASS();

public:
    static constexpr int STATE_SHOWN = 1;
    static constexpr int STATE_SHRINKING = 2;
    static constexpr int STATE_GONE = 3;
    static constexpr double SHOWN_SECONDS = 15.0;
    static constexpr double SHRINKING_SECONDS = 1.0;

    // The corona is built from "godcorona2:0" when first needed (its size,
    // its tick or its drawing) where there are resources; a spawn alone
    // looks nothing up. A missing sprite or one without width is a resource
    // error naming it.
    KeyCarrierGlow();
    ~KeyCarrierGlow() override;

    // The state and children; on a client the fade, the corona's scale and
    // its pulse.
    void tick(double time, double dt) override;
    // The corona at the glow's position.
    void render() override;
    // GameObject's part, the state and its time, the fade, sizeFactor.
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;

    // Remote: the size (a 16-bit float, rounded so on the sender too).
    void setSize(float size);
    // sizeFactor = size / the corona's width; state 1 at once.
    void local_setSize(float size);

    CoronaGlow* getCorona() const { return corona.get(); }

    float sizeFactor = 0.0f;
    InterpolatedValue fade{2.0f, 2, true, false};

private:
    // Builds the corona once, when the sprite is there.
    void ensureCorona();

    std::unique_ptr<CoronaGlow> corona;
    bool bCoronaLookedUp = false;
    float coronaWidth = 0.0f; // world units; 0 without a corona
};
