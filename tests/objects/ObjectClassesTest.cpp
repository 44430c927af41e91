// Every class and message class of the library is registered under its id
// with its parent; the higher-class helper makes only what it is asked for.
#include "ObjectsWorld.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/present/Renderable.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/Enemy.h"
#include "game/objects/HigherClass.h"
#include "game/objects/Mover.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/PickupSpawnEntry.h"

#include <gtest/gtest.h>

#include <memory>

// Each id is looked up in the shared registry and the class found must have the listed parent
// record, a name matching the id and a factory. A missing id, a wrong parent or a class that can't
// be built fails on its own case.
TEST(ObjectClassesTest, ClassesAndMessagesCarryTheirIdsAndParents)
{
    // Each case pairs a registered id with the record that must stand as its parent. The trailing
    // comments say what the id belongs to and are not checked.
    struct Case {
        uint32_t id;
        const RuntimeClass* parent;
    };
    const Case cases[] = {
        {0xf8477391u, &Renderable::classRecord},      // GameObject
        {0x921a1238u, &RPC::classRecord},              // GameObject::setPlayerOwner
        {0x762e0d35u, &RPC::classRecord},              // GameObject::setIntangible
        {0x3f1ccb1cu, &RPC::classRecord},              // GameObject::crash
        {0xce39ae78u, &RPC::classRecord},              // onStateChange
        {0x511ccab5u, &RPC::classRecord},              // position
        {0x988f6700u, &OvxBase::classRecord},          // CollisionShape
        {0x37802968u, &RPC::classRecord},              // CollisionShape::setup
        {0x9cbdad4bu, &RPC::classRecord},              // setActive
        {0xd9551433u, &RPC::classRecord},              // setCollector
        {0xd03c4a96u, &RPC::classRecord},              // setDamageFactor
        {0x2377703au, &RPC::classRecord},              // damageOwner
        {0x051ea89eu, &GameObject::classRecord},       // Enemy
        {0xd138fa06u, &RPC::classRecord},              // Enemy::init
        {0x20f47490u, &RPC::classRecord},              // hit, no damage
        {0x778f1a64u, &RPC::classRecord},              // kill
        {0x932dd427u, &RPC::classRecord},              // vanish
        {0xbcb46619u, &RPC::classRecord},              // attack
        {0x46e46ca3u, &RPC::classRecord},              // setHealth
        {0xc4da7e45u, &RPC::classRecord},              // setNonEssential
        {0x1918f764u, &RPC::classRecord},              // addCarried
        {0x5833df57u, &RPC::classRecord},              // setKeyCarrier
        {0xa4486ab0u, &RPC::classRecord},              // hit
        {0x504bfbdcu, &RPC::classRecord},              // EnemyGroup::addMember
        {0x25b24b6fu, &RPC::classRecord},              // EnemyGroup::setIntangible
        {0x2d5d97abu, &RPC::classRecord},              // EnemyGroupCappedRelease::init
        {0x53e20054u, &RPC::classRecord},              // its addMember
        {0xe8c8d3e7u, &RPC::classRecord},              // its setIntangible
        {0x09915a80u, &RPC::classRecord},              // EnemyGroupKillLimit::init
        {0xe80047feu, &RPC::classRecord},              // EnemyGroupSplitting::init
        {0x514edc87u, &RPC::classRecord},              // its addMember
        {0xf4410524u, &RPC::classRecord},              // EnemyGroupTimedRelease::init
        {0x3d31c16du, &RPC::classRecord},              // its addMember
        {0x8c19f080u, &RPC::classRecord},              // its setIntangible
        {0xb39809f0u, &RPC::classRecord},              // EnemyGroupDamageStage's hit
        {0x7aa0cb6bu, &OvxBase::classRecord},          // MoverController
        {0x98e01313u, &RPC::classRecord},              // local_setOwner
        {0xee385d80u, &RPC::classRecord},              // local_clear
        {0x42073fadu, &RPC::classRecord},              // placeAt
        {0xb32cc7d9u, &RPC::classRecord},              // setLoop
        {0x1378ca46u, &RPC::classRecord},              // setRotationMode
        {0x789b7b31u, &RPC::classRecord},              // local_setActive
        {0xf5ee1196u, &RPC::classRecord},              // queueMover
        {0x25ac1621u, &RPC::classRecord},              // setMover
        {0x75138ce4u, &OvxBase::classRecord},          // Mover
        {0xf0b53558u, &RPC::classRecord},              // Mover::start
        {0xe9e22dbeu, &RPC::classRecord},              // local_setController
        {0x4204fe2bu, &RPC::classRecord},              // setTarget
        {0x1b87fdd9u, &RPC::classRecord},              // setDuration
        {0x6d8ce2e9u, &RPC::classRecord},              // local_restart
        {0xf1124d25u, &RPC::classRecord},              // setBlendIn
        {0x483a8b4du, &Mover::classRecord},            // MoverPoint
        {0xe0cc9575u, &RPC::classRecord},              // MoverPoint::setPoint
    };
    // getInstance gives the single registry that both the library's classes and this test's
    // TestPickup are entered in, so the test needs no setup.
    RuntimeClassManager* manager = RuntimeClassManager::getInstance();
    for (const Case& c : cases) {
        // The id is traced in hex so that a failing case reads the same as its entry in the table.
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        const RuntimeClass* cls = manager->findById(c.id);
        // An ASSERT inside the loop returns from the whole test, so a missing id never reaches the
        // dereferences below.
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->parent, c.parent);
        // The test expects the stored name to be exactly what hashedClassName gives for the same
        // id, which ties each class's name to its id.
        EXPECT_EQ(cls->name, hashedClassName(c.id));
        // A null factory means the class can't be made from its id alone, and that fails here.
        EXPECT_NE(cls->factory, nullptr);
    }
}

namespace {

// This class derives from OvxBase and also offers the PickupSpawnEntry interface, which gives
// createHigher a registered class that is of the asked kind and carries the entry. spawnPickup
// only records its arguments, so the test can see that a call through the entry reached this
// object.
class TestPickup : public OvxBase, public PickupSpawnEntry {
    OVX_DECLARE_CLASS();

public:
    void spawnPickup(const Vector3& position, int type, OvxBase*) override
    {
        at = position;
        kind = type;
    }
    Vector3 at;
    int kind = -1;
};
// Enters TestPickup in the registry with OvxBase as its parent. That is what lets createHigher
// find it by TestPickup::classRecord.id.
OVX_DEFINE_NETWORKED_CLASS(TestPickup, OvxBase)

} // namespace

TEST(HigherClassTest, MakesARegisteredClassOfTheKindThatOffersTheEntry)
{
    // createHigher is given an id and a kind record and returns the made object and the entry
    // interface of that same object. The two pointers are different bases of one object.
    auto made = createHigher<PickupSpawnEntry>(TestPickup::classRecord.id, &OvxBase::classRecord);
    ASSERT_NE(made.entry, nullptr);
    // The object is owned from here, so it is deleted even if a later ASSERT returns early.
    // made.entry points into the same object and is not freed separately.
    std::unique_ptr<OvxBase> owned(made.object);
    made.entry->spawnPickup({1, 2, 0}, 3, nullptr);
    // The call made through the entry is read back through the object: kind went from its initial
    // -1 to the 3 that was passed.
    EXPECT_EQ(static_cast<TestPickup*>(made.object)->kind, 3);

    struct Case {
        const char* what;
        uint32_t id;
        const RuntimeClass* kind;
    };
    // Each case fails on one ground named by its label. An id that isn't registered, a class not
    // derived from the asked kind, a class of the kind without the entry, and a registered class
    // without a factory.
    const Case refused[] = {
        {"not registered", 0x12345678u, nullptr},
        {"not of the kind", TestPickup::classRecord.id, &GameObject::classRecord},
        {"without the entry", TestPlane::classRecord.id, &GameObject::classRecord},
        {"no factory", RuntimeClassManager::getInstance()->findByName(L"RPC")->id, nullptr},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        auto none = createHigher<PickupSpawnEntry>(c.id, c.kind);
        // Every refusal leaves both pointers null, so a caller may test either one.
        EXPECT_EQ(none.object, nullptr);
        EXPECT_EQ(none.entry, nullptr);
    }
}
