#pragma once
// The fake clock the benches' sessions run on.
#include "support/GameSession.h"

// The engine's part of a frame: its clock and frame number step by one
// frame of testFrameStep seconds.
inline void stepBenchClock(GameEngineStandIn& engine)
{
    engine.clock.advance(testFrameStep);
    engine.engine.timer.previousTick = engine.engine.timer.lastTick;
    engine.engine.timer.lastTick = engine.clock.now;
    ++engine.engine.frameNumber;
}
