/*
 * Roots the game's networked tree: start makes the player list and the controller as its children,
 * and a local game then tries to resume a saved mission. The server seats connecting players in
 * the list, taking over an unowned seat first, and removes them when they leave. Each tick runs
 * the whole tree, or, while a context overlay such as the pause menu is set, only the root's own
 * state, the player list and the overlay, so the game stands still. Overlay changes and system
 * messages go out as calls to the root and run on each machine through the local_ methods. The
 * chat entry line is owned, ticked and drawn here.
 */
#include "game/flow/MyRootObject.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SavePacket.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetHost.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"
#include "engine/present/Context.h"
#include "engine/present/Sound.h"
#include "game/app/ContextManager.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/ProfileData.h"
#include "game/app/ScreenFader.h"
#include "game/app/GameConfiguration.h"
#include "game/flow/ChatEntryLine.h"
#include "game/flow/CommentUploads.h"
#include "game/flow/GameController.h"
#include "game/flow/GameHud.h"
#include "game/flow/PauseOverlay.h"
#include "game/flow/GameSettings.h"
#include "game/flow/PlayerList.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"
#include "game/player/SavedPlayer.h"
#include "game/player/satellites/Dock.h"

OVX_DEFINE_NETWORKED_CLASS_ID(MyRootObject, RootObject, 0xa0bbd901u)

std::function<void(const std::wstring& text)> MyRootObject::messageViewer;

namespace {

// The profile options 17 to 19 (engine colours) give the first player the
// id of their colour.
constexpr int UNLOCKABLE_GREEN_ENGINE = 17;
constexpr int UNLOCKABLE_ORANGE_ENGINE = 18;
constexpr int UNLOCKABLE_BLUE_ENGINE = 19;

void logLine(const wchar_t* function, const std::wstring& message)
{
    GameController::consoleLine(function, message);
}

// A language text with its one "%s" replaced by `value`, which goes in as
// it stands (a name is never a format).
std::wstring fillText(int id, const std::wstring& value)
{
    std::wstring text = languageText(id);
    // Without a placeholder the text stands as it is, or the value alone when the language has no
    // text for the id.
    const size_t at = text.find(L"%s");
    if (at == std::wstring::npos)
        return text.empty() ? value : text;
    // The +2 skips both placeholder characters: "%s joined." with "Pilot" gives "" + "Pilot" + "
    // joined.".
    return text.substr(0, at) + value + text.substr(at + 2);
}

// Names MyRootObject as the target class of the calls below; root() casts the target to it on that
// basis.
class RootCall : public RPC {
public:
    using RPC::RPC;
    const RuntimeClass* getTargetClass() const override { return &MyRootObject::classRecord; }
    MyRootObject* root() const { return static_cast<MyRootObject*>(target); }
};

class SetOverlayCall : public RootCall {
    OVX_DECLARE_CLASS();

public:
    SetOverlayCall() : RootCall(true, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(overlay);
    }
    // Only a registered context that is not part of the game's tree.
    bool isAcceptable() const override
    {
        auto* context = dynamic_cast<Context*>(overlay);
        // A null overlay fails the cast, so a call without one is refused.
        return RPC::isAcceptable() && context && overlay->objectUID > 0 && !overlay->parent;
    }
    // The cast relies on the Context check in isAcceptable.
    void execute() override { root()->local_setContextOverlay(static_cast<Context*>(overlay)); }
    OvxBase* overlay = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(SetOverlayCall, RPC, classIdOf(L"MyRootObject::setContextOverlay"))

class ClearOverlayCall : public RootCall {
    OVX_DECLARE_CLASS();

public:
    ClearOverlayCall() : RootCall(true, true, false) {}
    void execute() override { root()->local_clearContextOverlay(); }
};
OVX_DEFINE_CLASS_RAW_ID(ClearOverlayCall, RPC, classIdOf(L"MyRootObject::clearContextOverlay"))

// Any player's machine may ask; the server closes only the overlay shown.
class CloseOverlayCall : public RootCall {
    OVX_DECLARE_CLASS();

public:
    CloseOverlayCall() : RootCall(true, false, true) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(overlayId);
    }
    CallOwner getCallOwner() const override { return CallOwner::AnyPeer; }
    void execute() override { root()->server_closeContextOverlay(overlayId); }
    int overlayId = 0;
};
OVX_DEFINE_CLASS_RAW_ID(CloseOverlayCall, RPC, classIdOf(L"MyRootObject::closeContextOverlay"))

class SystemMessageCall : public RootCall {
    OVX_DECLARE_CLASS();

public:
    SystemMessageCall() : RootCall(false, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        // The text is limited to MAX_MESSAGE characters on the wire, the same cut addSystemMessage
        // makes before sending.
        p.doUString(text, MyRootObject::MAX_MESSAGE);
        p.doBool(bBeep);
    }
    void execute() override { root()->local_addSystemMessage(text, bBeep); }
    std::wstring text;
    bool bBeep = false;
};
OVX_DEFINE_CLASS_RAW_ID(SystemMessageCall, RPC, classIdOf(L"MyRootObject::addSystemMessage"))

// A reference shown and set as a property: a value set from outside goes
// through the reference, so that it clears itself like any other.
class RefProperty : public PropertyPointer {
public:
    RefProperty(const std::wstring& name, ObjectRef& ref, const RuntimeClass* kind)
        : PropertyPointer(name, 0, &ref.target, kind), ref(ref)
    {
    }
    void setValue(OvxBase* value) override
    {
        // An object of the wrong class clears the reference rather than being stored in it.
        ref.set(value && value->getClass()->isKindOf(pointeeClass) ? value : nullptr);
    }
    ObjectRef& ref;
};

} // namespace

MyRootObject::~MyRootObject()
{
    // The reference is cleared before the overlay is destroyed, so it is not left holding the
    // destroyed object; the chat line belongs to the root and is deleted with it.
    if (OvxBase* overlay = contextOverlay.target) {
        contextOverlay.set(nullptr);
        overlay->destroy();
    }
    delete chatEntryLine;
    chatEntryLine = nullptr;
}

// The code here sets this reference only from a GameController or a value whose class was checked,
// so the cast is unchecked.
GameController* MyRootObject::getController() const
{
    return static_cast<GameController*>(gameController.target);
}

Context* MyRootObject::getContextOverlay() const
{
    return static_cast<Context*>(contextOverlay.target);
}

GameControllerFace* MyRootObject::getGameController()
{
    return getController();
}

void MyRootObject::netReplicate(Packet& packet)
{
    OvxBase::netReplicate(packet);
    // The locals start from the current references, so a writer sends them; a reader overwrites
    // them with what it reads.
    GameController* newController = getController();
    OvxBase* newList = getPlayerInfoList();
    Context* newOverlay = getContextOverlay();
    packet.doPointer(newController);
    if (packet.bWriting) {
        packet.doPointer2(newList);
    } else {
        // Only a player list is taken for one.
        PlayerList* list = nullptr;
        packet.doPointer(list);
        newList = list;
    }
    packet.doPointer(newOverlay);
    replicateNextObjectUID(packet);
    // A writer is done here. A reader keeps its old references when the packet failed or named an
    // object not yet known, so they never take half a packet.
    if (packet.bWriting || packet.bError || packet.bUnresolved)
        return;
    gameController.set(newController);
    playerInfoList.set(newList);
    contextOverlay.set(newOverlay);
}

void MyRootObject::addPropertiesTo(PropertyContainer* container)
{
    RootObject::addPropertiesTo(container);
    // Each reference is exposed with its expected class, which RefProperty enforces on any value
    // set from outside.
    container->addChild(new RefProperty(L"gameController", gameController, &GameController::classRecord));
    container->addChild(new RefProperty(L"playerInfoList", playerInfoList, &PlayerList::classRecord));
    container->addChild(new RefProperty(L"contextOverlay", contextOverlay, &Context::classRecord));
}

void MyRootObject::start()
{
    NetRole* role = THEROLE;
    auto* list = new PlayerList;
    role->registerObject(list, 0);
    playerInfoList.set(list);
    netAddChild(list);

    // The controller is constructed and its replication and spawn are posted before it is linked
    // under the root, after the list it reads players from.
    auto* gc = new GameController;
    role->registerObject(gc, 0);
    gameController.set(gc);
    gc->construct();
    gc->netPostReplicateAll();
    gc->netPostSpawnAll();
    netAddChild(gc);
    // Only a local game looks for a saved mission, and that needs both the list and the controller
    // made above.
    if (role->gameType == NetRole::GAME_LOCAL)
        resumeSavedMission();
}

void MyRootObject::onPlayerConnected(OvxBase* node)
{
    auto* peer = dynamic_cast<Node*>(node);
    // A node that is not a Node connects with id 0 and an empty name.
    server_playerConnected(peer ? peer->nodeUID : 0, peer ? peer->name : std::wstring(), node);
}

void MyRootObject::onPlayerDisconnected(OvxBase* node)
{
    auto* peer = dynamic_cast<Node*>(node);
    if (!peer) {
        logLine(L"MyRootObject::server_playerDisconnected", L"A connection without an id left.");
        return;
    }
    server_playerDisconnected(peer->nodeUID);
}

void MyRootObject::server_playerConnected(uint32_t connectionId, const std::wstring& connectionName, OvxBase* node)
{
    NetRole* role = THEROLE;
    if (!role || !role->isServer || !getPlayerInfoList())
        return;
    // Names longer than PlayerInfo::MAX_NAME are cut before they are stored or shown.
    const std::wstring name = connectionName.substr(0, PlayerInfo::MAX_NAME);
    // An unowned seat, such as the player a resumed save builds, goes to the newcomer before any
    // new seat is made.
    PlayerInfo* player = findPlayerInfoByOwner(OWNER_NONE);
    if (player) {
        player->setOwner(connectionId, name);
    } else {
        const int id = getAvailablePlayerID();
        if (id >= PlayerInfoFace::MAX_PLAYERS) {
            // The host seats at most four; a fifth connection gets no player.
            logLine(L"MyRootObject::server_playerConnected", L"No seat for player '" + name + L"'.");
            return;
        }
        // A new player is registered, constructed and has its replication and spawn posted before
        // it is linked into the list.
        player = new PlayerInfo;
        role->registerObject(player, 0);
        player->construct(connectionId, id, name);
        player->netPostReplicateAll();
        player->netPostSpawnAll();
        getPlayerInfoList()->netAddChild(player);
    }
    // The role's ownership is set only when the connection has a node.
    if (node)
        role->setOwner(player, node);
    logLine(L"MyRootObject::server_playerConnected", L"Player '" + name + L"' joined.");
    addSystemMessage(fillText(TEXT_PLAYER_JOINED, name), false);
    // Each join reseeds from two private steps: the high half of the second over the high half of
    // the first, so steps 0x12345678 and 0x9ABCDEF0 give 0x9ABC1234.
    const uint32_t first = privateRandomStep();
    const uint32_t second = privateRandomStep();
    reseedRandom((second & 0xFFFF0000u) | (first >> 16));
}

void MyRootObject::server_playerDisconnected(uint32_t connectionId)
{
    // OWNER_NONE is never looked up, as it would match an unowned seat rather than a connection.
    PlayerInfo* player = connectionId == OWNER_NONE ? nullptr : findPlayerInfoByOwner(connectionId);
    if (!player) {
        // Never admitted, or reported twice: nothing to remove.
        logLine(L"MyRootObject::server_playerDisconnected",
                format(L"No player for connection %08x.", static_cast<unsigned>(connectionId)));
        return;
    }
    logLine(L"MyRootObject::server_playerDisconnected", L"Player '" + player->name + L"' left.");
    addSystemMessage(fillText(TEXT_PLAYER_LEFT, player->name), false);
    // The player is only flagged for removal here; getAvailablePlayerID keeps its id taken until
    // the list removes it.
    player->destroy();
}

PlayerInfo* MyRootObject::findPlayerInfoByOwner(uint32_t ownerId)
{
    if (!getPlayerInfoList())
        return nullptr;
    for (BasicLink* c = getPlayerInfoList()->firstChild; c; c = c->next) {
        auto* player = dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
        // Players flagged dead are skipped, so one that is leaving is not found again; the first
        // match in list order wins.
        if (player && !player->bDead && player->ownerId == ownerId)
            return player;
    }
    return nullptr;
}

std::wstring MyRootObject::describeProgress()
{
    auto* controller = dynamic_cast<GameController*>(getGameController());
    // Wave -1 stands for no controller; each player then adds its score and lives, as in "wave 3,
    // score 1200, lives 2".
    std::wstring line = L"wave " + std::to_wstring(controller ? controller->wave : -1);
    if (OvxBase* list = getPlayerInfoList())
        for (BasicLink* c = list->firstChild; c; c = c->next)
            if (auto* player = dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c)))
                line += L", score " + std::to_wstring(player->score) + L", lives " + std::to_wstring(player->lives);
    return line;
}

PlayerInfo* MyRootObject::findLocalPlayerInfo()
{
    NetRole* role = THEROLE;
    // Only a client has a local player: the one owned by this host's id.
    OVX_ASSERT_TEXT(role && !role->isServer, L"THEROLE->isClient()");
    return findPlayerInfoByOwner(role->hostUID);
}

PlayerInfo* MyRootObject::findSoloPlayerInfo()
{
    NetRole* role = THEROLE;
    OVX_ASSERT_TEXT(role && role->gameType == NetRole::GAME_LOCAL, L"THEROLE->gameType==NetRole::GAME_LOCAL");
    OVX_ASSERT_TEXT(countPlayers() == 1, L"countPlayers()==1");
    OvxBase* list = getPlayerInfoList();
    // The first child of the list, which the assertions take to be the only player.
    return list ? dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(list->firstChild)) : nullptr;
}

namespace {

PlayerInfo* childAt(OvxBase* list, int index)
{
    int i = 0;
    // Null past the end, or when the child at that index is not a PlayerInfo.
    for (BasicLink* c = list->firstChild; c; c = c->next, ++i)
        if (i == index)
            return dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
    return nullptr;
}

} // namespace

PlayerInfo* MyRootObject::findRandomPlayerInfo()
{
    // The pick is over every child of the list, including players flagged dead.
    const int n = getPlayerInfoList() ? getPlayerInfoList()->countChildren() : 0;
    if (n == 0)
        return nullptr;
    // Draws from the role's netRandom; the _local variant below draws from the private random
    // instead.
    return childAt(getPlayerInfoList(), THEROLE->netRandom.getI(n));
}

PlayerInfo* MyRootObject::findRandomPlayerInfo_local()
{
    NetRole* role = THEROLE;
    OVX_ASSERT_TEXT(!(role && role->bExecutesOnServer && role->bExecutesOnClient),
                    L"!(THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient)");
    const int n = getPlayerInfoList() ? getPlayerInfoList()->countChildren() : 0;
    if (n == 0)
        return nullptr;
    // The index is the step's high half modulo the count: a step of 0x00050000 with three children
    // picks 5 % 3 = 2.
    return childAt(getPlayerInfoList(), static_cast<int>((privateRandomStep() >> 16) % static_cast<uint32_t>(n)));
}

int MyRootObject::countPlayers()
{
    int n = 0;
    if (!getPlayerInfoList())
        return 0;
    for (BasicLink* c = getPlayerInfoList()->firstChild; c; c = c->next) {
        auto* player = dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
        // Only owned players count, so the unowned player of a resumed save leaves the count at
        // zero until someone takes it over.
        if (player && player->ownerId != OWNER_NONE)
            ++n;
    }
    return n;
}

int MyRootObject::getAvailablePlayerID()
{
    // A player flagged dead is still a child until its list's pass removes
    // it: it keeps its id until then, so a newcomer never shares it.
    if (!getPlayerInfoList() || !getPlayerInfoList()->firstChild) {
        // With an empty list the first player's id comes from the engine-colour unlockables in the
        // order green 1, orange 2, blue 3, else 0; without a profile it is 0.
        const ProfileData* profile = GameSettings::profile ? GameSettings::profile() : nullptr;
        if (!profile)
            return 0;
        if (profile->enabled[UNLOCKABLE_GREEN_ENGINE])
            return 1;
        if (profile->enabled[UNLOCKABLE_ORANGE_ENGINE])
            return 2;
        if (profile->enabled[UNLOCKABLE_BLUE_ENGINE])
            return 3;
        return 0;
    }
    // Ids outside 0..MAX_PLAYER_IDS-1 are ignored; every listed player's id in range is marked,
    // dead ones included.
    bool taken[MAX_PLAYER_IDS] = {};
    for (BasicLink* c = getPlayerInfoList()->firstChild; c; c = c->next) {
        auto* player = dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
        if (player && player->playerID >= 0 && player->playerID < MAX_PLAYER_IDS)
            taken[player->playerID] = true;
    }
    // The lowest free id wins: with 0 and 2 taken, a newcomer gets 1.
    for (int id = 0; id < MAX_PLAYER_IDS; ++id)
        if (!taken[id])
            return id;
    OVX_FAIL(L"No available player IDs!");
    return 0;
}

void MyRootObject::tick(double time, double dt)
{
    // Comment uploads outlive their form: their outcomes are logged here.
    CommentUploads::poll();
    // With no owned player only the uploads are polled: the chat line, the pause check and the
    // game all wait.
    if (countPlayers() == 0)
        return;
    tickChatLine(time, dt);
    // Before the game's tick: the clients take the menu before their turn
    // and tick none of the game in it, so the server pauses this turn too.
    openPauseMenuOnRequest();
    // Only the root's own state ticks, not its children, except the player list, which keeps
    // taking input; the overlay ticks on clients alone.
    if (Context* overlay = getContextOverlay()) {
        // Paused: the players keep sending input, the game stands still.
        StateBase::tick(time, dt);
        if (getPlayerInfoList())
            getPlayerInfoList()->tick(time, dt);
        if (ClientOnlyBlock block; !block.bSkip)
            overlay->tick(time, dt);
    } else {
        // Without an overlay the whole tree ticks, the player list and the controller included.
        OvxBase::tick(time, dt);
    }
}

void MyRootObject::render()
{
    // An overlay is drawn instead of the game; the chat line is drawn over either.
    if (Context* overlay = getContextOverlay())
        overlay->render();
    else
        OvxBase::render();
    if (chatEntryLine)
        chatEntryLine->render();
}

void MyRootObject::setContextOverlay(Context* overlay)
{
    SetOverlayCall m;
    m.overlay = overlay;
    m.call(this);
}

void MyRootObject::clearContextOverlay()
{
    ClearOverlayCall m;
    m.call(this);
}

void MyRootObject::closeContextOverlay(int overlayId)
{
    CloseOverlayCall m;
    m.overlayId = overlayId;
    m.call(this);
}

void MyRootObject::addSystemMessage(const std::wstring& text, bool bBeep)
{
    SystemMessageCall m;
    // The text is cut to MAX_MESSAGE before it is sent, matching what the call serializes.
    m.text = text.substr(0, MAX_MESSAGE);
    m.bBeep = bBeep;
    m.call(this);
}

namespace {

// Marks every registered object of a tree as having had this turn.
void markTurnTaken(OvxBase& node, uint32_t turn)
{
    // Only registered objects are marked, but the walk goes through the children of unregistered
    // ones too.
    if (node.objectUID > 0)
        node.turnTaken = turn;
    for (BasicLink* c = node.firstChild; c; c = c->next)
        markTurnTaken(*static_cast<OvxBase*>(c), turn);
}

} // namespace

void MyRootObject::pauseRestOfTurn()
{
    // An overlay set inside a turn (the controller's state change) pauses
    // what has not ticked yet at once: the clients receive the overlay
    // before their turn and tick none of it, so a frame the server went on
    // with would put it one tick ahead. Between turns this marks only what
    // had its turn already.
    NetRoleBase* role = NetRoleBase::current;
    // Nothing is marked without a role or at turn 0.
    if (!role || role->turn == 0)
        return;
    // The player list is left out, so the players still take their turn and their input while
    // paused, as in tick.
    for (BasicLink* c = firstChild; c; c = c->next) {
        auto* child = static_cast<OvxBase*>(c);
        if (child != getPlayerInfoList())
            markTurnTaken(*child, role->turn);
    }
}

void MyRootObject::local_setContextOverlay(Context* overlay)
{
    // Pausing comes first, before the old overlay goes and the new one is set.
    pauseRestOfTurn();
    if (OvxBase* old = contextOverlay.target; old && old != overlay) {
        // A second overlay replaces the first, which would otherwise be left
        // registered and linked nowhere.
        contextOverlay.set(nullptr);
        old->destroy();
    }
    // On clients the screen fader's target is set to 0 and the overlay activated; setting the
    // overlay already shown keeps it and activates it again.
    if (ClientOnlyBlock block; !block.bSkip) {
        if (ScreenFader* fader = getScreenFader())
            fader->target = 0.0f;
        overlay->onActivate(true);
    }
    // The reference is set only after activation, so the next tick already takes the paused
    // branch.
    contextOverlay.set(overlay);
}

void MyRootObject::local_clearContextOverlay()
{
    Context* overlay = getContextOverlay();
    // Clearing with no overlay does nothing, so a repeated clear is harmless.
    if (!overlay)
        return;
    if (ClientOnlyBlock block; !block.bSkip) {
        if (ScreenFader* fader = getScreenFader())
            fader->target = 0.0f;
        overlay->onDeactivate(true);
    }
    // The reference is cleared before the overlay is destroyed.
    contextOverlay.set(nullptr);
    overlay->destroy();
    if (ServerOnlyBlock block; !block.bSkip && getPlayerInfoList()) {
        // The key or button that closed the overlay must not act in the game.
        for (BasicLink* c = getPlayerInfoList()->firstChild; c; c = c->next)
            if (auto* player = dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c)))
                player->bInputReset = true;
    }
}

void MyRootObject::server_closeContextOverlay(int overlayId)
{
    Context* overlay = getContextOverlay();
    // A request naming an overlay that has since been replaced or closed is ignored; a match sends
    // the clear call to every machine.
    if (overlay && overlay->objectUID == overlayId)
        clearContextOverlay();
}

void MyRootObject::local_addSystemMessage(const std::wstring& text, bool bBeep)
{
    NetRole* role = THEROLE;
    OVX_ASSERT_TEXT(role && !role->isServer, L"THEROLE->isClient()");
    // A viewer installed on messageViewer takes the text; otherwise it only reaches the console
    // log.
    if (messageViewer)
        messageViewer(text);
    else
        logLine(L"MyRootObject::local_addSystemMessage", text);
    // The beep sounds only when asked for, when the role is not silent and when a "messageBeep"
    // sound resource is found.
    if (bBeep && !role->bSilent && ovx && ovx->pResourceManager)
        if (auto* sound = dynamic_cast<Sound*>(ovx->pResourceManager->find(false, L"messageBeep")))
            playSound(sound, 1.0f);
}

HudFace* MyRootObject::getHud()
{
    GameController* gc = getController();
    // Null when there is no controller.
    return gc ? gc->getHud() : nullptr;
}

// --- Chat line and pause menu ---

void MyRootObject::tickChatLine(double time, double dt)
{
    if (ClientOnlyBlock block; !block.bSkip) {
        NetRole* role = THEROLE;
        const bool bChatGame = role->gameType == GAME_NETWORK_SERVER || role->gameType == GAME_NETWORK_CLIENT;
        // A finished line is deleted, and a new one cannot open in that same tick.
        if (chatEntryLine && chatEntryLine->bFinished) {
            delete chatEntryLine;
            chatEntryLine = nullptr;
        } else if (!chatEntryLine && bChatGame && NetRole::controlHeld) {
            const GameConfiguration* cfg = PlayerInfo::controlSettings ? PlayerInfo::controlSettings() : nullptr;
            const int key = cfg ? cfg->keys[GameConfiguration::KEY_CHAT] : 0;
            // A new line opens only in network games, with a chat key configured (0 stands for
            // none), when controlHeld gives true for it with the flag set and false with it clear.
            if (key != 0 && NetRole::controlHeld(key, true) && !NetRole::controlHeld(key, false))
                chatEntryLine = new ChatEntryLine;
        }
    }
    // The line ticks on any machine that holds one, outside the client block.
    if (chatEntryLine)
        chatEntryLine->tick(time, dt);
}

void MyRootObject::openPauseMenuOnRequest()
{
    // Only the server opens the menu, as the overlay call then reaches every machine.
    ServerOnlyBlock block;
    if (block.bSkip || !getPlayerInfoList())
        return;
    for (BasicLink* c = getPlayerInfoList()->firstChild; c; c = c->next) {
        auto* player = dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
        if (!player)
            continue;
        // Ahead of the player's own tick: a key reported in an earlier
        // frame, or the one that closed an overlay, ends here as it would
        // there.
        player->expireInputEdges();
        // Escape and pause both ask for the menu.
        if (player->controlCode != KEY_ESCAPE && player->controlCode != KEY_PAUSE)
            continue;
        // A request while an overlay is already shown opens nothing more.
        if (!getContextOverlay()) {
            auto* menu = new PauseOverlay;
            THEROLE->registerObject(menu, 0);
            setContextOverlay(menu);
        }
        // The scan stops at the first player who asked, whether or not a menu opened, so the
        // players after it have no input edges expired here this tick.
        return;
    }
}

// --- Resuming a saved mission ---

bool MyRootObject::resumeSavedMission()
{
    NetRole* role = THEROLE;
    GameController* gc = getController();
    ProfileData* profile = GameSettings::profile ? GameSettings::profile() : nullptr;
    // Only a server with a controller, a profile and a player list resumes anything.
    if (!role || !role->isServer || !gc || !profile || !getPlayerInfoList())
        return false;
    // A wave save is tried before a planet save; the first one that reads whole is used.
    for (int kind : {GameController::SAVE_WAVE, GameController::SAVE_PLANET}) {
        const auto bytes = profile->loadSavegamePacket(kind);
        if (!bytes)
            continue;
        // A rejected save clears the profile's flag for that kind and is logged.
        auto reject = [&](const wchar_t* why) {
            logLine(L"MyRootObject::start", format(L"Saved mission of type %d not used: %s", kind, why));
            profile->bHasSavedGame[kind] = false;
        };
        SavePacket packet;
        packet.setContent(bytes->data(), static_cast<int>(bytes->size()));
        // Only Dock's saved classes may be created while the packet is read.
        packet.creatableClasses = Dock::savedClasses();
        GameController::SavedBlock block;
        if (!GameController::readSavedBlock(kind, packet, block)) {
            reject(L"the game's block is out of range.");
            continue;
        }
        logLine(L"MyRootObject::start", format(L"Found savegame type %d. ", kind));
        // The player is built at the saved difficulty (its extra-life steps).
        const int32_t oldDifficulty = gc->difficulty;
        gc->difficulty = block.difficulty;
        auto* player = new PlayerInfo;
        role->registerObject(player, 0);
        // The player is built unowned under the name "DummyPlayer"; the first player to connect
        // takes over this seat.
        player->construct(OWNER_NONE, getAvailablePlayerID(), L"DummyPlayer");
        player->netPostReplicateAll();
        player->netPostSpawnAll();
        getPlayerInfoList()->netAddChild(player);
        const bool bShort = kind == GameController::SAVE_PLANET;
        SavedPlayer saved;
        if (!player->readSave(packet, bShort, profile, saved) || !packet.readCleanly()) {
            // Objects the packet created are dropped, the player destroyed and the controller's
            // difficulty restored before the next kind is tried.
            packet.discardCreated();
            player->destroy();
            gc->difficulty = oldDifficulty;
            reject(packet.refusal.empty() ? L"the player's block does not read whole." : packet.refusal.c_str());
            continue;
        }
        // The player's save is applied first, then the wave, then the controller's block.
        player->applySave(packet, bShort, saved);
        gc->setWave(block.wave);
        gc->applySavedBlock(kind, block);
        gc->bResumedFromSave = true;
        gc->netSetStateValue(0);
        // The controller is marked as resumed, its state value reset to 0, and the chapter title
        // is set to come after RESUME_DELAY.
        gc->setState(STATE_CHAPTER_TITLE, RESUME_DELAY);
        // One resumed save ends the search; false means no save was used.
        return true;
    }
    return false;
}
