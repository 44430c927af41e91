#include "engine/present/InputPointer.h"

#include "engine/core/Ovx.h"
#include "engine/present/OvxInput.h"

namespace {

int nextSerial = 0;

int currentFrame()
{
    return ovx ? ovx->frameNumber : 0;
}

} // namespace

InputPointer::InputPointer(OvxInput* input) : serial(nextSerial++), input(input) {}

Vector3 InputPointer::toLogical(const Vector3& raw) const
{
    return input ? input->windowToLogical(raw.x, raw.y, raw.z) : raw;
}

void InputPointer::tick(double time_, double dt)
{
    OvxBase::tick(time_, dt);
    const int frame = currentFrame();

    Vector3 old = pos;
    pos = toLogical(rawPos);
    delta = pos - old;

    if (moveFrame == frame && upFrame != frame && time - prevTime > 0.0) {
        velocity = (pos - toLogical(prevRawPos)) * static_cast<float>(1.0 / (time - prevTime));
        if (length(velocity) < MIN_SPEED)
            velocity = Vector3();
    }
    if (frame - moveFrame > REST_FRAMES)
        velocity = Vector3();

    const bool bUpReached = upFrame != -1 && frame >= upFrame;
    // A pointer that went down may have moved away before its release, even
    // when the release follows in the very next frame.
    if ((state == PHASE_DOWN || state == PHASE_HELD) && !bDragged && length(rawPos - pressRawPos) > DRAG_DISTANCE)
        bDragged = 1;
    switch (state) {
    case PHASE_NEW:
        if (downFrame != -1 && frame >= downFrame) {
            enterPhase(PHASE_DOWN);
            // The click that the keyboard makes is down and up in the same
            // frame, so that a widget sees the whole click before anything
            // reacts to the press. A finger or a button released within one
            // frame still goes down, then up.
            if (bSynthetic && bUpReached) {
                state = PHASE_UP;
                bUp = 1;
                bPressed = 0;
                if (!bDragged)
                    bClick = 1;
            }
        }
        break;
    case PHASE_DOWN:
        enterPhase(bUpReached ? PHASE_UP : PHASE_HELD);
        break;
    case PHASE_HELD:
        if (bUpReached)
            enterPhase(PHASE_UP);
        break;
    case PHASE_UP:
        // The pointer root destroys it as its walk leaves it.
        bDead = true;
        break;
    default:
        break;
    }
}

void InputPointer::enterPhase(int phase)
{
    state = phase;
    timeInState = 0.0;
    bDown = bUp = bPressed = 0;
    switch (phase) {
    case PHASE_DOWN:
        pressPos = pos;
        delta = Vector3();
        bDown = bPressed = 1;
        break;
    case PHASE_HELD:
        bPressed = 1;
        break;
    case PHASE_UP:
        bUp = 1;
        if (!bDragged)
            bClick = 1;
        break;
    default:
        break;
    }
}
