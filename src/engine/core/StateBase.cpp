/*
 * Advances the timed state machine and exposes its four fields as properties, of which only state
 * and timeInState are serialised.
 */
#include "engine/core/StateBase.h"

#include "engine/core/PropertyAdders.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyDouble.h"
#include "engine/core/PropertyInt.h"

void StateBase::tick(double, double dt)
{
    timeInState += dt;
    if (stateLeft > 0) {
        // With stateLeft 0.05 and dt 0.1 it ends at -0.05, and the new state starts with
        // timeInState 0, not 0.05.
        stateLeft -= dt;
        if (stateLeft <= 0) {
            // The overshoot of this tick is dropped.
            state = stateGoto;
            timeInState = 0;
            onStateChange();
        }
    }
}

void StateBase::addPropertiesTo(PropertyContainer* container)
{
    addIntProperty(container, L"state", &state);
    addDoubleProperty(container, L"timeInState", &timeInState);
    // The countdown is never part of the serialised state.
    container->addChild(new PropertyDouble(L"stateLeft", Property::NO_SERIALIZE, &stateLeft));
    container->addChild(new PropertyInt(L"stateGoto", Property::NO_SERIALIZE, &stateGoto));
}
