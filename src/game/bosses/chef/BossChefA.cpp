/*
 * Drives the fighting chef: it places itself, makes its two arms, then runs its attack cycle from
 * local_onStateChange on every machine, each state setting the next one with a time. The arms are
 * reached through rightArm and leftArm and moved only through their calls (swingTo, setFood,
 * setTarget). Every shared random draw is taken whether or not an arm still exists, so the stream
 * stays in step. The fan is the one part the server alone starts: its attack call runs
 * local_attack everywhere. netReplicate carries the cycle's state and arms and refuses bad values
 * before touching anything.
 */
#include "game/bosses/chef/BossChefA.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "game/bosses/chef/BossChefArm.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/BulletLaunchFood.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossChefA, BossChef, classIdOf(L"BossChefA"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float RAISED = 3.0f * PI / 8.0f; // the arms' rest, up either side
constexpr float START_HEIGHT = 1.6f;       // half heights above the middle
constexpr float SHOULDER_X = 56.0f;        // units either side of the chef
constexpr float SHOULDER_Y = -10.0f;
constexpr int ROTATION_TILT = 2;
constexpr float SLOW = 2.0f / 3.0f; // swing rate of the paired loads
constexpr float SHAKE_RADIUS = 20.0f;
constexpr float SHAKE_RATE = 2.0f * PI;
constexpr float SWISH_PITCH = 2.0f; // the pitch factor 3

} // namespace

BossChefA::BossChefA()
{
    basePoints = 25000;
    // The dish kind count is taken once from the sheet's frame count, and every later kind draw
    // uses it as its range.
    foodKindCount = BossChefArm::foodKindCount();
}

BossChefArm* BossChefA::getRightArm() const
{
    // Null when the arm is gone or the reference holds something that is not an arm.
    return dynamic_cast<BossChefArm*>(rightArm.target);
}

BossChefArm* BossChefA::getLeftArm() const
{
    return dynamic_cast<BossChefArm*>(leftArm.target);
}

void BossChefA::local_init()
{
    BossChef::local_init();
    maxHealth = HEALTH;
    setHealth(HEALTH, -1);
    GameControllerFace* gc = currentGameController();
    if (MoverController* mc = getMoverController()) {
        // Without a controller the bounds are a default rectangle. With a field 480 tall the start
        // is 1.6 × 240 = 384 up.
        const PlayfieldRect r = gc ? gc->getPlayfieldBounds() : PlayfieldRect{};
        mc->setRotationMode(ROTATION_TILT);
        mc->placeAt(0.0f, START_HEIGHT * (r.top - r.bottom) / 2.0f, 0.0f, 0.0f, nullptr);
    }
    NetRole* role = THEROLE;
    // The left arm first: creation order is the network id.
    for (int side = 0; side < 2; ++side) {
        const bool bLeftArm = side == 0;
        auto* arm = new BossChefArm;
        role->registerObject(arm, 0);
        // The left shoulder is at (-56, -10) with base angle PI and the right at (56, -10) with
        // base angle 0, so each arm points outward.
        arm->setup(Vector3(bLeftArm ? -SHOULDER_X : SHOULDER_X, SHOULDER_Y, 0.0f), bLeftArm ? PI : 0.0f, this);
        arm->netPostReplicateAll();
        arm->netPostSpawnAll();
        addMember(arm);
        (bLeftArm ? leftArm : rightArm).set(arm);
    }
    // Right after creation both references hold arms, so these two calls are not null-checked. The
    // raised rest is mirrored: -RAISED on the right, RAISED on the left.
    getRightArm()->swingTo(-RAISED, 0.0f, 1.0f);
    getLeftArm()->swingTo(RAISED, 0.0f, 1.0f);
    setState(STATE_WANDER, 1.0);
}

void BossChefA::load(BossChefArm* arm)
{
    // Kind and player are drawn before the null check, so a missing arm still uses up both draws.
    const int kind = THEROLE->netRandom.getI(foodKindCount);
    auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
    PlayerInfo* player = root ? root->findRandomPlayerInfo() : nullptr;
    if (!arm)
        return;
    arm->setFood(kind);
    arm->setTarget(player);
}

void BossChefA::swish()
{
    if (ClientOnlyBlock block; !block.bSkip)
        playNamedSoundAt(L"swish", position, SWISH_PITCH, SWISH_PITCH);
}

void BossChefA::local_onStateChange()
{
    BossChef::local_onStateChange();
    BossChefArm* r = getRightArm();
    BossChefArm* l = getLeftArm();
    // Every machine runs the cycle; a lost arm skips its part, never a draw.
    auto swingR = [&](float angle, float rate) {
        if (r)
            r->swingTo(angle, 0.0f, rate);
    };
    auto swingL = [&](float angle, float rate) {
        if (l)
            l->swingTo(angle, 0.0f, rate);
    };
    switch (state) {
    case STATE_WANDER:
        // wander(0.25) gives a 4 s leg, which the 4.0 before STATE_RAISE matches; the hum goes
        // back to its normal rate.
        wander(0.25f);
        slideEngine(1.0f);
        setState(STATE_RAISE, 4.0);
        break;
    case STATE_RAISE:
        // The hum drops to half rate while the arms work, and the left arm swings round to -PI
        // first.
        slideEngine(0.5f);
        swingL(-PI, 1.0f);
        setState(STATE_WHIRL_LEFT, 1.0);
        break;
    case STATE_WHIRL_LEFT:
        swingR(PI, 1.0f);
        swingL(PI, 1.0f);
        load(l);
        swish();
        // With NUM_REPEATS at 3, the left arm loads on counts 1, 2 and 3. The right arm loads
        // twice in STATE_WHIRL_RIGHT and once in STATE_LAST_RIGHT, so each arm throws three
        // dishes. repeatCount is back at 0 for the paired loads.
        if (++repeatCount < NUM_REPEATS) {
            setState(STATE_WHIRL_RIGHT, 1.0);
        } else {
            repeatCount = 0;
            setState(STATE_LAST_RIGHT, 1.0);
        }
        break;
    case STATE_WHIRL_RIGHT:
        swingR(-HALF_PI, 1.0f);
        load(r);
        swish();
        swingL(-PI, 1.0f);
        setState(STATE_WHIRL_LEFT, 1.0);
        break;
    case STATE_LAST_RIGHT:
        swingR(-HALF_PI, 1.0f);
        load(r);
        swish();
        setState(STATE_ARMS_UP, 1.0);
        break;
    case STATE_ARMS_UP:
        swingR(-RAISED, 1.0f);
        swingL(RAISED, 1.0f);
        // A time of 0.0 moves straight on to the slow wander.
        setState(STATE_SLOW_WANDER, 0.0);
        break;
    case STATE_SLOW_WANDER:
        slideEngine(1.0f);
        // wander(1/9) gives a 9 s leg, which three rounds of STATE_WIND_UP (1.5) and
        // STATE_PAIRED_LOAD (1.5) fill.
        wander(1.0f / 9.0f);
        setState(STATE_WIND_UP, 0.0);
        break;
    case STATE_WIND_UP:
        // Both arms swing at two thirds of the whirl's rate.
        swingR(PI, SLOW);
        swingL(-PI, SLOW);
        setState(STATE_PAIRED_LOAD, 1.5);
        break;
    case STATE_PAIRED_LOAD: {
        // One shared kind draw serves both arms, followed by a player pick for each arm, right
        // first.
        const int kind = THEROLE->netRandom.getI(foodKindCount);
        auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
        swingR(-HALF_PI, SLOW);
        PlayerInfo* forRight = root ? root->findRandomPlayerInfo() : nullptr;
        if (r) {
            r->setFood(kind);
            r->setTarget(forRight);
        }
        swingL(PI, SLOW);
        PlayerInfo* forLeft = root ? root->findRandomPlayerInfo() : nullptr;
        if (l) {
            l->setFood(kind);
            l->setTarget(forLeft);
        }
        swish();
        if (++repeatCount < NUM_REPEATS) {
            setState(STATE_WIND_UP, 1.5);
        } else {
            repeatCount = 0;
            setState(STATE_ARMS_UP_AGAIN, 1.5);
        }
        break;
    }
    case STATE_ARMS_UP_AGAIN:
        swingR(-RAISED, 1.0f);
        swingL(RAISED, 1.0f);
        setState(STATE_SHAKE, 0.0);
        break;
    case STATE_SHAKE:
        slideEngine(0.5f);
        // The shake is a Lissajous mover of radius 20 at 2π a second, given to the mover
        // controller only when there is one.
        if (MoverController* mc = getMoverController()) {
            auto* shake = new MoverLissajous;
            THEROLE->registerObject(shake, 0);
            shake->setup(SHAKE_RADIUS, SHAKE_RATE, 1.0f, 0.0f);
            shake->netPostReplicateAll();
            shake->netPostSpawnAll();
            mc->queueMover(shake);
        }
        if (ClientOnlyBlock block; !block.bSkip)
            playNamedSoundAt(L"chargeWarning", position, 0.0f, 0.0f);
        setState(STATE_FAN, 1.0);
        break;
    case STATE_FAN:
        // The fan draws the shared generator ten times: the server sends it
        // as a call, so that every machine makes it in stream order.
        if (ServerOnlyBlock block; !block.bSkip)
            attack(position, 0);
        // Every machine moves on to STATE_WANDER; only the attack call itself is server only.
        setState(STATE_WANDER, 1.0);
        break;
    default: break;
    }
}

void BossChefA::local_attack(const Vector3& at, int)
{
    NetRole* role = THEROLE;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
    // Each dish takes a kind draw even when there is no bullet layer, so all ten draws happen on
    // every machine.
    for (int b = 0; b < FAN_SIZE; ++b) {
        const int kind = role->netRandom.getI(foodKindCount);
        if (!layer)
            continue;
        auto* dish = new BulletLaunchFood;
        role->registerObject(dish, 0);
        // Headings PI + b·PI/9 run from PI (left) through 3PI/2 (down) to 2PI (right). b = 0 gives
        // PI and b = 9 gives 2PI, so the ten dishes fan 20° apart.
        dish->launch(kind, at, PI + static_cast<float>(b) * PI / 9.0f, FAN_SPEED);
        dish->netPostReplicateAll();
        dish->netPostSpawnAll();
        layer->netAddChild(dish);
    }
    playNamedSoundAt(L"zap5", at, 0.0f, 0.0f);
}

void BossChefA::netReplicate(Packet& packet)
{
    BossChef::netReplicate(packet);
    // The fields go through locals, so on reading nothing changes until every check has passed and
    // a refused packet leaves the boss as it was.
    int s = state;
    float inState = static_cast<float>(timeInState);
    OvxBase* right = rightArm.target;
    OvxBase* left = leftArm.target;
    int repeats = repeatCount;
    packet.doInt(s);
    packet.doFloat(inState);
    packet.doPointer2(right);
    packet.doPointer2(left);
    packet.doInt(repeats);
    // Writing, or a read that has already failed, stops here.
    if (packet.bWriting || packet.bError)
        return;
    // A null arm is accepted, so a boss that has lost an arm still copies.
    auto isArm = [](const OvxBase* o) { return !o || o->getClass()->isKindOf(&BossChefArm::classRecord); };
    if (s < 0 || s >= NUM_STATES || !std::isfinite(inState) || !isArm(right) || !isArm(left) || repeats < 0 ||
        repeats >= NUM_REPEATS) {
        packet.fail();
        return;
    }
    state = s;
    timeInState = inState;
    rightArm.set(right);
    leftArm.set(left);
    repeatCount = repeats;
}
