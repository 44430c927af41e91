/*
 * Runs the game client role with its own overlay: a message layer holding a small log of at most
 * four lines, pinned to a bottom corner chosen by reading direction. The first client made
 * installs the game's hook for system lines; the hook sends each line to the log of the client
 * role currently running, or else to the installer's log. Each tick advances the role and then the
 * overlay. Rendering draws the role's view, then the stats and overlay (skipped for the second
 * player). Connects, disconnects and refusals become log lines, and master-server datagrams are
 * diverted to the net manager before normal client handling.
 */
#include "game/screens/net/GameClient.h"

#include "engine/core/SystemUtils.h"
#include "engine/net/Node.h"
#include "engine/present/Context.h"
#include "engine/present/FontQuad.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/ContextMenu.h"
#include "game/app/menu/MessageViewer.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/LogicalScreen.h"
#include "game/screens/net/ContextNetManager.h"
#include "game/screens/net/NetTick.h"

namespace {

constexpr int KEY_F2 = 60;
constexpr int CONNECTEDTO = 646;
constexpr int DISCONNECTEDFROM = 647;
constexpr int LOG_LINES = 4;
constexpr double LOG_SHOWN = 4.0; // seconds: 3 shown, the last one fading
constexpr int ALIGN_RIGHT_RAISED = 0x28;
constexpr int ALIGN_LEFT_RAISED = 0x22;

// The client that installed the game's hook for system lines; each line
// goes to the log of the client role running it.
GameClient* messageClient = nullptr;

} // namespace

GameClient::GameClient(int gametype, const std::wstring& product, double version_, const std::wstring& name)
    : Client(gametype, product, version_, name, netTickFor(gametype))
{
    messageLayer = new Context();
    clientLog = new MessageViewer();
    clientLog->bHidden = true;
    clientLog->maxLines = LOG_LINES;
    clientLog->fadeDuration = LOG_SHOWN;
    clientLog->bAnchorBottom = true;
    clientLog->bDimOlder = true;
    clientLog->font = findFont(L"fontSmall");
    clientLog->lineStep = clientLog->font ? static_cast<float>(clientLog->font->fontHeightRaw) : 0.0f;
    const float halfW = static_cast<float>(LOGICAL_WIDTH) / 2.0f;
    const float halfH = static_cast<float>(LOGICAL_HEIGHT) / 2.0f;
    // A negative reading sign means right-to-left: the log goes to the bottom-left corner with
    // left-aligned text, otherwise to the bottom-right with right-aligned text.
    const bool bRightToLeft = ContextMenu::readingSignInt < 0;
    clientLog->position = Vector3(bRightToLeft ? -halfW : halfW, -halfH, 0.0f);
    clientLog->textFlags = bRightToLeft ? ALIGN_LEFT_RAISED : ALIGN_RIGHT_RAISED;
    messageLayer->addChild(clientLog);
    // Only the first client installs the hook, so a second client created later leaves it pointing
    // at the first.
    if (!messageClient) {
        messageClient = this;
        MyRootObject::messageViewer = [](const std::wstring& text) {
            if (auto* running = dynamic_cast<GameClient*>(NetRole::getCurrent()))
                running->clientLog->addMessage(text);
            else if (messageClient)
                messageClient->clientLog->addMessage(text);
        };
    }
}

GameClient::~GameClient()
{
    // Only the client that installed the hook removes it; deleting any other client leaves the
    // hook in place.
    if (messageClient == this) {
        messageClient = nullptr;
        MyRootObject::messageViewer = nullptr;
    }
    delete messageLayer;
    messageLayer = nullptr;
    clientLog = nullptr;
}

void GameClient::tick(double time_, double dt_)
{
    Client::tick(time_, dt_);
    messageLayer->tick(time_, dt_);
}

void GameClient::render()
{
    // With cheats allowed, holding F2 hides the whole client view, game and overlay alike.
    if (GameController::cheatsAllowed && GameController::cheatsAllowed() && controlHeld &&
        controlHeld(KEY_F2, false))
        return;
    NetRole::render();
    // The second player's client draws only the role's view, never stats or its own log.
    if (bSecondPlayer)
        return;
    if (root) {
        // Makes this client the current role while its stats are drawn.
        Scope scope(this);
        drawStats(statsPosition.x, statsPosition.y, statsPosition.z, findFont(L"fontTiny"));
    }
    messageLayer->render();
}

void GameClient::onConnect(Node* node)
{
    Client::onConnect(node);
    clientLog->addMessage(format(languageText(CONNECTEDTO).c_str(), node->address.toString().c_str()));
}

void GameClient::onDisconnect(Node* node)
{
    Client::onDisconnect(node);
    clientLog->addMessage(format(languageText(DISCONNECTEDFROM).c_str(), node->address.toString().c_str()));
}

void GameClient::onRefused(const std::wstring& reason)
{
    clientLog->addMessage(reason);
    // A refusal also reaches the net manager's screen log, when that screen exists.
    if (ContextNetManager* manager = ContextNetManager::current())
        manager->log(format(L"%s failure: %s", L"CLIENT", reason.c_str()));
}

void GameClient::serviceInPacket(Packet& datagram)
{
    // Master-server datagrams go to the net manager and never reach the client protocol.
    if (ContextNetManager::routeMasterServerPacket(datagram))
        return;
    Client::serviceInPacket(datagram);
}

RootObject* GameClient::createRootObject()
{
    return new MyRootObject;
}
