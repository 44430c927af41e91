/*
 * An enemy that holds other enemies as its children and moves them as one. Members join through a
 * remote call that each receiving machine checks before running local_addMember. The group ticks
 * its own controller before Enemy::tick. On the server, a group with bDieWhenEmpty that has no
 * children left may give each live player a sequence bonus, then marks itself dead. Intangibility
 * set on the group passes to its live GameObject children, and each new member takes the group's
 * current setting.
 */
#include "game/objects/EnemyGroup.h"

#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "game/objects/EnemyGroupDamageStage.h"
#include "game/objects/GameFaces.h"
#include "game/objects/GameRootFace.h"
#include "game/objects/IntangibleCall.h"
#include "game/objects/MoverController.h"
#include "game/objects/PlayerInfoFace.h"

OVX_DEFINE_NETWORKED_CLASS_ID(EnemyGroup, Enemy, 0x405bf20bu)

bool EnemyGroup::isGroupClass(const RuntimeClass* cls)
{
    // Both the plain group class and the damage-staged group class count as groups.
    return cls && (cls->isKindOf(&EnemyGroup::classRecord) || cls->isKindOf(&EnemyGroupDamageStage::classRecord));
}

namespace {

class AddMemberCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    AddMemberCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer2(member);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &member, &Enemy::classRecord));
    }
    const RuntimeClass* getTargetClass() const override { return &Enemy::classRecord; }
    bool isAcceptable() const override
    {
        // Checked on receipt, so the casts in execute only run on a group target with a non-null
        // Enemy member the group can adopt.
        return RPC::isAcceptable() && EnemyGroup::isGroupClass(target->getClass()) && member &&
               member->getClass()->isKindOf(&Enemy::classRecord) &&
               static_cast<EnemyGroup*>(target)->canTakeMember(static_cast<Enemy*>(member));
    }
    void execute() override { static_cast<EnemyGroup*>(target)->local_addMember(static_cast<Enemy*>(member)); }

    OvxBase* member = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(AddMemberCall, RPC, 0x504bfbdcu)

// Registered with the others; GameObject's own message does the work.
class GroupIntangibleCall : public IntangibleCall {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(GroupIntangibleCall, RPC, 0x25b24b6fu)

} // namespace

EnemyGroup::EnemyGroup()
{
    // A group is not essential and does not count, so it stays out of the essential counts that
    // close a wave.
    bCounts = false;
    bEssential = false;
}

void EnemyGroup::tick(double time, double dt)
{
    // The controller is ticked here before Enemy::tick, which does not tick it. Rotation is taken
    // only when the mode is not KEEP, and update follows each change.
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        position = mc->position;
        update();
        if (mc->rotationMode != ROTATION_MODE_KEEP) {
            rotation.z = mc->rotation + rotationOffset;
            update();
        }
    }
    Enemy::tick(time, dt);
    // Only the server runs this, and the bDead test makes the bonus and the death happen once.
    if (ServerOnlyBlock block; !block.bSkip && !bDead && bDieWhenEmpty && isEmpty()) {
        // With MIN_SEQUENCE_KILLS at 3, four in-order kills with no kill out of turn pay
        // SEQUENCE_BONUS with 4 to each live player.
        if (bSequenceBonus && bInOrder && numKilledInOrder > MIN_SEQUENCE_KILLS) {
            GameRootFace* root = currentGameRoot();
            if (OvxBase* list = root ? root->getPlayerInfoList() : nullptr) {
                for (BasicLink* c = list->firstChild; c; c = c->next) {
                    if (c->bDead || c->bInactive)
                        continue;
                    if (PlayerInfoFace* player = PlayerInfoFace::of(static_cast<OvxBase*>(c)))
                        player->giveBonus(SEQUENCE_BONUS, numKilledInOrder);
                }
            }
        }
        bDead = true;
    }
}

void EnemyGroup::setIntangibleAll(OvxBase& list, bool b)
{
    for (BasicLink* c = list.firstChild; c; c = c->next) {
        // Dead or inactive children keep their current setting.
        if (c->bDead || c->bInactive)
            continue;
        auto* object = static_cast<OvxBase*>(c);
        if (object->getClass()->isKindOf(&GameObject::classRecord))
            static_cast<GameObject*>(object)->setIntangible(b);
    }
}

void EnemyGroup::local_setIntangible(bool b)
{
    bIntangible = b;
    setIntangibleAll(*this, b);
}

bool EnemyGroup::isEmpty()
{
    return firstChild == nullptr;
}

void EnemyGroup::onMemberKilled(Enemy* member)
{
    // With children A then B, killing A while it is first adds 1. Killing B while A is still first
    // clears bInOrder, and nothing here sets it back.
    if (member == firstChild)
        ++numKilledInOrder;
    else
        bInOrder = false;
}

bool EnemyGroup::canTakeMember(const Enemy* member) const
{
    return member && canAdopt(member);
}

void EnemyGroup::local_addMember(Enemy* member)
{
    // Checked again for callers that reach this without the message's acceptance test.
    if (!canTakeMember(member))
        return;
    addChild(member);
    member->group.set(this);
    member->setIntangible(bIntangible);
}

void EnemyGroup::addMember(Enemy* member)
{
    AddMemberCall m;
    m.member = member;
    m.call(this);
}
