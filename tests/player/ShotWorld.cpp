/*
 * Shot-test fixture. SetUp registers fixed-size bullet and flare pictures. It creates a networked
 * ObjectHolder shot layer on the server and, after a frame, points each role's controller at its
 * own copy. It also gives each role a particle layer and an effects layer, kept in maps keyed by
 * role. A chained describeObject hook folds a bullet's range and travel, or a target's health,
 * into the compared value. launch stores a LaunchStreakCall in `pending`, which beforeFrame runs
 * once at the start of the next frame under the server's scope. Each machine that executes the
 * call creates the named bullet class and fires it into the shot layer.
 */
#include "ShotWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/present/FlashSprite.h"
#include "game/objects/ObjectHolder.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/BulletFast.h"
#include "game/player/weapons/BulletRules.h"

#include <string>
#include <utility>

namespace {

// Every machine launches a streak of a class by name into the shot layer.
class LaunchStreakCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    LaunchStreakCall() : RPC(true, true, false) {}
    // The same method writes and reads the call, so the field order here is the wire format on
    // every machine.
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(owner);
        p.doClassID(cls);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(z);
        p.doFloat(heading);
        p.doFloat(speed);
    }
    void execute() override
    {
        // The ASSERT fails the test when the class id is missing or does not create a BulletFast.
        auto* b = cls ? dynamic_cast<BulletFast*>(cls->create()) : nullptr;
        ASSERT_NE(b, nullptr);
        bullets::fire(b, target, [&](BulletFast& bullet) {
            // An owner that is not a PlayerInfo reaches launch as null.
            bullet.launch(dynamic_cast<PlayerInfo*>(owner), Vector3(x, y, z), heading, speed);
        });
    }
    OvxBase* owner = nullptr;
    const RuntimeClass* cls = nullptr;
    float x = 0.0f, y = 0.0f, z = 0.0f, heading = 0.0f, speed = 0.0f;
};
OVX_DEFINE_CLASS(LaunchStreakCall, RPC)

} // namespace

void ShotFixture::SetUp()
{
    GameFixture::SetUp();
    // The static frame step is saved because tests may change it; TearDown restores it.
    savedFrameStep = testFrameStep;
    const wchar_t* keys[8] = {L"bulletMachineGun:0", L"bulletMachineGun:1", L"bulletMachineGun:2",
                              L"bulletMachineGun:3", L"bulletMachineGun:4", L"bulletMachineGun:5",
                              L"bulletGatling:0",    L"flareMy:0"};
    for (int i = 0; i < 8; ++i) {
        // Index 6, the gatling picture, gets GATLING_LENGTH; every other key, including the flare,
        // gets MACHINE_GUN_LENGTH. All are 4 units tall.
        pictures[i].setSize(i == 6 ? GATLING_LENGTH : MACHINE_GUN_LENGTH, 4.0f);
        resources.addResource(&pictures[i], keys[i]);
    }
    flareSheet = std::make_unique<Texture>(16, 16, 0);
    resources.addResource(flareSheet.get(), L"flareSmall");
    onServer([&] {
        shotLayer = new ObjectHolder;
        server.registerObject(shotLayer, 0);
        server.root->netAddChild(shotLayer);
    });
    // The frame lets the layer reach the clients before shotLayerOn looks it up on each role.
    frame();
    forEachRole([&](NetRole& r) {
        PlayerTestController& gc = controllerOf(r);
        gc.layers[GameControllerFace::LAYER_PLAYER_SHOT] = shotLayerOn(r);
        // The particle and effects layers are local to each role and owned by these maps, not
        // replicated.
        particles[&r] = std::make_unique<OvxBase>();
        effects[&r] = std::make_unique<OvxBase>();
        gc.layers[GameControllerFace::LAYER_PARTICLE] = particles[&r].get();
        gc.effectsLayer = effects[&r].get();
    });
    auto previous = describeObject;
    describeObject = [previous](OvxBase& object, ObjectView& view) {
        if (previous)
            previous(object, view);
        if (auto* b = dynamic_cast<BulletFast*>(&object))
            view.value = static_cast<int>(b->range) * 3 + static_cast<int>(b->travelled * 16.0f);
        if (auto* e = dynamic_cast<TargetEnemy*>(&object))
            view.value = e->health;
    };
}

void ShotFixture::TearDown()
{
    forEachRole([&](NetRole& r) {
        PlayerTestController& gc = controllerOf(r);
        // Every controller layer pointer is cleared before the base teardown removes the roles.
        for (auto& layer : gc.layers)
            layer = nullptr;
        gc.effectsLayer = nullptr;
    });
    testFrameStep = savedFrameStep;
    GameFixture::TearDown();
    // The roles go with the fixture; the local layers' flashes after them.
}

void ShotFixture::beforeFrame()
{
    GameFixture::beforeFrame();
    if (pending)
        std::exchange(pending, nullptr)();
}

std::vector<BulletFast*> ShotFixture::bulletsOn(NetRole& role)
{
    std::vector<BulletFast*> out;
    // The result is empty when the role has no copy of the layer.
    if (OvxBase* layer = shotLayerOn(role))
        for (BasicLink* c = layer->firstChild; c; c = c->next)
            if (auto* b = dynamic_cast<BulletFast*>(static_cast<OvxBase*>(c)))
                out.push_back(b);
    return out;
}

std::vector<FlashSprite*> ShotFixture::flashesOn(NetRole& role)
{
    std::vector<FlashSprite*> out;
    for (BasicLink* c = particles[&role]->firstChild; c; c = c->next)
        if (auto* f = dynamic_cast<FlashSprite*>(static_cast<OvxBase*>(c)))
            out.push_back(f);
    return out;
}

TargetEnemy* ShotFixture::makeEnemy(const Vector3& at, float radius, int health)
{
    TargetEnemy* e = nullptr;
    // The statics shape the enemy built in the closure; they are reset after the frame to RADIUS
    // and (0, 150, 0).
    TargetEnemy::shapeRadius = radius;
    TargetEnemy::placeAt = at;
    onServer([&] {
        e = new TargetEnemy;
        server.registerObject(e, 0);
        e->init();
        e->setHealth(health, -1);
        e->netPostReplicateAll();
        server.root->netAddChild(e);
    });
    frame();
    TargetEnemy::shapeRadius = TargetEnemy::RADIUS;
    TargetEnemy::placeAt = Vector3(0.0f, 150.0f, 0.0f);
    return e;
}

BulletFast* ShotFixture::launch(const RuntimeClass* cls, OvxBase* owner, const Vector3& at, float heading, float speed)
{
    // The bullet is looked up by the UID the server hands out next, so it is found only if it is
    // the next object registered; otherwise null is returned.
    const int id = server.nextObjectUID;
    // Capturing by value keeps the launch's arguments in the stored closure until beforeFrame runs
    // it.
    pending = [=, this] {
        NetRole::Scope scope(&server);
        LaunchStreakCall m;
        m.owner = owner;
        m.cls = cls;
        m.x = at.x;
        m.y = at.y;
        m.z = at.z;
        m.heading = heading;
        m.speed = speed;
        m.call(shotLayer);
    };
    frame();
    return dynamic_cast<BulletFast*>(server.lookupObject(id));
}

PlayerInfo* ShotFixture::armed(int type, int level)
{
    PlayerInfo* p = join();
    // untilFree runs before the weapon is set, and one frame then replicates the weapon to the
    // clients.
    untilFree(p);
    onServer([&] { p->getShip()->setWeapon(type, level); });
    frame();
    return p;
}
