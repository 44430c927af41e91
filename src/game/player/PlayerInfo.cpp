/*
 * Keeps one player's counters, owner and ship link in step across machines. Each public setter
 * packs its arguments into a remote-call message and calls it, and the message's execute runs the
 * matching local_ method on every machine it reaches, so state changes inside the local_ methods.
 * The messages refuse wire values that would otherwise trip a fatal check, and counters are held
 * at the ends of int32. readSave checks a saved block before applySave writes it into the player,
 * and tick runs the server's kill-chain, ping and pointer-echo timing.
 */
#include "game/player/PlayerInfo.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/present/Sound.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/SavePacket.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/ProfileData.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/GameRootFace.h"
#include "game/objects/HudFace.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/BonusPopup.h"
#include "game/player/BonusTable.h"
#include "game/player/PlayerObject.h"
#include "game/player/SavedPlayer.h"
#include "game/player/satellites/Dock.h"

#include <algorithm>
#include <climits>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(PlayerInfo, OvxBase, PlayerInfoFace::CLASS_ID)

namespace {

// Set while local_addPoints runs the extra-life schedule, whose bonus adds
// points again within the same call on this thread.
bool awardingLives = false;

// A counter plus points, held at the ends of int32: a score never wraps.
int32_t addPointsTo(int32_t counter, int points)
{
    // Example: 2,147,483,000 plus 1,000 sums to 2,147,484,000 in 64 bits, which is past INT32_MAX,
    // so the counter becomes INT32_MAX and the case is logged.
    const int64_t sum = int64_t{counter} + points;
    if (sum > INT32_MAX || sum < INT32_MIN) {
        OVX_LOG(L"%d points on %d: the counter stays at its limit.", points, counter);
        return sum > 0 ? INT32_MAX : INT32_MIN;
    }
    return static_cast<int32_t>(sum);
}

// The message classes of PlayerInfo's calls. Each checks what a wire value
// could otherwise take into a fatal check, and refuses it instead.
class PlayerCall : public RPC {
public:
    using RPC::RPC;
    const RuntimeClass* getTargetClass() const override { return &PlayerInfo::classRecord; }
    PlayerInfo* player() const { return static_cast<PlayerInfo*>(target); }
};

class PlayerConstructCall : public PlayerCall {
    OVX_DECLARE_CLASS();

public:
    PlayerConstructCall() : PlayerCall(true, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt32(ownerId);
        p.doInt(slot);
        p.doUString(name, PlayerInfo::MAX_NAME);
    }
    bool isAcceptable() const override
    {
        // local_construct stores the slot as playerID with no check of its own, so a slot outside
        // the player range is refused here. The name is checked against the same cap the read
        // used.
        return RPC::isAcceptable() && slot >= 0 && slot < PlayerInfoFace::MAX_PLAYERS &&
               name.size() <= PlayerInfo::MAX_NAME;
    }
    void execute() override { player()->local_construct(ownerId, slot, name); }
    uint32_t ownerId = 0;
    int slot = 0;
    std::wstring name;
};
OVX_DEFINE_CLASS(PlayerConstructCall, RPC)

class PlayerSetOwnerCall : public PlayerCall {
    OVX_DECLARE_CLASS();

public:
    PlayerSetOwnerCall() : PlayerCall(true, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt32(ownerId);
        p.doUString(name, PlayerInfo::MAX_NAME);
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && name.size() <= PlayerInfo::MAX_NAME; }
    void execute() override { player()->local_setOwner(ownerId, name); }
    uint32_t ownerId = 0;
    std::wstring name;
};
OVX_DEFINE_CLASS(PlayerSetOwnerCall, RPC)

// One or two signed varints.
template <int N>
class PlayerIntsCall : public PlayerCall {
public:
    PlayerIntsCall() : PlayerCall(true, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        // The same loop writes and reads, so the order of the values is the wire order.
        for (int& v : values)
            p.doInt(v);
    }
    int values[N] = {};
};

// Declares a message of N ints whose execute calls Body on the target player. These messages add
// no isAcceptable of their own, so whatever ints arrive are passed on.
#define PLAYER_INTS_CALL(Name, N, Body)                       \
    class Name : public PlayerIntsCall<N> {                   \
        OVX_DECLARE_CLASS();                                  \
                                                              \
    public:                                                   \
        void execute() override { player()->Body; }           \
    };                                                        \
    OVX_DEFINE_CLASS(Name, RPC)

PLAYER_INTS_CALL(PlayerSetLivesCall, 1, local_setLives(values[0]))
PLAYER_INTS_CALL(PlayerSetExtraLifeCall, 2, local_setExtraLife(values[0], values[1]))
PLAYER_INTS_CALL(PlayerSetMissilesCall, 1, local_setMissiles(values[0]))
PLAYER_INTS_CALL(PlayerSetFoodCall, 1, local_setFood(values[0]))
PLAYER_INTS_CALL(PlayerAddPointsCall, 1, local_addPoints(values[0]))
#undef PLAYER_INTS_CALL

class PlayerGiveBonusCall : public PlayerIntsCall<2> {
    OVX_DECLARE_CLASS();

public:
    // Only the type is checked, because BonusTable::of would report an unknown type as an error on
    // the receiver. The amount goes on to pointsOf, which works in 64 bits and clamps.
    bool isAcceptable() const override { return RPC::isAcceptable() && BonusTable::isKnown(values[0]); }
    void execute() override { player()->local_giveBonus(values[0], values[1]); }
};
OVX_DEFINE_CLASS(PlayerGiveBonusCall, RPC)

// The owner's request: only the connection that owns the player (the one its
// machine joined through) may send it.
class PlayerChatCall : public PlayerCall {
    OVX_DECLARE_CLASS();

public:
    PlayerChatCall() : PlayerCall(true, false, true) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doUString(text, PlayerInfo::MAX_CHAT);
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && text.size() <= PlayerInfo::MAX_CHAT; }
    CallOwner getCallOwner() const override { return CallOwner::Target; }
    void execute() override { player()->local_sendChatMessage(text); }
    std::wstring text;
};
OVX_DEFINE_CLASS(PlayerChatCall, RPC)

class PlayerFloatsCall : public PlayerCall {
public:
    PlayerFloatsCall() : PlayerCall(true, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(a);
        p.doFloat(b);
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && std::isfinite(a) && std::isfinite(b); }
    float a = 0.0f;
    float b = 0.0f;
};

class PlayerPointerEchoCall : public PlayerFloatsCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { player()->local_setPointerEcho(a, b); }
};
OVX_DEFINE_CLASS(PlayerPointerEchoCall, RPC)

class PlayerPingCall : public PlayerCall {
    OVX_DECLARE_CLASS();

public:
    PlayerPingCall() : PlayerCall(true, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(value);
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && std::isfinite(value) && value >= 0.0f; }
    void execute() override { player()->local_setPing(value); }
    float value = 0.0f;
};
OVX_DEFINE_CLASS(PlayerPingCall, RPC)

template <class Call>
void sendInts(PlayerInfo* player, std::initializer_list<int> values)
{
    // The list must not hold more than N values; each sender below passes exactly N.
    Call m;
    int i = 0;
    for (int v : values)
        m.values[i++] = v;
    m.call(player);
}

} // namespace

PlayerInfo::PlayerInfo() = default;

PlayerInfo::~PlayerInfo()
{
    // A ship still linked to this player is destroyed along with it.
    if (OvxBase* s = ship.target)
        s->destroy();
}

uint32_t PlayerInfo::playerID2color(int slot)
{
    OVX_ASSERT_TEXT(slot < MAX_PLAYERS, L"playerID<4");
    return PlayerInfoFace::playerID2color(slot);
}


PlayerObject* PlayerInfo::getShip() const
{
    return dynamic_cast<PlayerObject*>(ship.target);
}

bool PlayerInfo::isLocalPlayer() const
{
    NetRole* role = NetRole::getCurrent();
    // A player is local when its owner id equals this machine's host id. With no current role, no
    // player is local.
    return role && role->hostUID == ownerId;
}

void PlayerInfo::netReplicate(Packet& packet)
{
    OvxBase::netReplicate(packet);
    // The same code writes and reads, so the field order here is the replication format, and any
    // new field changes both sides at once.
    packet.doInt32(ownerId);
    OvxBase* s = ship.target;
    packet.doPointer2(s);
    // The ship link is replaced only when reading.
    if (!packet.bWriting)
        ship.set(s);
    packet.doUString(name, MAX_NAME);
    int slot = playerID;
    packet.doInt(slot);
    // The slot is read into a local first, so a bad slot fails the packet and leaves the old
    // playerID in place.
    if (!packet.bWriting) {
        if (slot < 0 || slot >= MAX_PLAYERS)
            packet.fail();
        else
            playerID = slot;
    }
    packet.doBool(bOutOfLives);
    for (int32_t* v : {&score, &lives, &food, &missiles, &nextExtraLifeScore, &extraLifeStep})
        packet.doInt(*v);
}

void PlayerInfo::serializeSave(SavePacket& packet, bool bShort, SavedPlayer& block)
{
    // Shared by writeSave and readSave: a writing packet sends block, and a reading one fills it.
    // A short save carries only missiles and the ship's part, not score, lives, food or the
    // extra-life schedule.
    packet.doObjectIndex(this);
    if (!bShort)
        for (int32_t* v : {&block.score, &block.lives, &block.food, &block.nextExtraLifeScore, &block.extraLifeStep})
            packet.doInt(*v);
    packet.doInt(block.missiles);
    if (PlayerObject* s = getShip())
        s->serializeSave(packet, block);
    else
        packet.fail(); // a player without a ship has no block to read into
}

void PlayerInfo::writeSave(SavePacket& packet, bool bShort, ProfileData* profile)
{
    // Weapon, power level and satellites are filled only from a ship. Without one, serializeSave
    // fails the packet.
    SavedPlayer block;
    block.score = score;
    block.lives = lives;
    block.food = food;
    block.nextExtraLifeScore = nextExtraLifeScore;
    block.extraLifeStep = extraLifeStep;
    block.missiles = missiles;
    if (PlayerObject* s = getShip()) {
        block.weaponType = s->getWeaponType();
        block.powerLevel = s->getPowerLevel();
        for (Dock* d : s->getDocks())
            block.satellites.push_back(d->satellite.target);
    }
    // A full save records lives and power level in the profile, and readSave later uses these as
    // upper bounds.
    if (!bShort && profile) {
        profile->carriedLives = lives;
        profile->carriedPowerLevel = block.powerLevel;
    }
    serializeSave(packet, bShort, block);
}

bool PlayerInfo::readSave(SavePacket& packet, bool bShort, const ProfileData* profile, SavedPlayer& block)
{
    serializeSave(packet, bShort, block);
    // An error or an unresolved object ends the read before any check runs on the block.
    if (packet.bError || packet.bUnresolved)
        return false;
    if (block.score < 0 || block.lives < 0 || block.food < 0 || block.missiles < 0 || block.nextExtraLifeScore < 0 ||
        block.extraLifeStep < 0) {
        packet.refuse(L"the player's block holds a negative counter.");
        return false;
    }
    if (!getShip()->checkSave(packet, block))
        return false;
    if (!bShort && profile) {
        // Example: a block with 5 lives read against a profile carrying 3 gives 3 lives. The
        // profile can only lower these two values, never raise them.
        block.lives = std::min(block.lives, profile->carriedLives);
        block.powerLevel = std::min(block.powerLevel, profile->carriedPowerLevel);
    }
    return true;
}

void PlayerInfo::applySave(SavePacket& packet, bool bShort, const SavedPlayer& block)
{
    // A short save leaves score, lives, food and the extra-life schedule as they are, and sets
    // only missiles and the ship's state.
    if (!bShort) {
        score = block.score;
        lives = block.lives;
        food = block.food;
        nextExtraLifeScore = block.nextExtraLifeScore;
        extraLifeStep = block.extraLifeStep;
    }
    missiles = block.missiles;
    // The satellites get their ids before their docks name them.
    packet.registerCreated();
    if (PlayerObject* s = getShip())
        s->applySave(block);
}

void PlayerInfo::construct(uint32_t newOwnerId, int slot, const std::wstring& newName)
{
    PlayerConstructCall m;
    m.ownerId = newOwnerId;
    m.slot = slot;
    // The name is cut to MAX_NAME before sending, so the receiver's length check passes.
    m.name = newName.substr(0, MAX_NAME);
    m.call(this);
}

void PlayerInfo::local_construct(uint32_t newOwnerId, int slot, const std::wstring& newName)
{
    GameControllerFace* gc = currentGameController();
    int difficulty = gc ? gc->difficulty : 0;
    OVX_ASSERT_TEXT(difficulty <= 2, L"GC->difficulty<=2");
    // Example: difficulty 1 picks 3000, so the first extra life and each step after it come at
    // 3,000,000 points. A negative difficulty is taken as 0.
    static constexpr int32_t STEPS[3] = {1000, 3000, 10000};
    int32_t step = STEPS[std::max(difficulty, 0)] * 1000;
    nextExtraLifeScore = step;
    extraLifeStep = step;
    ownerId = newOwnerId;
    playerID = slot;
    name = newName;
    // Without a game controller, no ship is made.
    if (gc)
        PlayerObject::createFor(this, gc);
}

void PlayerInfo::setOwner(uint32_t newOwnerId, const std::wstring& newName)
{
    PlayerSetOwnerCall m;
    m.ownerId = newOwnerId;
    m.name = newName.substr(0, MAX_NAME);
    m.call(this);
}

void PlayerInfo::local_setOwner(uint32_t newOwnerId, const std::wstring& newName)
{
    ownerId = newOwnerId;
    name = newName;
}

void PlayerInfo::setLives(int n)
{
    sendInts<PlayerSetLivesCall>(this, {n});
}

void PlayerInfo::local_setLives(int n)
{
    // Once the player is out of lives, later values are ignored. local_setLives sets the flag but
    // never clears it.
    if (bOutOfLives)
        return;
    lives = n;
    if (n <= 0)
        bOutOfLives = true;
}

void PlayerInfo::setExtraLife(int nextScore, int step)
{
    sendInts<PlayerSetExtraLifeCall>(this, {nextScore, step});
}

void PlayerInfo::local_setExtraLife(int nextScore, int step)
{
    nextExtraLifeScore = nextScore;
    extraLifeStep = step;
}

void PlayerInfo::setMissiles(int n)
{
    sendInts<PlayerSetMissilesCall>(this, {n});
}

void PlayerInfo::setFood(int n)
{
    sendInts<PlayerSetFoodCall>(this, {n});
}

void PlayerInfo::local_setFood(int n)
{
    food = n;
    // Reaching FOOD_PER_MISSILE trades the food for a missile and the extra-missile bonus. Those
    // two go out as their own calls, while food is reset here directly.
    if (food >= FOOD_PER_MISSILE) {
        setMissiles(missiles + 1);
        giveBonus(BonusTable::EXTRA_MISSILE, 0);
        food = 0;
    }
}

void PlayerInfo::addPoints(int points)
{
    sendInts<PlayerAddPointsCall>(this, {points});
}

void PlayerInfo::local_addPoints(int points, bool bEvenOutOfLives)
{
    // While out of lives, points are dropped unless the caller passes bEvenOutOfLives.
    if (bOutOfLives && !bEvenOutOfLives)
        return;
    score = addPointsTo(score, points);
    GameControllerFace* gc = currentGameController();
    if (gc)
        gc->waveStats.score = addPointsTo(gc->waveStats.score, points);
    // A step of 0 (or less) would give lives without end: the schedule then
    // gives none. The extra life's bonus adds points in here again: only the
    // outermost call runs the schedule, so a sum that passes many steps at
    // once awards them in a loop, not in a recursion as deep as the steps.
    // Past the top of int32 the schedule ends.
    while (!awardingLives && extraLifeStep > 0 && score >= nextExtraLifeScore) {
        const int64_t next = int64_t{nextExtraLifeScore} + extraLifeStep;
        // Example: a target of 2,140,000,000 plus a step of 10,000,000 passes INT32_MAX. The
        // target becomes INT32_MAX and the step becomes 0, which stops the loop after this award.
        setExtraLife(static_cast<int>(std::min<int64_t>(next, INT32_MAX)), next > INT32_MAX ? 0 : extraLifeStep);
        awardingLives = true;
        giveBonus(BonusTable::EXTRA_LIFE, 0);
        awardingLives = false;
        setLives(lives + 1);
    }
    // The green +points text shows only on clients, only for gains, and only when the points
    // indicator is unlocked.
    if (gc && points > 0 && gc->unlockables[GameControllerFace::UNLOCKABLE_POINTS_INDICATOR]) {
        if (ClientOnlyBlock block; !block.bSkip)
            if (PlayerObject* s = getShip())
                s->showDriftingText(L"+" + std::to_wstring(points), 0xFF00FF00u, 0.75, 0.0f);
    }
}

void PlayerInfo::giveBonus(int type, int amount)
{
    // A type the table lacks is a fault of this machine's code, never sent.
    BonusTable::of(type);
    sendInts<PlayerGiveBonusCall>(this, {type, amount});
}

void PlayerInfo::local_giveBonus(int type, int amount)
{
    const BonusKind& kind = BonusTable::of(type);
    GameControllerFace* gc = currentGameController();
    std::wstring label = languageText(BonusTable::LABEL_TEXT + type);
    std::wstring second = BonusTable::secondLineOf(type, amount);
    // Without a controller, points use planet 0. For example, early bird on planet 2 gives (2 + 1)
    // x 1000 = 3000, and since its second line comes back empty it shows that 3000.
    int32_t points = BonusTable::pointsOf(type, amount, gc ? gc->planet : 0);
    if (points > 0) {
        addPoints(points);
        if (second.empty())
            second = formatNumberGrouped(points);
    }
    // The popup and sound appear only on a client that owns this player, and only when the HUD
    // offers a popup list.
    if (ClientOnlyBlock block; !block.bSkip && isLocalPlayer()) {
        GameRootFace* root = currentGameRoot();
        HudFace* hud = root ? root->getHud() : nullptr;
        if (OvxBase* list = hud ? hud->getBonusPopupList() : nullptr) {
            list->addChild(new BonusPopup(kind.colour, hud->getPopupPlacement(), label, second));
            // The data set holds every bonus sound (the asset suite checks).
            if (Sound* sound = soundOrNull(kind.sound))
                playSound(sound, 1.0f);
        }
    }
}

void PlayerInfo::sendChatMessage(const std::wstring& text)
{
    PlayerChatCall m;
    // Chat is cut to MAX_CHAT before sending, so it passes the receiver's length check.
    m.text = text.substr(0, MAX_CHAT);
    m.call(this);
}

void PlayerInfo::local_sendChatMessage(const std::wstring& text)
{
    NetRole* role = NetRole::getCurrent();
    // The text goes in as an argument, never as a format.
    if (NetHost::consoleLine)
        NetHost::consoleLine(format(L"%s %s |   %s", role && role->isServer ? L"S      " : L"     C ",
                                    L"PlayerInfo::local_sendChatMessage", (L"Chat message: " + text).c_str()));
    // On each machine the line goes to the system messages and is also spoken by the ship.
    if (GameRootFace* root = currentGameRoot())
        root->addSystemMessage(name + L": " + text, true);
    if (PlayerObject* s = getShip())
        s->say(0, text, 0.0f);
}

void PlayerInfo::setPointerEcho(float x, float y)
{
    PlayerPointerEchoCall m;
    m.a = Packet::quantizeFloat(x);
    m.b = Packet::quantizeFloat(y);
    m.call(this);
}

void PlayerInfo::local_setPointerEcho(float x, float y)
{
    pointerEcho[0] = x;
    pointerEcho[1] = y;
    pointerEcho[2] = 0.0f;
}

void PlayerInfo::setPing(float value)
{
    PlayerPingCall m;
    m.value = Packet::quantizeFloat(value);
    m.call(this);
}

void PlayerInfo::onEnemyKilled()
{
    // Each kill restarts the chain window and counts one more kill. tick ends the chain once more
    // than a second passes after the last kill.
    chainTime = lastTickTime;
    ++chainCount;
    // The server's decision, sent from server-only code: a kill runs on
    // every machine, and a call made there would stay on the server.
    if (ServerOnlyBlock block; !block.bSkip) {
        GameControllerFace* gc = currentGameController();
        // Early bird is granted when the wave has recorded no kills yet and is under 5 seconds
        // old.
        if (gc && gc->waveStats.enemiesKilled == 0 && gc->waveStats.waveTime < 5.0)
            giveBonus(BonusTable::EARLY_BIRD, 0);
    }
}

void PlayerInfo::tick(double time, double dt)
{
    // This is stored before anything else runs, so onEnemyKilled stamps the chain with the latest
    // tick's time.
    lastTickTime = time;
    OvxBase::tick(time, dt);
    NetRole* role = NetRole::getCurrent();
    // Clients sample input here. Only the server goes on past the return, and with no role nothing
    // more runs.
    if (role && !role->isServer)
        sampleInput(time, dt);
    if (!role || !role->isServer)
        return;
    expireInputEdges();
    // Example: five kills, each within a second of the last, followed by a quiet second give a
    // multi-kill with amount 5, worth 5 x 100 = 500 points, if no missile was used in the wave.
    // Chains of three kills or fewer give nothing, but the chain is reset either way.
    if (chainCount > 0 && time > chainTime + 1.0) {
        GameControllerFace* gc = currentGameController();
        if (gc && gc->waveStats.missilesUsed == 0 && chainCount > 3) {
            giveBonus(BonusTable::MULTI_KILL, chainCount);
            gc->waveStats.largestMultikill = std::max(gc->waveStats.largestMultikill, chainCount);
        }
        chainCount = 0;
    }
    // The round trip of the owner's connection; a player of the server's
    // own machine has none.
    const Node* node = ownerId != role->hostUID ? role->findNodeByUID(ownerId) : nullptr;
    // The owner's ping is 0 when its node is not found.
    ownerPing = node ? node->ping : 0.0;

    if (role->bNetTick) {
        // On net ticks the pointer echo goes out every 10th tick and the ping every 20th. The ping
        // stops once the owner is gone.
        if (role->netTickCount % 10 == 0)
            setPointerEcho(inputPointer.x, inputPointer.y);
        if (role->netTickCount % 20 == 0 && ownerId != OWNER_GONE)
            setPing(static_cast<float>(ownerPing));
    }
}
