/*
 * Runs a network game session as a menu screen. A state machine moves from registering with the
 * master server through matching, hosting or joining, to playing and stopped, logging each step in
 * a message viewer. tickContents drives it each frame: the server, menu and clients tick, a
 * countdown with a progress bar fires onTimerExpired, tickState polls replies and connections, and
 * the buttons are polled while no client is in play. Each change of state goes through
 * setStateNow, which runs onStateChange and enterState once. The constructor registers the manager
 * as the application's netManager, which current and routeMasterServerPacket use to pass it
 * in-game master-server datagrams.
 */
#include "game/screens/net/ContextNetManager.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/FramePhaseLog.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Product.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/Packet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/OvxNetwork.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/SoundStream.h"
#include "engine/present/Texture.h"
#include "game/app/ContextManager.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/ProgressBar.h"
#include "game/app/ScreenFader.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/MessageViewer.h"
#include "game/app/menu/WorldMap.h"
#include "game/flow/MyRootObject.h"
#include "game/screens/net/MasterServerProtocol.h"
#include "game/screens/net/GameClient.h"
#include "game/screens/net/GameServer.h"
#include "game/screens/scores/ContextHallOfFame.h"

#include <algorithm>
#include <cwchar>

namespace {

// These are text indexes passed to languageText for log lines and button labels.
constexpr int CANCEL = 453;
constexpr int TRYAGAIN = 668;
constexpr int STARTANYWAY = 669;
constexpr int STOP = 462;
constexpr int NETMANAGERRECEIVEDERROR = 670;
constexpr int NETMANAGERMATCHEDWITH = 671;
constexpr int NETMANAGERREGISTERING = 672;
constexpr int NETMANAGERREGISTRATIONOK = 673;
constexpr int NETMANAGERLOCALHOST = 674;
constexpr int NETMANAGERREMOTEHOST = 675;
constexpr int NETMANAGERWAITINGFORMATCH = 676;
constexpr int NETMANAGERATTEMPTNORESPONSE = 681;
constexpr int NETMANAGERRUNWIZARD = 682;
constexpr int NETMANAGERNOGAMES1 = 683;
constexpr int NETMANAGERNOGAMES2 = 684;
constexpr int NETMANAGERNOGAMES3 = 685;
constexpr int NETMANAGERWAITINGFORREMOTE = 677;
constexpr int NETMANAGERWAITLOCALCONNECT = 679;
constexpr int NETMANAGERPLAY = 680;
constexpr float CANCEL_WIDTH = 160.0f;
constexpr float MAP_Y = -140.0f;
constexpr float MAP_SCALE = 0.25f;
constexpr int MAP_PIN = 1;
constexpr double TIMER_TOLERANCE = 1e-9; // seconds

void showButton(MenuItemButton* item, bool bShown)
{
    // A hidden button is also disabled, so it can take no click either.
    item->bHidden = !bShown;
    item->bDisabled = !bShown;
}

} // namespace

// LAN searches go to the IPv4 broadcast address, all ones, on LAN_PORT.
NetAddress ContextNetManager::lanSearchAddress{0xFFFFFFFFu, LAN_PORT};
uint16_t ContextNetManager::lanServerPort = LAN_PORT;

ContextNetManager::ContextNetManager(GlobalGame& app_, int gametype_, bool bFriendsGame_, bool bDoNotMatch_)
    : gametype(gametype_), bFriendsGame(bFriendsGame_), bDoNotMatch(bDoNotMatch_), app(app_)
{
    bDeleteOnClose = 1;
    bEscapeCloses = 0;
    underlay = app.menuBackground;
    const float X = static_cast<float>(rightColumnX);
    const float Y = static_cast<float>(topRowY);

    messageViewer = new MessageViewer();
    messageViewer->position = Vector3(0.0f, Y, 0.0f);
    addChild(messageViewer);

    cancelItem = new MenuItemButton(Vector3(80.0f - X, -Y, 0.0f), languageText(CANCEL), L"");
    cancelItem->setWidth(CANCEL_WIDTH);
    tryAgainItem = new MenuItemButton(Vector3(0.0f, -Y, 0.0f), languageText(TRYAGAIN), L"");
    startAnywayItem = new MenuItemButton(Vector3(0.0f, -Y, 0.0f), languageText(STARTANYWAY), L"");
    for (MenuItemButton* item : {cancelItem, tryAgainItem, startAnywayItem})
        addItem(item);
    showButton(tryAgainItem, false);
    showButton(startAnywayItem, false);

    auto* sheet = ovx && ovx->pResourceManager
                      ? dynamic_cast<Texture*>(ovx->pResourceManager->find(false, L"percentageBar"))
                      : nullptr;
    progressBar = new ProgressBar(sheet, 0, 1);
    progressBar->position = Vector3(0.0f, -Y, 0.0f);
    progressBar->bHidden = true;
    addChild(progressBar);

    ovxLogFrom(L"ContextNetManager::ContextNetManager",
               format(L"Starting net manager for gametype %d, bFriendsGame=%d, bDoNotMatch=%d", gametype,
                      bFriendsGame ? 1 : 0, bDoNotMatch ? 1 : 0));
    // The manager is registered before start(), so current() already finds it while start runs.
    app.highlightedHighScore = -1;
    app.netManager = this;
    start();
}

ContextNetManager::~ContextNetManager()
{
    reset();
    // The pointer is cleared only if it still points here, since a newer manager may have replaced
    // it.
    if (app.netManager == this)
        app.netManager = nullptr;
}

ContextNetManager* ContextNetManager::current()
{
    GlobalGame* game = getGlobalGame();
    return game ? dynamic_cast<ContextNetManager*>(game->netManager) : nullptr;
}

NetAddress ContextNetManager::masterServerAddress(const GameConfiguration& config)
{
    const uint8_t* b = config.masterServer;
    // The first two bytes hold the address family, low byte first. The next two hold the port and
    // the last four the IPv4 address, both high byte first: port bytes 0x1F 0x90 give 8080. Any
    // other family gives 0:0, which the senders and readers treat as no master server.
    if ((b[0] | (b[1] << 8)) != NetAddress::FAMILY_INET)
        return NetAddress(0, 0);
    const auto port = static_cast<uint16_t>((b[2] << 8) | b[3]);
    const uint32_t ip = (uint32_t{b[4]} << 24) | (uint32_t{b[5]} << 16) | (uint32_t{b[6]} << 8) | b[7];
    return NetAddress(ip, port);
}

bool ContextNetManager::routeMasterServerPacket(Packet& datagram)
{
    GlobalGame* game = getGlobalGame();
    if (!game)
        return false;
    const NetAddress master = masterServerAddress(game->config);
    // Any datagram from the master server returns true, even when no manager is current to handle
    // it.
    if (master.ip == 0 || datagram.peerAddress != master)
        return false;
    if (ContextNetManager* manager = current())
        manager->onInGameMasterServerPacket(datagram);
    return true;
}

void ContextNetManager::sendToMasterServer(Packet& datagram)
{
    const NetAddress master = masterServerAddress(app.config);
    // 0.0.0.0 would reach this machine on Linux: no master server is set.
    if (!connection || master.ip == 0 || master.port == 0)
        return;
    connection->sendRaw(datagram, master);
}

void ContextNetManager::sendHeartbeat(bool bReplyRequested, bool bHosting)
{
    // Hosting heartbeats need the server for the player count and never ask for a reply.
    OVX_ASSERT_TEXT(!bHosting || server != nullptr, L"server!=NULL");
    OVX_ASSERT_TEXT(!bHosting || !bReplyRequested, L"!bReplyRequested");
    const GameConfiguration& config = app.config;
    MasterServerProtocol::Heartbeat h;
    h.requestId = requestId;
    h.bHosting = bHosting;
    h.bReplyRequested = bReplyRequested;
    h.bDoNotMatch = bDoNotMatch;
    h.bFriendsGame = bFriendsGame;
    h.language = ovx ? ovx->defaultLanguage : 0;
    h.product = PRODUCT;
    h.version = productVersion();
    std::copy(std::begin(config.locationDirection), std::end(config.locationDirection), h.location);
    h.searchRange = config.searchRange;
    h.playerCount = bHosting && server ? server->countNodes() : 0;
    h.maxPlayers = config.maxPlayers;
    h.keyword = config.serverText.toWide();
    Packet datagram(Packet::NETWORK);
    MasterServerProtocol::writeHeartbeat(datagram, h);
    sendToMasterServer(datagram);
    // Every heartbeat pushes the next one a full interval on. A requested reply also starts the
    // REPLY_WAIT countdown, and its expiry while registering counts as a failed attempt.
    nextHeartbeatTime = OvxNetwork::now() + heartbeatInterval;
    if (bReplyRequested)
        setTimer(REPLY_WAIT);
}

void ContextNetManager::sendLeave()
{
    Packet datagram(Packet::NETWORK);
    MasterServerProtocol::writeLeave(datagram);
    sendToMasterServer(datagram);
}

void ContextNetManager::sendProbe(const NetAddress& peer)
{
    if (!connection)
        return;
    Packet datagram(Packet::NETWORK);
    MasterServerProtocol::writeProbe(datagram);
    connection->sendRaw(datagram, peer);
    ovxLogFrom(L"ContextNetManager::sendProbe", format(L"Sent probe to %s.", peer.toString().c_str()));
}

void ContextNetManager::ignoredReply(const std::wstring& why)
{
    int held = 0;
    // Lines are rate-limited; the ones held back are counted and reported with the next line that
    // is let through.
    if (!ignoredLines.allow(OvxNetwork::now(), held))
        return;
    if (held > 0)
        ovxLogFrom(L"ContextNetManager::ignoredReply",
                   format(L"%d more master-server datagrams were ignored.", held));
    ovxLogFrom(L"ContextNetManager::ignoredReply",
               format(L"Master-server datagram ignored: %s.", why.c_str()));
}

void ContextNetManager::onInGameMasterServerPacket(Packet& datagram)
{
    ovxLogFrom(L"ContextNetManager::onInGameMasterServerPacket",
               format(L"Got in-game packet (t=%.3lf).", OvxNetwork::now()));
    const MasterServerProtocol::Reply reply = MasterServerProtocol::readReply(datagram, false);
    if (reply.type != MasterServerProtocol::MATCH)
        return;
    if (!reply.bValid) {
        ignoredReply(reply.problem);
        return;
    }
    // Only a match that names this side as host is acted on: it probes the new peer and delays the
    // next heartbeat by PROBED_HOST_DELAY.
    if (!reply.bHost) {
        ovxLogFrom(L"ContextNetManager::onInGameMasterServerPacket", L"Duplicate packet?");
        return;
    }
    sendProbe(reply.peer);
    nextHeartbeatTime = OvxNetwork::now() + PROBED_HOST_DELAY;
}

void ContextNetManager::readMasterServerReply()
{
    if (!connection)
        return;
    // One datagram is read per call, so each tick handles at most one reply.
    Packet* datagram = connection->receive();
    if (!datagram)
        return;
    const NetAddress master = masterServerAddress(app.config);
    const bool bFromMaster = master.ip != 0 && datagram->peerAddress == master;
    MasterServerProtocol::Reply reply;
    if (bFromMaster)
        reply = MasterServerProtocol::readReply(*datagram, true);
    // By here the reply is parsed, so the datagram can go; one that is the connection's own
    // receive buffer is left to the connection.
    if (!connection->isReceiveBuffer(datagram))
        delete datagram;
    if (!bFromMaster)
        return;
    if (!reply.bValid) {
        ignoredReply(reply.problem);
        return;
    }
    if (state == REGISTERING) {
        if (reply.type == MasterServerProtocol::ERROR_REPLY) {
            log(format(languageText(NETMANAGERRECEIVEDERROR).c_str(), reply.errorText.c_str()));
            setStateNow(STOPPED);
        } else if (reply.type == MasterServerProtocol::REGISTERED) {
            log(languageText(NETMANAGERREGISTRATIONOK));
            heartbeatInterval = reply.interval;
            nextHeartbeatTime = OvxNetwork::now() + heartbeatInterval;
            // With bDoNotMatch the game is hosted straight after registration, without waiting for
            // a peer.
            if (bDoNotMatch)
                hostNow();
            else
                setStateNow(WAITING_FOR_MATCH);
        }
    } else if (state == WAITING_FOR_MATCH && reply.type == MasterServerProtocol::MATCH) {
        // Matches that arrive in any state other than WAITING_FOR_MATCH are dropped here.
        onMatch(reply.peer, reply.bHost, reply.location);
    }
}

void ContextNetManager::onMatch(const NetAddress& peer, bool bHostHere, const float location[3])
{
    bHost = bHostHere;
    peerAddress = peer;
    log(format(languageText(NETMANAGERMATCHEDWITH).c_str(), peer.toString().c_str()));
    // The world map is made on the first match and reused; each later match only moves its pin.
    if (!worldMap) {
        worldMap = new WorldMap(0.0f, MAP_Y, 0.0f, MAP_PIN, MAP_SCALE);
        addChild(worldMap);
    }
    worldMap->setPinDirection(Vector3(location[0], location[1], location[2]));
    // Both sides probe the peer, whether they host or not.
    sendProbe(peerAddress);
    if (bHost) {
        log(languageText(NETMANAGERLOCALHOST));
        OVX_ASSERT_TEXT(server == nullptr, L"server==NULL");
        if (createHostServer())
            setStateNow(WAITING_FOR_REMOTE);
        else
            setStateNow(STOPPED);
    } else {
        log(languageText(NETMANAGERREMOTEHOST));
        setStateNow(HOSTED_ELSEWHERE);
    }
}

void ContextNetManager::onRegistrationTimeout()
{
    // The attempt number is logged before the count rises, so the first timeout reports 1.
    // attempts is reset by every state change, so it counts timeouts within one stay in
    // REGISTERING; after REGISTER_ATTEMPTS of them the manager stops.
    log(format(languageText(NETMANAGERATTEMPTNORESPONSE).c_str(), attempts + 1));
    ++attempts;
    if (attempts >= REGISTER_ATTEMPTS) {
        log(languageText(NETMANAGERRUNWIZARD));
        setStateNow(STOPPED);
    } else {
        sendHeartbeat(true, false);
    }
}

double ContextNetManager::productVersion()
{
    // wcstod reads the leading number of GAME_VERSION and ignores the rest: "1.25 beta" gives
    // 1.25, and a string that starts with no number gives 0.
    return std::wcstod(GAME_VERSION, nullptr);
}

std::wstring ContextNetManager::playerName() const
{
    return app.profiles.getCurrentProfile().getName();
}

void ContextNetManager::log(const std::wstring& line)
{
    messageViewer->addMessage(line);
}

bool ContextNetManager::isClientShown() const
{
    // Replays show the client at once; other games show it only once it has nodes.
    return client && !bFinished && (gametype == GAME_REPLAY || client->countNodes() > 0);
}

void ContextNetManager::setTimer(double seconds)
{
    timerLeft = seconds;
    timerDuration = seconds;
}

void ContextNetManager::setStateNow(int s)
{
    // A repeated request for the state already set is ignored, so enterState runs once per change.
    if (stateGoto == s)
        return;
    stateGoto = s;
    state = s;
    timeInState = 0.0;
    stateLeft = 0.0;
    onStateChange();
}

void ContextNetManager::tickContents(double time_, double dt_)
{
    // The server ticks first, before the menu and the clients, and it also ticks while the menu
    // does not.
    if (server)
        server->tick(time_, dt_);
    const bool bPlaying = state == PLAYING;
    bShowPointer = bPlaying ? 0 : 1;
    bKeyboardNavigation = !bPlaying;
    if (bPlaying) {
        // While playing, the menu underlay is dropped and the menu neither ticks nor takes keys.
        underlay = nullptr;
    } else {
        underlay = app.menuBackground;
        ContextMenu::tickContents(time_, dt_);
    }
    if (client)
        client->tick(time_, dt_);
    if (secondClient)
        secondClient->tick(time_, dt_);

    progressBar->bHidden = !(timerLeft > 0.0);
    if (timerLeft > 0.0) {
        timerLeft -= dt_;
        // The bar shows the share of time left: 1.5 s of 3.0 gives 0.5.
        progressBar->setProgress(timerDuration > 0.0 ? static_cast<float>(timerLeft / timerDuration) : 0.0f);
        // Frames of 20 ms add up to 3.0 s only within rounding.
        if (timerLeft <= TIMER_TOLERANCE)
            onTimerExpired();
    }
    tickState();
    // This is the negation of isClientShown without its bFinished test: the buttons work only
    // while no client is in play.
    if (!client || (gametype != GAME_REPLAY && client->countNodes() == 0))
        pollButtons();
}

void ContextNetManager::tickState()
{
    switch (state) {
    case REGISTERING:
        readMasterServerReply();
        break;
    case WAITING_FOR_MATCH:
        readMasterServerReply();
        if (state == WAITING_FOR_MATCH && OvxNetwork::now() > nextHeartbeatTime)
            sendHeartbeat(false, false);
        break;
    case WAITING_FOR_REMOTE:
        // The host waits until its server has any node before creating its own client.
        if (server && server->countNodes() > 0)
            setStateNow(CREATING_LOCAL);
        break;
    case WAITING_FOR_LOCAL:
        OVX_ASSERT_TEXT(client != nullptr, L"client!=NULL");
        if (client->countNodes() > 0)
            setStateNow(PLAYING);
        break;
    case PLAYING:
        // A hosting Internet game keeps announcing itself to the master server while its server
        // has room.
        if (server && gametype == GAME_INTERNET && OvxNetwork::now() > nextHeartbeatTime && !server->isFull())
            sendHeartbeat(false, true);
        if (client && client->quitReason != NetRole::QUIT_NONE) {
            // How far the replayed game got, for whoever compares it with
            // the recorded game's end.
            if (gametype == GAME_REPLAY)
                if (auto* root = dynamic_cast<MyRootObject*>(client->root)) {
                    ovxLogFrom(L"ContextNetManager::tickState", L"Replay ended at " + root->describeProgress());
                    if (ovx) {
                        ovxLogFrom(L"ContextNetManager::tickState",
                                   L"Replay " + ovx->frameIntervals.since(intervalsAtReplayStart).summary());
                        logFirstSecond(L"Replay");
                    }
                }
            log(client->getQuitReasonText());
            setStateNow(STOPPED);
        }
        break;
    default:
        break;
    }
}

void ContextNetManager::pollButtons()
{
    if (cancelItem->takeClick())
        bFinished = 1;
    // Try again runs start() afresh; Start anyway hosts without a match.
    if (tryAgainItem->takeClick())
        start();
    if (startAnywayItem->takeClick())
        hostNow();
}

void ContextNetManager::logFirstSecond(const wchar_t* what)
{
    // Apart from the rest: the first second is where a start shows.
    const std::vector<std::wstring> lines = framePhases.report();
    ovxLogFrom(L"ContextNetManager::tickState", std::wstring(what) + L" first second " + lines.front());
    for (size_t i = 1; i < lines.size(); ++i)
        ovxLogFrom(L"ContextNetManager::tickState", std::wstring(what) + L" first second long " + lines[i]);
}

void ContextNetManager::onStateChange()
{
    ovxLogFrom(L"ContextNetManager::onStateChange", format(L"State=%d", state));
    // Every state change cancels the timer, resets the attempt count and hides the two recovery
    // buttons before enterState sets up the new state.
    setTimer(0.0);
    attempts = 0;
    showButton(tryAgainItem, false);
    showButton(startAnywayItem, false);
    enterState(state);
}

void ContextNetManager::enterState(int s)
{
    switch (s) {
    case REGISTERING:
        log(languageText(NETMANAGERREGISTERING));
        sendHeartbeat(true, false);
        break;
    case WAITING_FOR_MATCH:
        log(languageText(NETMANAGERWAITINGFORMATCH));
        setTimer(MATCH_WAIT);
        break;
    case WAITING_FOR_REMOTE:
        // A LAN host waits with no time limit and offers Try again instead; other hosts time out
        // after REMOTE_WAIT.
        if (gametype == GAME_LAN)
            showButton(tryAgainItem, true);
        else
            setTimer(REMOTE_WAIT);
        log(languageText(NETMANAGERWAITINGFORREMOTE));
        break;
    case HOSTED_ELSEWHERE:
        setTimer(ELSEWHERE_WAIT);
        break;
    case CREATING_LOCAL:
        createLocalClient();
        break;
    case WAITING_FOR_LOCAL:
        log(languageText(NETMANAGERWAITLOCALCONNECT));
        setTimer(LOCAL_WAIT);
        break;
    case PLAYING:
        log(languageText(NETMANAGERPLAY));
        // Frame phases are recorded from the start of play for the first-second report logged on
        // stopping.
        framePhases.start(FIRST_STRETCH);
        break;
    case STOPPED: {
        if (gametype != GAME_REPLAY)
            logFirstSecond(L"Game");
        log(languageText(STOP));
        showButton(tryAgainItem, true);
        if (app.contextManager && app.contextManager->screenFader)
            app.contextManager->screenFader->target = 0.0f;
        // The client's quit reason is read before reset() runs at the end of this case.
        const bool bGameOver = client && client->quitReason == NetRole::QUIT_GAMEOVER;
        if (gametype == GAME_LOCAL && bGameOver && app.contextManager)
            app.contextManager->pushContext(new ContextHallOfFame(app));
        // Local and two-player games close the screen on stopping; LAN and Internet games stay
        // open with Try again shown.
        if (gametype == GAME_LOCAL || gametype == GAME_TWO_PLAYERS)
            bFinished = 1;
        reset();
        break;
    }
    default:
        break;
    }
}

void ContextNetManager::onTimerExpired()
{
    if (state == REGISTERING) {
        onRegistrationTimeout();
    } else if (state == WAITING_FOR_MATCH) {
        for (int id : {NETMANAGERNOGAMES1, NETMANAGERNOGAMES2, NETMANAGERNOGAMES3})
            log(languageText(id));
        // After MATCH_WAIT the manager keeps waiting and sending heartbeats, but it also offers
        // Start anyway.
        showButton(startAnywayItem, true);
    } else if (state == HOSTED_ELSEWHERE) {
        setStateNow(CREATING_LOCAL);
    } else if (state == WAITING_FOR_LOCAL && gametype == GAME_LAN && !bHost) {
        // A LAN client that is not connected in time calls localNetworkFallback instead of
        // stopping.
        localNetworkFallback();
    } else {
        // Any other expiry stops the session, such as an Internet host's REMOTE_WAIT or LOCAL_WAIT
        // outside a LAN client.
        setStateNow(STOPPED);
    }
}

void ContextNetManager::renderContents()
{
    // The server renders even after the screen has finished; the menu or the clients render only
    // before.
    if (server)
        server->render();
    if (bFinished)
        return;
    if (isClientShown()) {
        client->render();
        if (secondClient)
            secondClient->render();
    } else {
        ContextMenu::renderContents();
    }
}

void ContextNetManager::onActivate(bool bFirst)
{
    ContextMenu::onActivate(bFirst);
    OvxAudio* audio = ovx ? ovx->pOvxAudio : nullptr;
    // On first activation the playing music is set to volume 0 and the audio service forgets it.
    if (bFirst && audio) {
        if (SoundStream* music = audio->getMusic())
            music->setVolume(0.0f, 1.0f);
        audio->forgetMusic();
    }
    // This is set on every activation: LAN and Internet games keep ticking while paused, and the
    // other kinds do not.
    if (ovx)
        ovx->bTickWhilePaused = gametype == GAME_LAN || gametype == GAME_INTERNET;
}

void ContextNetManager::onDeactivate(bool bClosing)
{
    ContextMenu::onDeactivate(bClosing);
    OvxAudio* audio = ovx ? ovx->pOvxAudio : nullptr;
    // Closing brings back the "musicMenu" stream.
    if (bClosing && audio && ovx->pResourceManager)
        audio->setMusic(dynamic_cast<SoundStream*>(ovx->pResourceManager->find(false, L"musicMenu")));
}
