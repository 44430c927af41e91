#include "engine/core/StateBase.h"

void StateBase::tick(double, double dt)
{
    timeInState += dt;
    if (stateLeft > 0) {
        stateLeft -= dt;
        if (stateLeft <= 0) {
            // The overshoot of this tick is dropped.
            state = stateGoto;
            timeInState = 0;
            onStateChange();
        }
    }
}

void StateBase::addPropertiesTo(PropertyContainer*)
{
}
