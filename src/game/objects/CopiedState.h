#pragma once
// A copy's timed state on the machine that receives it.
#include "engine/core/OvxBase.h"

// No request made on the server equals it.
inline constexpr int NO_STATE_REQUEST = -1;

// Takes the state and the time in it that a copy carries. The copy does not
// carry the request that is pending or was made last (stateGoto): none is
// known here, so the next request this machine hears is taken, as the
// server takes a request for a state other than the one it asked for last.
// No countdown runs: the server's changes arrive by call.
inline void takeCopiedState(OvxBase& object, int copiedState, double copiedTimeInState)
{
    object.state = copiedState;
    object.timeInState = copiedTimeInState;
    object.stateGoto = NO_STATE_REQUEST;
    object.stateLeft = 0.0;
}
