#pragma once
// A ship that acts and talks in the story scenes. So far only what speech
// needs: the link to the bubble it is saying (empty once the bubble has gone)
// and where that bubble stands relative to the ship. Each tick the bubble
// follows the ship in whole units.
#include "engine/core/ObjectRef.h"
#include "engine/present/Renderable.h"

class SpeechBubble;

class CutsceneShip : public Renderable {
public:
    CutsceneShip();
    // Lets go of the bubble, which belongs to the scene's layer.
    ~CutsceneShip() override;

    // The bubble follow; kinds add their hull and exhaust before it.
    void tick(double time, double dt) override;

    // From now on `bubble` follows the ship at `offset`; an earlier bubble
    // stays where it is until its time runs out.
    void linkBubble(SpeechBubble* bubble, const Vector3& offset);
    SpeechBubble* getBubble() const;

    ObjectRef bubbleLink{this};
    Vector3 bubbleOffset;

protected:
    void followWithBubble();
};
