#pragma once
// The engine's part of a frame on the stand-in engine's fake clock.
#include "support/GameSession.h"

// The clock steps by testFrameStep; the frame timer and the frame number
// follow it.
void stepEngineClock(GameEngineStandIn& stage);
