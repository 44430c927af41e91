// Enemy and group calls that reach a client with references of the wrong
// class, or members another object owns, are refused (and end the session),
// never run.
#include "EnemyProbe.h"
#include "ObjectsWorld.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/OwningRef.h"
#include "support/Lockstep.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Adds nothing to ObjectsLockstep. Each test here relies on its server role, its joined clients
// and its lockstep helpers.
struct ForgedEnemyFixture : ObjectsLockstep {};

} // namespace

// Each case joins a fresh client and sends it one forged call. The client must drop its link and
// run nothing: the enemy's health, hit count and carried contents, and the group's one member,
// must all stay as the server made them.
TEST_F(ForgedEnemyFixture, ReferencesOfTheWrongClassOrOwnerAreRefused)
{
    ProbeEnemy* enemy = nullptr;
    ProbeEnemy* member = nullptr;
    EnemyGroup* group = nullptr;
    EnemyGroupCappedRelease* uninitialised = nullptr;
    // The server builds four objects. One is an enemy linked under the root. One is a group whose
    // single member is added through addMember, not linked under the root. The last is an
    // EnemyGroupCappedRelease that is registered and linked but never given init(), which is what
    // the "a queue before its init" case needs.
    onServer([&] {
        enemy = new ProbeEnemy;
        server.registerObject(enemy, 0);
        enemy->init();
        // Every client copy must still show this health of 10 after its refused call, so a forged
        // hit or kill that ran would show up.
        enemy->setHealth(10, -1);
        server.root->netAddChild(enemy);
        group = new EnemyGroup;
        server.registerObject(group, 0);
        group->init();
        server.root->netAddChild(group);
        member = new ProbeEnemy;
        server.registerObject(member, 0);
        member->init();
        // The member belongs to the group. Offering it to the group again, or to the enemy, names
        // an object that already has an owner.
        group->addMember(member);
        uninitialised = new EnemyGroupCappedRelease;
        server.registerObject(uninitialised, 0);
        server.root->netAddChild(uninitialised);
    });
    // These ids are read once on the server and then looked up on each client, so a server object
    // and its copies share one objectUID.
    const int controllerId = enemy->getMoverController()->objectUID;
    const int carriedId = enemy->getCarried()->objectUID;
    struct Case {
        const char* what;
        uint32_t messageId;
        int target;
        std::vector<int> references;
        // Writes whatever the message carries after its references. Only the hit call has anything
        // there.
        std::function<void(Packet&)> rest; // the arguments after the references
    };
    // The hit call's trailing arguments are two floats and one bit, written after the forged
    // reference.
    auto hitRest = [](Packet& p) {
        float x = 1, y = 2;
        p.doFloat(x);
        p.doFloat(y);
        uint8_t bit = 1;
        p.doBit(bit, 0);
    };
    auto none = [](Packet&) {};
    const Case cases[] = {
        {"a hit from a controller", 0xa4486ab0u, enemy->objectUID, {controllerId}, hitRest},
        {"a kill by a carry container", 0x778f1a64u, enemy->objectUID, {carriedId}, none},
        {"a group taking a controller", 0x504bfbdcu, group->objectUID, {controllerId}, none},
        {"a group taking another group's member", 0x504bfbdcu, group->objectUID, {member->objectUID}, none},
        {"a group taking itself", 0x504bfbdcu, group->objectUID, {group->objectUID}, none},
        {"an enemy taking a member", 0x504bfbdcu, enemy->objectUID, {member->objectUID}, none},
        {"a queue before its init", 0x53e20054u, uninitialised->objectUID, {enemy->objectUID}, none},
        {"carrying a controller", 0x1918f764u, enemy->objectUID, {controllerId}, none},
        {"carrying an enemy in the play field", 0x1918f764u, enemy->objectUID, {member->objectUID}, none},
    };
    // A dropped client is not reused. Each case starts from a newly joined one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = joinNewClient();
        ASSERT_FALSE(client->bFirstPayload);
        // The message id must name a registered class. Otherwise the drop could come from an
        // unknown message rather than from the wrong reference.
        ASSERT_NE(RuntimeClassManager::getInstance()->findById(c.messageId), nullptr);
        // The forged call is queued on the link toward the client, and the tick after it reads the
        // queue.
        client->link->toClient.push_back(callWithReferences(c.messageId, c.target, c.references, c.rest));
        client->tick(0, 0);
        EXPECT_EQ(client->link->state, PipeLink::DROPPED);
        auto* copy = dynamic_cast<ProbeEnemy*>(client->lookupObject(enemy->objectUID));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->health, 10);
        EXPECT_EQ(copy->numHits, 0);
        EXPECT_EQ(copy->getCarried()->firstChild, nullptr);
        auto* groupCopy = dynamic_cast<EnemyGroup*>(client->lookupObject(group->objectUID));
        ASSERT_NE(groupCopy, nullptr);
        // Still only the one member, so no group-taking case added anything.
        EXPECT_EQ(groupCopy->countChildren(), 1);
        deleteOrphans(*client);
    }
}

// A replicated copy of enemy b is altered so that its owned controller or carry container points
// at the one enemy a owns. Reading that copy must set the error flag, leave b's copy with its own
// object and leave a's copy untouched.
TEST_F(ForgedEnemyFixture, ACopyNamingAnotherEnemysOwnedObjectIsRefused)
{
    // The server connects and runs a frame first, so the client already holds copies of a and b
    // before they are written again.
    server.connect(first);
    frame();
    ProbeEnemy* a = nullptr;
    ProbeEnemy* b = nullptr;
    onServer([&] {
        for (ProbeEnemy** e : {&a, &b}) {
            *e = new ProbeEnemy;
            server.registerObject(*e, 0);
            (*e)->init();
            server.root->netAddChild(*e);
        }
    });
    frame();
    struct Case {
        const char* what;
        // A pointer to a member, so one loop covers both owning references.
        OwningRef ProbeEnemy::*field;
        // Gives the object the given enemy's reference points to. It is used on a for the forgery
        // and on a's copy for the check.
        OvxBase* (*owned)(ProbeEnemy*);
    };
    const Case cases[] = {
        {"the controller", &ProbeEnemy::moverController, [](ProbeEnemy* e) { return e->moverController.target; }},
        {"the carry container", &ProbeEnemy::carried, [](ProbeEnemy* e) { return e->carried.target; }},
    };
    {
        // b's own copy reads back as it is.
        Packet out(Packet::NETWORK, 256);
        {
            NetRole::Scope scope(&server);
            b->netReplicate(out);
        }
        NetRole::Scope scope(&first);
        Incoming in(contentOf(out), nullptr);
        first.lookupObject(b->objectUID)->netReplicate(in);
        // A plain copy of b reads back without error. An error in the loop below can then only
        // come from the swapped reference.
        EXPECT_FALSE(in.bError);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // b's copy, written as if it owned a's object.
        Packet out(Packet::NETWORK, 256);
        {
            NetRole::Scope scope(&server);
            OwningRef& ref = b->*c.field;
            OvxBase* own = ref.target;
            // The target is swapped only around the write and restored straight after, so the
            // server's b never changes.
            ref.target = c.owned(a); // written only, never linked
            b->netReplicate(out);
            ref.target = own;
        }
        auto* copyA = dynamic_cast<ProbeEnemy*>(first.lookupObject(a->objectUID));
        auto* copyB = dynamic_cast<ProbeEnemy*>(first.lookupObject(b->objectUID));
        ASSERT_NE(copyB, nullptr);
        // b's current target is captured before the read, so the check after it can show that b
        // kept its own object.
        OvxBase* before = (copyB->*c.field).target;
        NetRole::Scope scope(&first);
        Incoming in(contentOf(out), nullptr);
        copyB->netReplicate(in);
        EXPECT_TRUE(in.bError);
        EXPECT_EQ((copyB->*c.field).target, before) << "kept its own";
        EXPECT_EQ((copyA->*c.field).target, c.owned(copyA));
    }
}
