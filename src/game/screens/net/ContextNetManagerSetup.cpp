// The net manager's game set-up: the sockets and roles of each game type,
// their reset, hosting, the local client of a network game and the
// local-network fallback.
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/Product.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetConnection.h"
#include "engine/present/DrawPreparation.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Texture.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/menu/MessageViewer.h"
#include "game/app/menu/WorldMap.h"
#include "game/screens/net/ContextNetManager.h"
#include "game/screens/net/GameClient.h"
#include "game/screens/net/GameServer.h"
#include "platform/System.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int NETMANAGERCREATELOCAL = 678;
constexpr int NETMANAGERCREATESERVER = 686;
constexpr int LOCAL_PLAYERS = 1;
constexpr int TWO_PLAYERS = 2;

NetAddress localhost(uint16_t port)
{
    NetAddress a;
    if (!a.setBoth(port, L"localhost"))
        a = NetAddress(NetAddress::LOCALHOST, port);
    return a;
}

// A new endpoint; a socket that could not be opened says why in the log.
NetConnection* openConnection(const NetAddress& local)
{
    auto* c = new NetConnection(local);
    if (!c->isOpen())
        ovxLogFrom(L"ContextNetManager::openConnection",
                   format(L"No socket on %s: %s", local.toString().c_str(), c->failure.c_str()));
    return c;
}

void giveOwnConnection(NetHost& role, const NetAddress& local)
{
    role.connection = openConnection(local);
    role.bOwnsConnection = true;
}

// What every game draws in its first seconds, whatever its wave: the star
// field, the heads-up display and its fonts, the ship with its exhaust and
// its arrival, the first weapon's shot, eggs and droppings, explosions,
// smoke, sparks and feathers, the power-ups topped up before a wave, and
// what kills drop (coins, food, keys, gifts: made in play, after any
// wave's build), and the chicken's face, wings and bodies (the campaign's
// commonest enemy: its face sheet alone takes a frame's time to make). A
// wave's other textures are made when it is built.
constexpr const wchar_t* GAME_TEXTURES[] = {
    L"starfield",       L"hud",          L"hudHeat",        L"gui-game-scoreboard", L"hud-touchscreen",
    L"fontTinyTex1",    L"fontSmallOutlineTex1", L"fontMediumTex1", L"spaceshipClassic", L"exhaustSpaceship",
    L"particleExhaust", L"godcorona2",   L"ringB",          L"bulletIon",           L"egg",
    L"eggBreak",        L"bulletDroppings", L"explosion",   L"smoke",               L"spark",
    L"feather",         L"circleBlur",   L"atom",           L"coin",                L"food",
    L"key",             L"giftbox",      L"giftbow",        L"chickenFace",         L"chickenWings",
    L"chickenBodyStripes", L"chickenBodyMetal",
};

// The textures above that are registered.
std::vector<Texture*> gameTextures()
{
    std::vector<Texture*> textures;
    if (!ovx || !ovx->pResourceManager)
        return textures;
    for (const wchar_t* name : GAME_TEXTURES)
        if (auto* t = dynamic_cast<Texture*>(ovx->pResourceManager->find(false, name)))
            textures.push_back(t);
    return textures;
}

} // namespace

void ContextNetManager::start()
{
    // Roles leave themselves current when made: the menus run with none.
    NetRole::Scope scope(nullptr);
    reset();
    messageViewer->lines.clear();
    // Whatever the game shows first, its first frames draw without the
    // device building code for their render states, growing its working
    // memory for a crowded frame, or making the textures every game shows
    // and readying each for sampling.
    if (OvxGraphics* g = ovx ? ovx->pOvxGraphics : nullptr; g && g->dxDevice) {
        const double started = platform::monotonicSeconds();
        prepareDraws(*g->dxDevice);
        prepareBusyFrame(*g->dxDevice, g->backBufferWidth, g->backBufferHeight);
        const double readied = platform::monotonicSeconds();
        const std::vector<Texture*> textures = gameTextures();
        int made = 0;
        for (Texture* t : textures)
            made += prepareTexture(*t) ? 1 : 0;
        prepareFirstDraws(*g->dxDevice, textures);
        const double texturesMade = platform::monotonicSeconds();
        // Last: the busy frame and the textures' decoding left the heap
        // holes that the first crowded frames of play reuse.
        const size_t resident = platform::makeHeapResident();
        ovxLogFrom(L"ContextNetManager::start",
                   format(L"Render states readied in %.3lf s, %d textures made (and all drawn once) in %.3lf s, "
                          L"%.1lf MB of heap made resident in %.3lf s.",
                          readied - started, made, texturesMade - readied, static_cast<double>(resident) / (1 << 20),
                          platform::monotonicSeconds() - texturesMade));
    }
    switch (gametype) {
    case GAME_LOCAL:
        startLocalGame();
        setStateNow(WAITING_FOR_LOCAL);
        break;
    case GAME_TWO_PLAYERS:
        startTwoPlayerGame();
        setStateNow(WAITING_FOR_LOCAL);
        break;
    case GAME_LAN:
        connection = openConnection(NetAddress(0, 0));
        peerAddress = lanSearchAddress;
        setStateNow(CREATING_LOCAL);
        break;
    case GAME_INTERNET:
        connection = openConnection(NetAddress(0, static_cast<uint16_t>(app.config.serverPort)));
        setStateNow(REGISTERING);
        break;
    case GAME_REPLAY:
        client = new GameClient(gametype, PRODUCT, productVersion(), playerName());
        giveOwnConnection(*client, NetAddress(0, 0));
        client->startPlayback(app.launch.replayFile.empty() ? getNetRecordingPath() : app.launch.replayFile);
        if (ovx)
            intervalsAtReplayStart = ovx->frameIntervals;
        setStateNow(PLAYING);
        break;
    default:
        break;
    }
}

void ContextNetManager::startLocalGame()
{
    const int maxPlayers = gametype == GAME_TWO_PLAYERS ? TWO_PLAYERS : LOCAL_PLAYERS;
    server = new GameServer(gametype, maxPlayers, PRODUCT, productVersion(), playerName());
    giveOwnConnection(*server, localhost(0));
    server->start();
    client = new GameClient(gametype, PRODUCT, productVersion(), playerName());
    giveOwnConnection(*client, localhost(0));
    server->allowPeer(client->connection->address);
    recordIfAsked();
    client->start(localhost(server->connection->address.port));
}

void ContextNetManager::startTwoPlayerGame()
{
    startLocalGame();
    secondClient = new GameClient(gametype, PRODUCT, productVersion(), playerName());
    secondClient->bSecondPlayer = true;
    secondClient->bSilent = true;
    giveOwnConnection(*secondClient, localhost(0));
    server->allowPeer(secondClient->connection->address);
    secondClient->start(localhost(server->connection->address.port));
}

void ContextNetManager::hostNow()
{
    if (createHostServer())
        setStateNow(CREATING_LOCAL);
}

bool ContextNetManager::createHostServer()
{
    if (!connection || server) {
        ovxLogFrom(L"ContextNetManager::hostNow", connection ? L"A server exists already." : L"No socket to host on.");
        return false;
    }
    NetRole::Scope scope(nullptr);
    bHost = true;
    const int maxPlayers = std::clamp(app.config.maxPlayers, 2, LAN_MAX_PLAYERS);
    server = new GameServer(gametype, maxPlayers, PRODUCT, productVersion(), playerName());
    server->connection = connection;
    server->bOwnsConnection = false;
    server->start();
    return true;
}

void ContextNetManager::createLocalClient()
{
    NetRole::Scope scope(nullptr);
    log(languageText(NETMANAGERCREATELOCAL));
    client = new GameClient(gametype, PRODUCT, productVersion(), playerName());
    recordIfAsked();
    if (bHost && server) {
        giveOwnConnection(*client, NetAddress(0, 0));
        client->start(localhost(server->connection->address.port));
    } else {
        client->connection = connection;
        client->bOwnsConnection = false;
        client->start(peerAddress);
    }
    setStateNow(WAITING_FOR_LOCAL);
}

void ContextNetManager::recordIfAsked()
{
    const std::wstring& file = app.launch.recordFile;
    if (client && !file.empty() && client->startRecording(file))
        ovxLogFrom(L"ContextNetManager::recordIfAsked", L"Recording the game into " + file);
}

void ContextNetManager::localNetworkFallback()
{
    NetRole::Scope scope(nullptr);
    log(languageText(NETMANAGERCREATESERVER));
    delete client;
    client = nullptr;
    bHost = true;
    server = new GameServer(gametype, LAN_MAX_PLAYERS, PRODUCT, productVersion(), playerName());
    delete connection;
    connection = openConnection(NetAddress(0, lanServerPort));
    server->connection = connection;
    server->bOwnsConnection = false;
    server->start();
    setStateNow(WAITING_FOR_REMOTE);
}

void ContextNetManager::reset()
{
    NetRole::Scope scope(nullptr);
    ovxLogFrom(L"ContextNetManager::reset", L"Resetting...");
    if (worldMap) {
        removeChild(worldMap);
        delete worldMap;
        worldMap = nullptr;
    }
    delete client;
    client = nullptr;
    delete secondClient;
    secondClient = nullptr;
    delete server;
    server = nullptr;
    bHost = false;
    if (gametype == GAME_INTERNET && connection)
        sendLeave();
    delete connection;
    connection = nullptr;
    const uint32_t first = privateRandomStep();
    const uint32_t second = privateRandomStep();
    requestId = (second & 0xFFFF0000u) | (first >> 16);
    ovxLogFrom(L"ContextNetManager::reset", L"Reset OK.");
}
