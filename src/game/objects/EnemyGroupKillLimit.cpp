/*
 * Ends a group early once enough members have died. init sends a remote call whose local_init sets
 * the limit on every machine. onMemberKilled counts each death, and the server's tick kills the
 * remaining members once the count reaches the limit. netReplicate carries both numbers, so every
 * machine sees the same state.
 */
#include "game/objects/EnemyGroupKillLimit.h"

#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyInt.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(EnemyGroupKillLimit, EnemyGroup, 0xc52aa418u)

namespace {

class KillLimitInitCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    KillLimitInitCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        // killLimit is the only field this call adds to the base RPC's.
        packet.doInt(killLimit);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyInt(L"", 0, &killLimit));
    }
    const RuntimeClass* getTargetClass() const override { return &EnemyGroupKillLimit::classRecord; }
    void execute() override { static_cast<EnemyGroupKillLimit*>(target)->local_init(killLimit); }

    int killLimit = 0;
};
OVX_DEFINE_CLASS_RAW_ID(KillLimitInitCall, RPC, 0x09915a80u)

} // namespace

EnemyGroupKillLimit::EnemyGroupKillLimit()
{
    bSequenceBonus = false;
}

void EnemyGroupKillLimit::tick(double time, double dt)
{
    // The test is "at least", so the server re-kills any live member on every tick after the limit
    // is reached. With killLimit 0 the members die on the first server tick, since 0 >= 0. With
    // killLimit 3, the third death sets numKilled to 3, and the next tick kills the rest.
    if (ServerOnlyBlock block; !block.bSkip && numKilled >= killLimit) {
        for (BasicLink* c = firstChild; c; c = c->next) {
            // Dead or inactive children are skipped, so none is killed twice.
            if (c->bDead || c->bInactive)
                continue;
            auto* member = static_cast<OvxBase*>(c);
            // Non-enemy children are left alone. A null killer means no one is credited.
            if (member->getClass()->isKindOf(&Enemy::classRecord))
                static_cast<Enemy*>(member)->kill(nullptr);
        }
    }
    EnemyGroup::tick(time, dt);
}

void EnemyGroupKillLimit::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    // The fields go through local copies and are written back only on an error-free read, so a bad
    // packet leaves both untouched.
    int limit = killLimit;
    int killed = numKilled;
    packet.doInt(limit);
    packet.doInt(killed);
    if (!packet.bWriting && !packet.bError) {
        killLimit = limit;
        numKilled = killed;
    }
}

void EnemyGroupKillLimit::onMemberKilled(Enemy* member)
{
    // The base rule runs first, while the member is not yet marked dead. Then the death is
    // counted.
    EnemyGroup::onMemberKilled(member);
    ++numKilled;
}

void EnemyGroupKillLimit::init(int newKillLimit)
{
    KillLimitInitCall m;
    m.killLimit = newKillLimit;
    m.call(this);
}

void EnemyGroupKillLimit::local_init(int newKillLimit)
{
    Enemy::local_init();
    killLimit = newKillLimit;
}
