/*
 * Runs the splitting boss fight on top of a member queue. When a member dies, the server looks up
 * its class in a table of families and spawns that row's enemies at the death point. Each spawn is
 * sent through the remote addMember, which queues it intangible on every machine. The next server
 * tick moves every live queued member into the group and makes it tangible. Each spawn also gets
 * an outward Bezier leg and, for most rows, a random wandering leg on its mover controller.
 */
#include "game/objects/EnemyGroupSplitting.h"

#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/HigherClass.h"
#include "game/objects/MoverController.h"
#include "game/objects/QueuedMemberCall.h"
#include "game/objects/SplitClasses.h"
#include "game/objects/SplitSpawnEntry.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverRandomBezier.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(EnemyGroupSplitting, EnemyGroup, 0x85762a96u)

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
// Speed of both the outward leg and the wander leg.
constexpr float LEG_SPEED = 200.0f;   // units per second
// Length of the outward leg's tangent where it arrives, and the wander leg's tangent.
constexpr float ARRIVAL_TANGENT = 200.0f;
constexpr int CHICKEN_FRAMES = 48;
constexpr int CHICKEN_LOOK_AT_SHIP = 2;
// Marks a table field as not given, so the spawn keeps its own setting.
constexpr int NOT_SET = -1;
// The wandering rectangle, fractions of the play field's half extents.
constexpr float WANDER_LEFT = -0.8f, WANDER_TOP = 0.8f, WANDER_RIGHT = 0.8f, WANDER_BOTTOM = -0.5f;

class SplittingInitCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    SplittingInitCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &EnemyGroupSplitting::classRecord; }
    void execute() override { static_cast<EnemyGroupSplitting*>(target)->local_init(); }
};
OVX_DEFINE_CLASS_RAW_ID(SplittingInitCall, RPC, 0xe80047feu)

class SplittingAddMemberCall : public QueuedMemberCall {
    OVX_DECLARE_CLASS();

public:
    const RuntimeClass* getTargetClass() const override { return &EnemyGroupSplitting::classRecord; }
};
OVX_DEFINE_CLASS_RAW_ID(SplittingAddMemberCall, RPC, 0x514edc87u)

} // namespace

// One row per dying family. The row says what it spawns, how many, and how their flight is set.
struct EnemyGroupSplitting::SplitRow {
    uint32_t family;
    uint32_t spawn;
    int count;
    float tangentLength;
    bool bChicken;     // the spawn gets the chicken's skin and look
    int rotationMode;  // NOT_SET or the mode
    int loop;          // NOT_SET or the count
    bool bWanders;     // a random leg after the outward one
    int easing;        // NOT_SET or the outward leg's easing type
};

void EnemyGroupSplitting::tick(double time, double dt)
{
    if (ServerOnlyBlock block; !block.bSkip && queue.target) {
        OvxBase* q = queue.target;
        // The next link is saved first, because moving a member unlinks it from the queue.
        for (BasicLink* c = q->firstChild; c;) {
            BasicLink* following = c->next;
            // Dead or inactive entries stay in the queue. Only live ones are let in.
            if (!c->bDead && !c->bInactive) {
                auto* member = static_cast<OvxBase*>(c);
                q->netRemoveChild(member);
                netAddChild(member);
                if (member->getClass()->isKindOf(&GameObject::classRecord))
                    static_cast<GameObject*>(member)->setIntangible(false);
            }
            c = following;
        }
    }
    EnemyGroup::tick(time, dt);
}

void EnemyGroupSplitting::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    // The queue reference travels between Enemy's fields and numChickBosses, in the same order on
    // write and read.
    queue.replicate(packet);
    int n = numChickBosses;
    packet.doInt(n);
    if (!packet.bWriting && !packet.bError)
        numChickBosses = n;
}

void EnemyGroupSplitting::local_init()
{
    Enemy::local_init();
    queue.create();
}

bool EnemyGroupSplitting::canTakeMember(const Enemy* member) const
{
    return queue.canTake(member);
}

void EnemyGroupSplitting::local_addMember(Enemy* member)
{
    // A member the queue may not take is dropped without a word.
    if (!canTakeMember(member))
        return;
    queue.add(member);
}

void EnemyGroupSplitting::init()
{
    SplittingInitCall m;
    m.call(this);
}

void EnemyGroupSplitting::addMember(Enemy* member)
{
    SplittingAddMemberCall m;
    m.member = member;
    m.call(this);
}

void EnemyGroupSplitting::onMemberKilled(Enemy* member)
{
    EnemyGroup::onMemberKilled(member);
    // Spawns happen only for members whose class falls in a table family. They appear at the dying
    // member's position.
    if (const SplitRow* row = findRow(member->getClass()))
        spawnFrom(*row, member->position);
}

void EnemyGroupSplitting::spawnFrom(const SplitRow& row, const Vector3& at)
{
    GameControllerFace* gc = currentGameController();
    const PlayfieldRect bounds = gc ? gc->getPlayfieldBounds() : PlayfieldRect{};
    // The random draws are taken before creation, so a failed creation still uses up two draws.
    for (int i = 0; i < row.count; ++i) {
        // The target: y's draw first, then x's.
        const float u1 = static_cast<float>(static_cast<double>(privateRandomStep() >> 16) / 65536.0);
        const float u2 = static_cast<float>(static_cast<double>(privateRandomStep() >> 16) / 65536.0);
        // The target spans -0.8 to 0.8 of the half width and -0.5 to 0.8 of the half height, the
        // same rectangle the wander leg uses. For example, u2 = 0.5 gives x = 0, and u1 = 0 gives
        // y at -0.5 of the half height.
        const Vector3 target{(u2 * 1.6f - 0.8f) * (bounds.right - bounds.left) / 2,
                             (u1 * 1.3f - 0.5f) * (bounds.top - bounds.bottom) / 2, 0.0f};

        auto made = createHigher<SplitSpawnEntry>(row.spawn, &Enemy::classRecord);
        if (!made.entry)
            continue;
        auto* enemy = static_cast<Enemy*>(made.object);
        THEROLE->registerObject(enemy, 0);
        const bool bChickBoss = row.spawn == SplitClasses::BOSS_CHICK_A;
        // Each chick boss takes the count so far, so the first gets 0 and the second 1. Other
        // spawns get NOT_SET.
        made.entry->initSplitSpawn(bChickBoss ? numChickBosses : NOT_SET);
        // The spawn is set up and posted before addMember, so the queued add names a fully spawned
        // object.
        enemy->netPostReplicateAll();
        enemy->netPostSpawnAll();
        addMember(enemy);
        if (bChickBoss)
            ++numChickBosses;
        if (row.bChicken) {
            // A random frame from 0 to 47 for the chicken look.
            const int frame = static_cast<int>((privateRandomStep() >> 16) % CHICKEN_FRAMES);
            made.entry->setSplitLook(0, frame, CHICKEN_LOOK_AT_SHIP);
        }
        MoverController* mc = enemy->getMoverController();
        // Without a controller the spawn is still a member, but it gets no flight legs.
        if (!mc)
            continue;
        if (row.rotationMode != NOT_SET)
            mc->setRotationMode(row.rotationMode);
        if (row.loop != NOT_SET)
            mc->setLoop(row.loop);

        const float n = static_cast<float>(row.count);
        // Leaving angles are spread evenly. Two spawns leave at 0 and pi, and four leave on the
        // diagonals: 45, 135, 225 and 315 degrees.
        const float angle = static_cast<float>(i) / n * TWO_PI + (row.count == 4 ? PI / 4 : 0.0f);
        auto* out = new MoverBezier;
        THEROLE->registerObject(out, 0);
        out->setSpeed(LEG_SPEED, false);
        out->netPostReplicateAll();
        out->netPostSpawnAll();
        if (row.easing != NOT_SET)
            out->setInterpolation(row.easing);
        // The first knot leaves the death point along the spawn's angle, with the row's tangent
        // length.
        out->addKnot(at, Vector3(std::cos(angle), std::sin(angle), 0.0f) * row.tangentLength);
        const Vector3 d = target - at;
        const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // The arrival tangent points from the start to the target with length 200. It is zero if
        // the target is the start point itself.
        out->addKnot(target, len > 0.0f ? d * (ARRIVAL_TANGENT / len) : Vector3{});
        mc->queueMover(out);

        if (row.bWanders) {
            auto* wander = new MoverRandomBezier;
            THEROLE->registerObject(wander, 0);
            wander->setup(LEG_SPEED, false, WANDER_LEFT, WANDER_TOP, WANDER_RIGHT, WANDER_BOTTOM, ARRIVAL_TANGENT);
            wander->netPostReplicateAll();
            wander->netPostSpawnAll();
            // The wander leg is queued after the outward leg, so it starts once the outward leg
            // finishes.
            mc->queueMover(wander);
        }
    }
}

namespace {

// family, spawn, count, leaving tangent, chicken look, rotation mode, loop,
// wanders, easing of the outward leg
const EnemyGroupSplitting::SplitRow SPLIT_ROWS[] = {
    {SplitClasses::BOSS_SUPERCHICK, SplitClasses::BOSS_INFINICHICK_B, 2, 800.0f, false, NOT_SET, NOT_SET, false, 2},
    {SplitClasses::BOSS_INFINICHICK, SplitClasses::BOSS_CHICK_A, 2, 800.0f, false, 2, 2, true, NOT_SET},
    {SplitClasses::BOSS_CHICK, SplitClasses::ASTRONAUT, 2, 800.0f, false, 2, 2, true, NOT_SET},
    {SplitClasses::ASTRONAUT, SplitClasses::CHICKEN, 4, 400.0f, true, 1, 2, true, NOT_SET},
    {SplitClasses::CHICKEN, SplitClasses::CHICK, 4, 200.0f, false, 1, 2, true, NOT_SET},
};

} // namespace

const EnemyGroupSplitting::SplitRow* EnemyGroupSplitting::findRow(const RuntimeClass* cls)
{
    RuntimeClassManager* classes = RuntimeClassManager::getInstance();
    for (const EnemyGroupSplitting::SplitRow& row : SPLIT_ROWS) {
        // Family classes are looked up by id on each call. A row whose class is not registered is
        // skipped.
        const RuntimeClass* family = classes->findById(row.family);
        // The first matching row in table order wins.
        if (family && cls->isKindOf(family))
            return &row;
    }
    return nullptr;
}
