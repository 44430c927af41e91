/*
 * Keeps one collision circle attached to a game object and answers hit tests against it. Changes
 * go out as RPC messages whose execute bodies set the fields on every machine, and netReplicate
 * carries the whole state to a new copy. The tests read centre and previousCentre as update left
 * them: its first call in a frame saves the old centre, and the swept tests cover the path between
 * the two. A shape whose owner reference is empty answers false to every test.
 */
#include "game/objects/CollisionShape.h"

#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyBool.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyFloat.h"
#include "engine/core/PropertyInt.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Renderable.h"
#include "engine/present/Skin.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(CollisionShape, OvxBase, 0x988f6700u)

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;

class ShapeCall : public RPC {
public:
    ShapeCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &CollisionShape::classRecord; }
    CollisionShape* shape() const { return static_cast<CollisionShape*>(target); }
};

class SetupCall : public ShapeCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer(owner);
        packet.doFloat(x);
        packet.doFloat(y);
        packet.doFloat(radius);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &owner, &GameObject::classRecord));
        container->addChild(new PropertyFloat(L"", 0, &x));
        container->addChild(new PropertyFloat(L"", 0, &y));
        container->addChild(new PropertyFloat(L"", 0, &radius));
    }
    // A setup without an owner is refused, so this message never runs local_setup with a null
    // owner.
    bool isAcceptable() const override { return RPC::isAcceptable() && owner; }
    void execute() override { shape()->local_setup(owner, {x, y, 0.0f}, radius); }

    GameObject* owner = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetupCall, RPC, 0x37802968u)

class SetActiveCall : public ShapeCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doBool(b);
    }
    void addPropertiesTo(PropertyContainer* container) override { container->addChild(new PropertyBool(L"", 0, &b)); }
    void execute() override { shape()->bActive = b; }

    bool b = false;
};
OVX_DEFINE_CLASS_RAW_ID(SetActiveCall, RPC, 0x9cbdad4bu)

class SetCollectorCall : public ShapeCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doBool(b);
    }
    void addPropertiesTo(PropertyContainer* container) override { container->addChild(new PropertyBool(L"", 0, &b)); }
    void execute() override { shape()->bCollector = b; }

    bool b = false;
};
OVX_DEFINE_CLASS_RAW_ID(SetCollectorCall, RPC, 0xd9551433u)

class SetDamageFactorCall : public ShapeCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(f);
    }
    void addPropertiesTo(PropertyContainer* container) override { container->addChild(new PropertyFloat(L"", 0, &f)); }
    void execute() override { shape()->damageFactor = f; }

    float f = 1.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetDamageFactorCall, RPC, 0xd03c4a96u)

class DamageOwnerCall : public ShapeCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer(source);
        packet.doInt(amount);
        packet.doInt(flags);
        packet.doFloat(x);
        packet.doFloat(y);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &source, &GameObject::classRecord));
        container->addChild(new PropertyInt(L"", 0, &amount));
        container->addChild(new PropertyInt(L"", 0, &flags));
        container->addChild(new PropertyFloat(L"", 0, &x));
        container->addChild(new PropertyFloat(L"", 0, &y));
    }
    void execute() override
    {
        CollisionShape* s = shape();
        // An owner that has been cleared turns the message into nothing. The shape passes itself
        // as the hit shape, so its damageFactor scales the hit.
        if (GameObject* owner = s->getOwner())
            owner->takeDamage(source, amount, static_cast<uint32_t>(flags), {x, y, 0.0f}, s);
    }

    GameObject* source = nullptr;
    int amount = 0;
    int flags = 0;
    float x = 0.0f;
    float y = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(DamageOwnerCall, RPC, 0x2377703au)

float squaredLength(const Vector3& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

int engineFrame()
{
    // Without an engine the frame is 0. Because updateFrame starts at -1, the first update always
    // takes the previous centre.
    return ovx ? ovx->frameNumber : 0;
}

} // namespace

CollisionShape::CollisionShape() = default;

CollisionShape::~CollisionShape()
{
    owner.set(nullptr);
}

GameObject* CollisionShape::getOwner() const
{
    return static_cast<GameObject*>(owner.target);
}

void CollisionShape::netReplicate(Packet& packet)
{
    OvxBase::netReplicate(packet);
    GameObject* o = getOwner();
    packet.doPointer(o);
    uint8_t bits = static_cast<uint8_t>((bActive ? 1 : 0) | (bCollector ? 2 : 0));
    packet.doBit(bits, 0);
    packet.doBit(bits, 1);
    // Fields are copied into locals and written back only after a successful read, so a failed
    // packet leaves the shape unchanged.
    float ox = offset.x;
    float oy = offset.y;
    float r = radius;
    float factor = damageFactor;
    float cx = centre.x;
    float cy = centre.y;
    packet.doFloat(ox);
    packet.doFloat(oy);
    packet.doFloat(r);
    // The factor travels as raw bits so that every machine scales damage by exactly the same
    // number.
    packet.doRawFloat(factor);
    packet.doFloat(cx);
    packet.doFloat(cy);
    if (packet.bWriting || packet.bError)
        return;
    owner.set(o);
    bActive = (bits & 1) != 0;
    bCollector = (bits & 2) != 0;
    offset = {ox, oy, 0.0f};
    radius = r;
    damageFactor = factor;
    centre = {cx, cy, 0.0f};
    previousCentre = centre;
    // The copy carries no base radius; without one the next update would
    // shrink the circle to nothing.
    const float ownerScale = o ? o->scale.x : 0.0f;
    // For example, radius 12 with owner scale 2 gives a base radius of 6. A zero or non-finite
    // scale, or no owner, keeps the radius itself.
    baseRadius = ownerScale != 0.0f && std::isfinite(ownerScale) ? radius / ownerScale : radius;
}

void CollisionShape::setup(GameObject* newOwner, const Vector3& newOffset, float newRadius)
{
    SetupCall m;
    m.owner = newOwner;
    // The values are rounded here as the message will carry them, so the sender's own local_setup
    // uses the same numbers as every receiver.
    m.x = Packet::quantizeFloat(newOffset.x);
    m.y = Packet::quantizeFloat(newOffset.y);
    m.radius = Packet::quantizeFloat(newRadius);
    m.call(this);
}

void CollisionShape::local_setup(GameObject* newOwner, const Vector3& newOffset, float newRadius)
{
    offset = newOffset;
    // baseRadius holds the unscaled radius. update then multiplies it by the owner's scale and
    // places the centre, so the shape is usable right after setup.
    owner.set(newOwner);
    baseRadius = newRadius;
    radius = newRadius;
    update();
}

void CollisionShape::setActive(bool b)
{
    SetActiveCall m;
    m.b = b;
    m.call(this);
}

void CollisionShape::setCollector(bool b)
{
    SetCollectorCall m;
    m.b = b;
    m.call(this);
}

void CollisionShape::setDamageFactor(float f)
{
    SetDamageFactorCall m;
    m.f = Packet::quantizeFloat(f);
    m.call(this);
}

void CollisionShape::damageOwner(GameObject* source, int amount, int damageFlags, const Vector3& position)
{
    DamageOwnerCall m;
    m.source = source;
    m.amount = amount;
    m.flags = damageFlags;
    m.x = Packet::quantizeFloat(position.x);
    m.y = Packet::quantizeFloat(position.y);
    m.call(this);
}

void CollisionShape::update()
{
    const int frame = engineFrame();
    // Only the first update in a frame saves previousCentre, so extra updates in the same frame do
    // not shorten the sweep.
    if (frame != updateFrame) {
        previousCentre = centre;
        updateFrame = frame;
    }
    GameObject* o = getOwner();
    if (!o)
        return;
    centre = o->local2world(offset);
    radius = o->scale.x * baseRadius;
    if (GameControllerFace* gc = currentGameController()) {
        const PlayfieldRect& r = gc->playfield;
        // The circle counts as off screen only when it lies wholly beyond one side of the play
        // field, with y up so top is above bottom. With no game controller, bOnScreen keeps its
        // value.
        bOnScreen = !(r.left > centre.x + radius) && !(centre.x - radius > r.right) && !(centre.y - radius > r.top) &&
                    !(r.bottom > centre.y + radius);
    }
}

bool CollisionShape::sweptHit(const Vector3& point, float combinedRadius) const
{
    // d points from the current centre back to the frame's previous one, and the sweep walks the
    // centre along it.
    const Vector3 d = previousCentre - centre;
    const float m2 = squaredLength(d);
    const float diameter = 2.0f * radius;
    const float r2 = combinedRadius * combinedRadius;
    // A shape that has not moved takes the static test whatever its size.
    if (diameter * diameter > m2 || m2 == 0.0f)
        return r2 > squaredLength(centre - point);
    // A moving circle of no size is never hit; the count below would otherwise divide by a zero
    // diameter.
    if (radius == 0.0f)
        return false;
    const float m = std::sqrt(m2);
    // Wide, so that a shape scaled to almost nothing that jumps far neither
    // overflows the count nor stalls on it.
    const double count = std::floor(static_cast<double>(m) / diameter + 1.0);
    // Because the test is negated, a NaN count also goes to the closest-point answer.
    if (!(count <= MAX_SWEEP_SAMPLES)) {
        // The closest point of the frame's move to the point.
        const float along = std::clamp(dot(point - centre, d) / m2, 0.0f, 1.0f);
        return r2 > squaredLength(point - (centre + d * along));
    }
    const int n = static_cast<int>(count);
    // With 4 samples, t = 0, 0.25, 0.5 and 0.75. Those centres lie 0, 8.75, 17.5 and 26.25 units
    // back along a 35-unit move, each closer than a diameter to the next.
    const float step = static_cast<float>(1.0 / n);
    float t = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float tc = std::clamp(t, 0.0f, 1.0f);
        const Vector3 sample = centre + d * tc;
        if (r2 > squaredLength(point - sample))
            return true;
        t += step;
    }
    return false;
}

bool CollisionShape::collidesWith(const CollisionShape& other) const
{
    if (!getOwner() || !other.getOwner())
        return false;
    return sweptHit(other.centre, radius + other.radius);
}

bool CollisionShape::collidesWithSphere(const Vector3& point, float extraRadius) const
{
    if (!getOwner())
        return false;
    return sweptHit(point, radius + extraRadius);
}

bool CollisionShape::intersectsBeam(const Vector3& origin, float angle, float length, float halfWidth, bool bSwept,
                                    float* outDistance, float* outAngle) const
{
    if (!getOwner())
        return false;
    // u runs along the beam, and along is how far the circle's centre lies along it from the
    // origin.
    const Vector3 u{std::cos(angle), std::sin(angle), 0.0f};
    const Vector3 v = centre - origin;
    const float along = dot(v, u);
    const float r = radius;
    // Rejects a circle that lies wholly behind the origin or wholly past the beam's far end.
    if (along < -r || along > r + length)
        return false;
    // An origin inside the circle hits at distance 0, with the angle pointing from the centre out
    // through the origin.
    if (along < r && r * r > squaredLength(v)) {
        if (outDistance)
            *outDistance = 0.0f;
        if (outAngle)
            *outAngle = std::atan2(v.y, v.x) + PI;
        return true;
    }
    if (along < 0.0f)
        return false;
    const Vector3 n{std::cos(angle + HALF_PI), std::sin(angle + HALF_PI), 0.0f};
    const float lat = dot(v, n);
    const float g = std::fabs(lat);
    if (r + halfWidth > g) {
        bool bHit = true;
        if (outDistance || outAngle) {
            // A circle of no size is met where its centre lies along the beam.
            float distance = along;
            if (r != 0.0f) {
                // The hit distance runs from the circle's front (along - r) for a centred beam to
                // along at the rim. With r = 10 and along = 50, it is 40 at g = 0, 42.5 at g = 5
                // and 50 at g = 10.
                const float t = std::clamp(g / r, 0.0f, 1.0f);
                distance = (along - r) + r * t * t;
            }
            if (outDistance) {
                *outDistance = distance;
                // Only when a distance is asked for can it push the hit past the beam's length.
                if (distance > length)
                    bHit = false;
            }
            if (outAngle) {
                // The angle points from the circle's centre to the hit point on the beam.
                const Vector3 h = origin + u * distance;
                *outAngle = std::atan2(h.y - centre.y, h.x - centre.x);
            }
        }
        return bHit;
    }
    if (bSwept) {
        const Vector3 q = previousCentre - origin;
        const float pl = dot(q, n);
        // Opposite signs mean the centre crossed the beam's line this frame. That counts as a hit
        // even when the current circle is clear of the beam.
        if (pl * lat < 0.0f) {
            if (outDistance) {
                const float lq = std::sqrt(squaredLength(q));
                *outDistance = lq + (std::sqrt(squaredLength(v)) - lq) * std::fabs(pl) / (std::fabs(pl) + g);
            }
            if (outAngle)
                *outAngle = angle + PI;
            return true;
        }
    }
    return false;
}

bool CollisionShape::isInCone(const Vector3& apex, float angle, float spread, bool bSwept) const
{
    if (!getOwner())
        return false;
    const Vector3 u{std::cos(angle), std::sin(angle), 0.0f};
    const Vector3 v = centre - apex;
    const float along = dot(v, u);
    if (along < 0.0f)
        return false;
    const Vector3 n{std::cos(angle + HALF_PI), std::sin(angle + HALF_PI), 0.0f};
    const float lat = dot(v, n);
    // gap is the distance from the cone's axis to the circle's near edge, and it is negative when
    // the circle straddles the axis.
    const float gap = std::fabs(lat) - radius;
    // The left side is the cone's half-width at this distance. Spread PI/2 and along 100 give
    // about 70.7, so a circle with lat 80 and radius 15 (gap 65) is inside.
    if (std::sin(spread * 0.5f) * along > gap)
        return true;
    if (bSwept) {
        const Vector3 q = previousCentre - apex;
        // The previous centre must also be in front of the apex. When it is, crossing the axis
        // between frames counts as inside.
        if (dot(q, u) < 0.0f)
            return false;
        if (dot(q, n) * lat < 0.0f)
            return true;
    }
    return false;
}

uint32_t CollisionShape::debugColor() const
{
    // Later tests override earlier ones: an intangible owner wins over inactive, which wins over
    // the zero-factor blink, which wins over the collector colour.
    uint32_t colour = bCollector ? 0xFFFFFF00u : 0xFF40FF00u;
    if (damageFactor == 0.0f)
        colour = (engineFrame() & 1) ? 0xFFFFFF00u : 0xFFFF0000u;
    if (!bActive)
        colour = 0xFF800000u;
    if (const GameObject* o = getOwner(); o && o->bIntangible)
        colour = 0xFF000000u;
    return colour;
}

void CollisionShape::debugDraw()
{
    if (!ovx || !ovx->pResourceManager)
        return;
    auto* sprite = dynamic_cast<Skin*>(ovx->pResourceManager->find(true, L"debugCircle:0"));
    // The check also rejects a NaN width and a zero width, which the scale below would divide by.
    if (!sprite || !(sprite->skinWidth > 0.0f))
        return;
    // The sprite's width is scaled to the circle's diameter: radius 16 on a 64-unit sprite gives s
    // = 0.5.
    const float s = radius / (sprite->skinWidth * 0.5f);
    Renderable circle;
    circle.bSkipVisibility = true;
    circle.color = debugColor();
    const Vector3 circleScale{s, s, 1.0f};
    circle.set(sprite, &centre, nullptr, &circleScale, nullptr);
    circle.render();
    circle.pSkin = nullptr;
    if (damageFactor != 1.0f) {
        if (auto* font = dynamic_cast<FontQuad*>(ovx->pResourceManager->find(true, L"fontTiny")))
            font->drawTextAt(centre.x, centre.y, centre.z, 0xFFFFFFFFu, 4,
                             format(L"%.2lf", static_cast<double>(damageFactor)));
    }
}
