#pragma once
// A small timed state machine carried by every object: the current state, the
// time spent in it, and an optional countdown after which the prepared next
// state is entered and onStateChange runs.
class PropertyContainer;

class StateBase {
public:
    StateBase() = default;
    virtual ~StateBase() = default;

    // `time` is the clock, unused here; `dt` the step in seconds.
    virtual void tick(double time, double dt);
    // Runs after a countdown or an immediate change entered a new state.
    virtual void onStateChange() {}
    // Appends "state", "timeInState", "stateLeft", "stateGoto" in that order.
    virtual void addPropertiesTo(PropertyContainer* container);

    int state = 0;
    double timeInState = 0.0; // seconds since `state` was entered
    // Seconds until stateGoto is entered; the countdown runs only while it is
    // above 0 and fires once. Not clamped: after firing it keeps what the last
    // subtraction left.
    double stateLeft = 0.0;
    int stateGoto = 0; // the next state, and the state most recently asked for
};
