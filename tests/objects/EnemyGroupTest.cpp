// Enemy groups on the server/client pair: members in order, the sequence
// bonus, emptiness, intangibility passed on and the rotation rule; the
// damage-stage group, registered under Enemy, takes members like any group.
#include "EnemyProbe.h"
#include "ObjectsWorld.h"
#include "engine/core/Ovx.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupDamageStage.h"
#include "game/objects/MoverController.h"
#include "support/Lockstep.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A damage-stage group as the bosses make it: four stages.
class StageGroupProbe : public EnemyGroupDamageStage {
    OVX_DECLARE_CLASS();

public:
    // Every instance carries four damage stages from construction. The late-join test depends on
    // this being a networked subclass of EnemyGroupDamageStage, not on the stage count.
    StageGroupProbe() { classprop_numDamageStages = 4; }
};
// Registered as a networked class so each client builds a StageGroupProbe copy. The late-join test
// checks that each machine's copy has this class record.
OVX_DEFINE_NETWORKED_CLASS(StageGroupProbe, EnemyGroupDamageStage)

struct GroupFixture : ObjectsLockstep {
    // SetUp reads this flag, so a derived fixture must set it in its constructor, before gtest
    // calls SetUp. When it is true, the second client is left unconnected.
    bool bSecondJoinsLate = false;
    void SetUp() override
    {
        ObjectsLockstep::SetUp();
        server.connect(first);
        if (!bSecondJoinsLate)
            server.connect(second);
        // One lockstep frame lets the connections settle before any test creates objects.
        frame();
    }

    // Defaults to EnemyGroup. The late-join test uses StageGroupProbe, which still converts to
    // EnemyGroup* for addMember.
    template <class Group = EnemyGroup>
    Group* makeGroup()
    {
        Group* g = nullptr;
        // Everything runs on the server. The returned pointer is the server's instance, and tests
        // reach client copies through its objectUID.
        onServer([&] {
            g = new Group;
            server.registerObject(g, 0);
            g->init();
            g->netPostReplicateAll();
            g->netPostSpawnAll();
            server.root->netAddChild(g);
        });
        return g;
    }
    ProbeEnemy* addMember(EnemyGroup* g)
    {
        ProbeEnemy* e = nullptr;
        onServer([&] {
            e = new ProbeEnemy;
            server.registerObject(e, 0);
            e->init();
            e->setHealth(10, -1);
            e->netPostReplicateAll();
            // The member is never linked under the root itself: addMember makes the group its
            // parent, as the refusal test checks through a->parent.
            g->addMember(e);
        });
        return e;
    }
    // A player in the server's counted list; the bonus is the server's call.
    TestPlayerInfo* addPlayer()
    {
        // The player is added only to the server's counted list and is not replicated, so the
        // bonus fields are read straight off this object.
        auto* p = new TestPlayerInfo;
        rootOf(server).players.addChild(p);
        return p;
    }
};

} // namespace

TEST_F(GroupFixture, TheSequenceBonusPaysForFourOrMoreKillsInOrder)
{
    struct Case {
        const char* what;
        std::vector<int> killOrder; // member indices
        int members;
        int bonus; // amount paid, 0 for none
    };
    // The bonus equals the number of members killed in order. Four pays 4 and five pays 5, three
    // in order pays nothing, and swapping the first two spoils a run of five.
    const Case cases[] = {
        {"four in order", {0, 1, 2, 3}, 4, 4},
        {"three in order", {0, 1, 2}, 3, 0},
        {"one out of order spoils it", {1, 0, 2, 3, 4}, 5, 0},
        {"five in order", {0, 1, 2, 3, 4}, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPlayerInfo* player = addPlayer();
        EnemyGroup* g = makeGroup();
        std::vector<ProbeEnemy*> members;
        for (int i = 0; i < c.members; ++i)
            members.push_back(addMember(g));
        frame();
        // Taken before the kills, because the emptied group is removed and g is not touched again.
        const int id = g->objectUID;
        for (int i : c.killOrder) {
            onServer([&] { members[i]->kill(nullptr); });
            frame();
        }
        // An extra frame lets the group's removal reach the client before the lookup.
        frame();
        EXPECT_EQ(first.lookupObject(id), nullptr) << "the emptied group is gone";
        EXPECT_EQ(player->numBonuses, c.bonus ? 1 : 0);
        if (c.bonus) {
            EXPECT_EQ(player->bonusType, 0);
            EXPECT_EQ(player->bonusAmount, c.bonus);
        }
        // Destroying the player means the next case counts only its own new player.
        onServer([&] { player->destroy(); });
    }
}

TEST_F(GroupFixture, AnEmptyGroupDiesAtItsFirstServerTick)
{
    // No member is ever added, so a single frame removes the group on the server and the client
    // alike.
    EnemyGroup* g = makeGroup();
    const int id = g->objectUID;
    frame();
    EXPECT_EQ(server.lookupObject(id), nullptr);
    EXPECT_EQ(first.lookupObject(id), nullptr);
}

TEST_F(GroupFixture, MembersRemovedWithoutAKillKeepTheOrder)
{
    TestPlayerInfo* player = addPlayer();
    EnemyGroup* g = makeGroup();
    std::vector<ProbeEnemy*> members;
    for (int i = 0; i < 5; ++i)
        members.push_back(addMember(g));
    frame();
    // Setting bDead removes the member without kill(). The group does not treat this as a break in
    // order, so the remaining four killed in sequence still pay 4.
    onServer([&] { members[0]->bDead = true; }); // taken off the play field
    frame();
    for (int i = 1; i < 5; ++i) {
        onServer([&] { members[i]->kill(nullptr); });
        frame();
    }
    frame();
    EXPECT_EQ(player->bonusAmount, 4);
}

TEST_F(GroupFixture, IntangibilityPassesToMembers)
{
    EnemyGroup* g = makeGroup();
    // Member a joins before the flag is set and b after it. This covers both existing members and
    // a member that joins an intangible group.
    ProbeEnemy* a = addMember(g);
    onServer([&] { g->setIntangible(true); });
    ProbeEnemy* b = addMember(g);
    frame();
    // Checked on the server and on the first client, to show the flag reaches members everywhere.
    for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)}) {
        EXPECT_TRUE(static_cast<GameObject*>(role->lookupObject(a->objectUID))->bIntangible);
        EXPECT_TRUE(static_cast<GameObject*>(role->lookupObject(b->objectUID))->bIntangible)
            << "a member added to an intangible group";
    }
    onServer([&] { g->setIntangible(false); });
    frame();
    for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)}) {
        EXPECT_FALSE(static_cast<GameObject*>(role->lookupObject(a->objectUID))->bIntangible);
        EXPECT_FALSE(static_cast<GameObject*>(role->lookupObject(b->objectUID))->bIntangible);
    }
}

TEST_F(GroupFixture, RotationFollowsTheControllerExceptInModeSix)
{
    // Mode 5 stands for a following mode. Mode 6 must leave rotation.z at its preset 0.25.
    for (int mode : {5, 6}) {
        SCOPED_TRACE(mode);
        EnemyGroup* g = makeGroup();
        addMember(g);
        onServer([&] {
            // In a following mode, rotation.z is the controller's rotation plus rotationOffset.
            // With this negative offset, the expected value is computed - 1.5707964.
            g->rotationOffset = -1.5707964f;
            g->rotation.z = 0.25f;
            g->getMoverController()->setRotationMode(mode);
            // tick is called directly on the server instance, so the controller's rotation is read
            // without a frame in between.
            g->tick(0, 0);
        });
        const float computed = g->getMoverController()->rotation;
        EXPECT_FLOAT_EQ(g->rotation.z, mode == 6 ? 0.25f : computed - 1.5707964f);
        // Each pass's group is marked dead and a frame is run, so the next mode starts with a
        // fresh group.
        onServer([&] { g->bDead = true; });
        frame();
    }
}

TEST_F(GroupFixture, AMemberWithAnOwnerOrTheGroupItselfIsRefused)
{
    EnemyGroup* g = makeGroup();
    EnemyGroup* other = makeGroup();
    ProbeEnemy* a = addMember(g);
    // All three calls must change nothing. a already has g as its parent, a group cannot join
    // itself, and g is already linked under the root.
    onServer([&] {
        other->addMember(a); // already owned
        g->addMember(g);     // itself
        other->addMember(g); // an enemy linked under the root
    });
    EXPECT_EQ(a->parent, g);
    EXPECT_EQ(a->getGroup(), g);
    EXPECT_EQ(g->parent, server.root);
    frame();
}

struct LateJoinGroupFixture : GroupFixture {
    // Setting the flag in the constructor is what lets the base SetUp see it.
    LateJoinGroupFixture() { bSecondJoinsLate = true; }
};

TEST_F(LateJoinGroupFixture, ADamageStageGroupTakesMembersOnEveryMachineAndALateJoinerCopiesThem)
{
    // The class record names Enemy as its parent, even though the C++ type converts to
    // EnemyGroup*. That is why isGroupClass is tested at the end of the file.
    EXPECT_EQ(EnemyGroupDamageStage::classRecord.parent, &Enemy::classRecord);
    StageGroupProbe* g = makeGroup<StageGroupProbe>();
    ProbeEnemy* a = addMember(g);
    ProbeEnemy* b = addMember(g);
    frame();
    // The second client connects only after the group and its members exist, so it must receive
    // them as a full copy.
    onServer([&] { server.connect(second); });
    for (int i = 0; i < 5; ++i)
        frame();
    for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
        OvxBase* group = role->lookupObject(g->objectUID);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getClass(), &StageGroupProbe::classRecord);
        for (ProbeEnemy* m : {a, b}) {
            auto* copy = dynamic_cast<Enemy*>(role->lookupObject(m->objectUID));
            ASSERT_NE(copy, nullptr);
            // On each machine, a member's copy must hang under that machine's group copy, and
            // getGroup must accept the damage-stage group.
            EXPECT_EQ(static_cast<OvxBase*>(copy->parent), group);
            EXPECT_EQ(static_cast<OvxBase*>(copy->getGroup()), group) << "the copy's group is accepted";
        }
    }
}

TEST(GroupClasses, GroupsAreKnownByTheirRecordsWhateverParentTheyName)
{
    struct Case {
        const RuntimeClass* cls;
        bool bGroup;
    } cases[] = {
        {&EnemyGroup::classRecord, true},
        {&EnemyGroupDamageStage::classRecord, true},
        {&StageGroupProbe::classRecord, true},
        {&Enemy::classRecord, false},
        {&ProbeEnemy::classRecord, false},
        {nullptr, false},
    };
    // Three group records must be recognised, including the damage-stage ones whose record names
    // Enemy. Plain enemy records and null must give false.
    for (const Case& c : cases)
        EXPECT_EQ(EnemyGroup::isGroupClass(c.cls), c.bGroup) << (c.cls ? c.cls->name : L"none");
}
