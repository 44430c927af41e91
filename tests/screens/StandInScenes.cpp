// The story scenes live in a library above this suite's, and an overlay
// entry without a scene is fatal: every game the suite plays gets stand-in
// scenes that end in their first ticks.
#include "engine/present/Context.h"
#include "game/flow/OverlayStack.h"
#include "game/objects/StoryScene.h"

#include <gtest/gtest.h>

namespace {

class StandInScene : public Context {
public:
    void tickContents(double time_, double dt_) override
    {
        Context::tickContents(time_, dt_);
        bFinished = 1;
    }
};

Context* makeStandInScene(const StoryScene&)
{
    return new StandInScene;
}

class StandInScenes : public testing::Environment {
public:
    void SetUp() override { OverlayStack::makeScene = &makeStandInScene; }
};

[[maybe_unused]] testing::Environment* const standIns = testing::AddGlobalTestEnvironment(new StandInScenes);

} // namespace
