/*
 * Makes a sprite that owns a scrolling TiledStripSkin cut from the source frame. Each tick it
 * scrolls that strip, then follows or dies with its anchor and counts down its lifetime.
 */
#include "game/objects/effects/BeamSprite.h"

#include "game/objects/effects/TiledStripSkin.h"

BeamSprite::BeamSprite(float scrollRate, Quad* source)
{
    bOwnsSkin = true;
    auto* skin = new TiledStripSkin();
    skin->source = source;
    skin->texture = source->texture;
    skin->updateGeometry();
    skin->setTextureRect(source->pixelRect);
    skin->scrollRate = scrollRate;
    setQuad(skin);
}

BeamSprite::~BeamSprite()
{
    anchor.set(nullptr);
}

TiledStripSkin* BeamSprite::strip() const
{
    // This cast holds only because the constructor installed a TiledStripSkin as the skin; putting
    // any other kind of skin in pSkin breaks it.
    return static_cast<TiledStripSkin*>(pSkin);
}

void BeamSprite::tick(double time, double dt)
{
    // The strip scrolls first, even on the tick the beam is marked dead.
    strip()->tick(time, dt);
    if (bDieWithAnchor && !anchor.target)
        bDead = true;
    if (bFollowAnchor)
        if (auto* r = dynamic_cast<Renderable*>(anchor.target)) {
            position = r->position;
            update();
        }
    if (lifetime > 0.0) {
        lifetime -= dt;
        if (lifetime <= 0.0)
            bDead = true;
    }
}
