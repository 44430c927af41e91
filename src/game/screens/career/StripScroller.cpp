/*
 * Holds a strip's horizontal scroll as an eased value. scrollTo and slideIn set its target to a
 * panel's centre. drag writes the value itself from the first pointer and re-derives centreIndex.
 * tick advances the ease and points the camera at the result, so it should run each frame after
 * drag.
 */
#include "game/screens/career/StripScroller.h"

#include "engine/core/Ovx.h"
#include "engine/present/Camera.h"
#include "engine/present/InputPointer.h"
#include "engine/present/OvxInput.h"

#include <algorithm>
#include <cmath>

StripScroller::StripScroller(float minScroll_, float maxScroll_, int minIndex_, int maxIndex_)
    : scroll(EASE_RATE, EASE_TYPE, true, false), centreIndex(minIndex_), minScroll(minScroll_),
      maxScroll(maxScroll_), minIndex(minIndex_), maxIndex(maxIndex_)
{
}

void StripScroller::slideIn(float from, int index)
{
    scroll.setValue(from);
    scrollTo(index);
}

void StripScroller::scrollTo(int index)
{
    // Indexes out of range are clamped, not rejected: with indexes 0..5, scrollTo(7) eases to
    // panel 5 at 1250.
    centreIndex = std::clamp(index, minIndex, maxIndex);
    scroll.setTarget(PANEL_SPACING * static_cast<float>(centreIndex));
}

int StripScroller::indexOf(float s) const
{
    // Adding half a spacing rounds to the nearest panel: 370 gives 495 / 250 = 1.98, panel 1; 400
    // gives 525 / 250 = 2.1, panel 2.
    return std::clamp(static_cast<int>((s + PANEL_SPACING / 2) / PANEL_SPACING), minIndex, maxIndex);
}

bool StripScroller::drag(float& flingVelocity, double dt)
{
    float dragBy = 0.0f;
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    if (const InputPointer* p = in ? in->getPointer(0) : nullptr) {
        // A pointer that an item took on its press (an arrow) never drags.
        const bool bFree = p->bDragged && !p->handledBy.target;
        if (p->bDown)
            flingVelocity = 0.0f;
        if (p->bPressed && bFree)
            dragBy = -p->delta.x;
        if (p->bUp && bFree)
            flingVelocity = p->velocity.x;
    }
    // The strip moves against the pointer, and a fling carries on against its velocity. A 10-unit
    // drag to the right lowers the scroll by 10, and a fling of 500 per second over 0.02 s lowers
    // it by another 10.
    const double delta = static_cast<double>(dragBy) - static_cast<double>(flingVelocity) * dt;
    if (delta == 0.0 || !std::isfinite(delta))
        return false;
    // Clamped before it becomes an int: a fling over a tiny step may reach
    // far beyond the int range.
    const double s = std::trunc(std::clamp(static_cast<double>(scroll.value) + delta,
                                           static_cast<double>(minScroll), static_cast<double>(maxScroll)));
    scroll.setValue(static_cast<float>(s));
    centreIndex = indexOf(static_cast<float>(s));
    return true;
}

void StripScroller::tick(double time, double dt, Camera* camera)
{
    scroll.tick(time, dt);
    if (camera) {
        camera->position.x = scroll.value;
        camera->target.x = scroll.value;
        camera->position.y = 0.0f;
        camera->target.y = 0.0f;
    }
}
