#include "game/scenes/CutsceneShip.h"

#include "game/objects/effects/SpeechBubble.h"

#include <cmath>

CutsceneShip::CutsceneShip() = default;

// The link leaves the bubble's list quietly as a member.
CutsceneShip::~CutsceneShip() = default;

void CutsceneShip::tick(double, double)
{
    followWithBubble();
}

void CutsceneShip::linkBubble(SpeechBubble* bubble, const Vector3& offset)
{
    bubbleLink.set(bubble);
    bubbleOffset = offset;
}

SpeechBubble* CutsceneShip::getBubble() const
{
    return static_cast<SpeechBubble*>(bubbleLink.target);
}

void CutsceneShip::followWithBubble()
{
    SpeechBubble* bubble = getBubble();
    if (!bubble)
        return;
    // Whole units, so the text stays on whole pixels at the default depth.
    bubble->position = Vector3(std::trunc(position.x) + bubbleOffset.x, std::trunc(position.y) + bubbleOffset.y,
                               position.z + bubbleOffset.z);
    bubble->update();
}
