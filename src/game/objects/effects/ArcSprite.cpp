/*
 * Builds a textured cone sprite that owns its segmented quad. Each tick it follows or dies with
 * its anchor and counts down its lifetime.
 */
#include "game/objects/effects/ArcSprite.h"

#include "engine/present/SegmentedQuad.h"
#include "engine/present/Texture.h"
#include "game/objects/effects/EffectMath.h"

#include <cmath>

ArcSprite::ArcSprite(float length, float angle, Quad* source)
{
    bOwnsSkin = true;
    const int n = effectHighDetail() ? 16 : 8;
    auto* cone = new SegmentedQuad(n);
    cone->copyTexture(source);
    cone->bTexCoordsFromPosition = true;
    // Width of the wide end: length 100 at angle 0.5 rad gives about 48 units. A negative sine
    // still reaches setBeam, but skinHeight is clamped to 0.
    const float width = std::sin(angle) * length;
    // The wide end at +L/2, the point at -L/2.
    cone->setBeam(length, 0.0f, width);
    cone->skinHeight = width > 0.0f ? width : 0.0f;
    cone->setOrigin(4);
    setQuad(cone);
}

ArcSprite::~ArcSprite()
{
    anchor.set(nullptr);
}

void ArcSprite::tick(double, double dt)
{
    if (bDieWithAnchor && !anchor.target)
        bDead = true;
    if (bFollowAnchor)
        if (auto* r = dynamic_cast<Renderable*>(anchor.target)) {
            position = r->position;
            update();
        }
    // A lifetime of 0 or less never expires; 0.3 s ends on the tick that drives it to 0 or below.
    if (lifetime > 0.0) {
        lifetime -= dt;
        if (lifetime <= 0.0)
            bDead = true;
    }
}
