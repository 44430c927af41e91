#pragma once
// The props suite's world: the scenes' world with a plain context (a default
// camera over the logical screen: x from -400 to 400 at depth 0) that holds
// the props under test, ticked by hand with a scene clock of our own.
#include "engine/present/Context.h"
#include "scenes/SceneWorld.h"

#include <memory>

struct PropWorld : SceneWorld {
    void SetUp() override
    {
        SceneWorld::SetUp();
        holder = std::make_unique<Context>();
    }
    void TearDown() override
    {
        holder.reset();
        SceneWorld::TearDown();
    }
    // Links `prop` into the holding context; the context owns it.
    template <class T>
    T* hold(T* prop)
    {
        holder->addChild(prop);
        return prop;
    }
    // One tick of the holding context at scene time clockTime + dt.
    void tickAll(double dt)
    {
        clockTime += dt;
        holder->OvxBase::tick(clockTime, dt);
    }

    std::unique_ptr<Context> holder;
    double clockTime = 0.0;
};
