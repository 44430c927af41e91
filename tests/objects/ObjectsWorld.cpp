/*
 * Defines the bodies of the test world's networked classes. A test plane is set up through a
 * remote call message that carries a shape count and radius. The message is accepted only for
 * counts from 0 to 8, and when executed it adds the shapes to the plane locally. The root
 * replicates the next object id after its base state. The plane records crashes and damage for
 * tests to read, shapeAt walks an object's shape list, and the test enemy takes its pose from its
 * mover controller before running the enemy's own tick.
 */
#include "ObjectsWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/MoverController.h"

OVX_DEFINE_NETWORKED_CLASS(TestGameRoot, RootObject)
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(TestPlayerInfo, OvxBase, PlayerInfoFace::CLASS_ID)
OVX_DEFINE_NETWORKED_CLASS(TestPlane, GameObject)
OVX_DEFINE_NETWORKED_CLASS(TestEnemy, Enemy)

namespace {

class TestPlaneInitCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    TestPlaneInitCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        // The base's fields go first, then count and radius, in the same order whichever way the
        // packet runs.
        RPC::serialize(packet);
        packet.doInt(count);
        packet.doFloat(radius);
    }
    const RuntimeClass* getTargetClass() const override { return &TestPlane::classRecord; }
    // A count outside 0 to 8 makes the message unacceptable, which bounds how many shapes
    // local_init can add.
    bool isAcceptable() const override { return RPC::isAcceptable() && count >= 0 && count <= 8; }
    void execute() override { static_cast<TestPlane*>(target)->local_init(count, radius); }
    int count = 0;
    float radius = 0.0f;
};
OVX_DEFINE_CLASS(TestPlaneInitCall, RPC)

} // namespace

TestGameController::TestGameController()
{
    playfield = getPlayfieldBounds();
}

TestGameRoot::TestGameRoot() = default;

void TestGameRoot::netReplicate(Packet& packet)
{
    OvxBase::netReplicate(packet);
    // The next object id follows the base state, so both ends must read and write it in this
    // place.
    replicateNextObjectUID(packet);
}

void TestPlane::init(int count, float shapeRadius)
{
    TestPlaneInitCall m;
    m.count = count;
    m.radius = shapeRadius;
    m.call(this);
}

void TestPlane::local_init(int count, float shapeRadius)
{
    // Shapes go at x = 30·i, so a count of 3 places them at 0, 30 and 60, and a count of 0 or less
    // adds none.
    for (int i = 0; i < count; ++i)
        addShape({30.0f * static_cast<float>(i), 0.0f, 0.0f}, shapeRadius);
}

void TestPlane::local_onCrash(CollisionShape* own, CollisionShape* other)
{
    crashes.push_back({own, other});
}

int TestPlane::takeDamage(GameObject*, int amount, uint32_t, const Vector3&, CollisionShape* hitShape)
{
    damageTaken += amount;
    lastHitShape = hitShape;
    return amount;
}

CollisionShape* shapeAt(GameObject& object, int index)
{
    int n = 0;
    // Indexes count from 0 in link order; a negative index or one past the last shape never
    // matches and gives null.
    for (BasicLink* c = object.shapes.firstChild; c; c = c->next)
        if (n++ == index)
            return static_cast<CollisionShape*>(c);
    return nullptr;
}

void TestEnemy::tick(double time, double dt)
{
    // Without a controller, only the enemy's own tick runs.
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        position = mc->position;
        rotation.z = mc->rotation;
        update();
    }
    Enemy::tick(time, dt);
}
