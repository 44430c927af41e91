/*
 * Builds the exploding planet from a quad wrapped in an 8 x 8 grid skin, with a corona as its
 * first child. Each tick wobbles the grid, and light shards can be added as further children on
 * request. The corona and shards are children, so the base tick and render reach them, and they
 * are drawn before the planet's own quad.
 */
#include "game/scenes/props/SupernovaPlanet.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/GridSkin.h"
#include "game/objects/glow/CoronaGlow.h"
#include "game/scenes/props/LightShard.h"
#include "game/scenes/props/PropSprites.h"

#include <numbers>

namespace {
constexpr uint32_t GLOW_COLOUR = 0xffff4000u;
constexpr uint32_t SHARD_COLOUR = 0xffff8000u;
} // namespace

SupernovaPlanet::SupernovaPlanet(const Vector3& newPosition)
{
    bOwnsSkin = true;
    setQuad(new GridSkin(findPropQuad(L"supernovaPlanet:0"), 8, 8));
    position = newPosition;
    update();

    glow = new CoronaGlow(findPropQuad(L"godcorona2:0"), 4.0, 0.0f);
    glow->position = newPosition;
    glow->setScaleUniform(2.0f);
    glow->color = GLOW_COLOUR;
    addChild(glow);
}

GridSkin* SupernovaPlanet::grid() const
{
    // This cast holds only because the constructor installed a GridSkin; giving the planet any
    // other skin would break it and tick.
    return static_cast<GridSkin*>(pSkin);
}

void SupernovaPlanet::tick(double time, double dt)
{
    constexpr float PI = std::numbers::pi_v<float>;
    grid()->wobble(4.0 * time, 2.0f, 4 * PI, 2 * PI);
    Renderable::tick(time, dt);
}

void SupernovaPlanet::render()
{
    // The children, corona and shards, are drawn first, so the planet's quad lands over them.
    OvxBase::render();
    Renderable::render();
}

void SupernovaPlanet::addLightShard(float finalScale)
{
    auto* shard = new LightShard(Vector3(), finalScale, 1.0);
    shard->color = SHARD_COLOUR;
    shard->rotation.z = static_cast<float>(effectRandomFraction() * (2 * std::numbers::pi));
    shard->position = position;
    shard->update();
    addChild(shard);
}
