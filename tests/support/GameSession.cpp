#include "support/GameSession.h"
#include "support/EngineClock.h"
#include "support/KindOf.h"
#include "support/OnPurpose.h"

#include "engine/core/SystemUtils.h"
#include "engine/net/Node.h"
#include "engine/present/Context.h"
#include "game/flow/GameController.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"
#include "game/objects/CollisionShape.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "lang/Language.h"

namespace {

GameEngineStandIn* current = nullptr;

ProfileData* sessionProfile()
{
    return current ? &current->profile : nullptr;
}

bool sessionAllowsWingman()
{
    return current && current->bAllowWingman;
}

} // namespace

GameEngineStandIn::GameEngineStandIn()
{
    ovx = &engine;
    // Both tick times start at the clock's time, so after the first step their span is exactly one
    // testFrameStep.
    engine.timer.previousTick = clock.now;
    engine.timer.lastTick = clock.now;
    language = std::make_unique<Language>();
    language->setCurrentLanguage(0);
    engine.pLanguage = language.get();
    current = this;
    GameSettings::profile = &sessionProfile;
    GameSettings::allowWingman = &sessionAllowsWingman;
}

GameEngineStandIn::~GameEngineStandIn()
{
    current = nullptr;
    // The engine's pointer is cleared before the Language it points to is freed.
    engine.pLanguage = nullptr;
    language.reset();
}

void describeGameObject(OvxBase& object, ObjectView& view)
{
    // Only the first matching kind sets the value; leaveOutOnPurpose runs for every object,
    // whatever matched.
    if (auto* gc = kindOf<GameController>(&object))
        view.value = gc->wave;
    else if (auto* player = kindOf<PlayerInfo>(&object))
        view.value = player->playerID;
    else if (auto* root = kindOf<MyRootObject>(&object))
        view.value = root->countPlayers();
    leaveOutOnPurpose(object, view);
}

namespace {

// Plays for one tick.
class StandInScene : public Context {
public:
    void tickContents(double time_, double dt_) override
    {
        Context::tickContents(time_, dt_);
        // Finished after its first tick, so any scene the overlay stack queues ends at once.
        bFinished = 1;
    }
};

Context* makeStandInScene(const StoryScene&)
{
    return new StandInScene;
}

} // namespace

StandInScenes::StandInScenes()
    : saved(OverlayStack::makeScene)
{
    OverlayStack::makeScene = &makeStandInScene;
}

StandInScenes::~StandInScenes()
{
    OverlayStack::makeScene = saved;
}

void GameSessionFixture::SetUp()
{
    if (bStandInScenes)
        standIns = std::make_unique<StandInScenes>();
    // A suite's own describer is left alone; bOwnDescriber records that this one was installed
    // here, so TearDown clears only that.
    if (!describeObject) {
        describeObject = &describeGameObject;
        bOwnDescriber = true;
    }
    // Every view holds each object's copy (ObjectView::copy), the fields of
    // the table of OnPurpose.h held.
    savedCopyWriter = copyWriter;
    copyWriter = &writeAgreedCopy;
    LockstepFixture::SetUp();
    // The controller is reached only after the base SetUp has built the server's root.
    if (bCampaignHeld) {
        // Clients never count down: the server's is the one to stop.
        GameController& gc = controllerOf(server);
        // No time left and the goal set to the present state keep the controller in its first
        // state.
        gc.stateLeft = 0.0;
        gc.stateGoto = gc.OvxBase::state;
    }
}

RootObject* GameSessionFixture::makeRoot()
{
    return new MyRootObject;
}

void GameSessionFixture::TearDown()
{
    standIns.reset();
    MyRootObject::messageViewer = nullptr;
    NetRole::controlHeld = nullptr;
    if (bOwnDescriber) {
        describeObject = nullptr;
        bOwnDescriber = false;
    }
    copyWriter = savedCopyWriter;
    LockstepFixture::TearDown();
}

void stepEngineClock(GameEngineStandIn& stage)
{
    stage.clock.advance(testFrameStep);
    // previousTick takes lastTick before lastTick moves, keeping their span at one step.
    stage.engine.timer.previousTick = stage.engine.timer.lastTick;
    stage.engine.timer.lastTick = stage.clock.now;
    ++stage.engine.frameNumber;
}

void GameSessionFixture::frame()
{
    // The clock moves before any turn, so every role in the frame reads the same time.
    stepEngineClock(*this);
    ++frameNumber;
    beforeTurn(server);
    server.tick(0, 0);
    for (PipeClient* client : clients) {
        beforeTurn(*client);
        client->tick(0, 0);
    }
    // A client whose session ended is no longer compared: unless the test
    // ended it (leave), its end fails the frame.
    bServerViewCached = true;
    std::vector<PipeClient*> compared;
    for (PipeClient* client : clients) {
        if (!client->link)
            continue;
        if (client->link->state == PipeLink::CONNECTED) {
            expectLockstepHoldingJoinPushes(*client);
            // A client still waiting for its first payload gets the lockstep check but is left out
            // of every later comparison.
            if (bCheckDrawnShips && !client->bFirstPayload) {
                SCOPED_TRACE("frame " + std::to_string(frameNumber) + ", " + clientName(*client) +
                             ": the ships as drawn");
                drawnShips.check(server, *client, testFrameStep);
            }
            if (!client->bFirstPayload)
                compared.push_back(client);
        } else if (client->link->state == PipeLink::DROPPED && bSessionsMustLast && !left.count(client) &&
                   reported.insert(client).second) {
            ADD_FAILURE() << "frame " << frameNumber << ": the session of " << clientName(*client)
                          << " ended: " << client->link->endReason;
        }
    }
    {
        SCOPED_TRACE("frame " + std::to_string(frameNumber));
        nearlyAgreed.check(server, compared);
        drawnHud.check(server, compared, testFrameStep);
    }
    bServerViewCached = false;
}

void GameSessionFixture::expectLockstepHoldingJoinPushes(PipeClient& client)
{
    if (client.bFirstPayload) {
        expectLockstep(client);
        return;
    }
    // try_emplace reports a first sight of this client, which takes joined() instead of frame().
    auto [pushes, bJoined] = joinPushes.try_emplace(&client);
    JoinRequests& requests = joinRequests[&client];
    if (bJoined) {
        pushes->second.joined(server, client);
        requests.joined(server, client);
    } else {
        pushes->second.frame(server, client);
        requests.frame(server, client);
    }
    if (pushes->second.empty() && requests.empty()) {
        expectLockstep(client);
        return;
    }
    // The server's view for this client alone, taken afresh before and
    // after it: the pushes and the states are held in both machines' views
    // and copies.
    JoinPushes::Held held(pushes->second);
    JoinRequests::Held heldRequests(requests);
    // Resetting serverViewFrame makes the server's view be taken again while the Held objects
    // alter the copies, and again once they are gone.
    serverViewFrame = -1;
    expectLockstep(client);
    serverViewFrame = -1;
}

std::string GameSessionFixture::clientName(PipeClient& client)
{
    for (size_t i = 0; i < clients.size(); ++i)
        if (clients[i] == &client)
            return "client " + std::to_string(i + 1) + " (" + wideToUtf8(client.playerName) + ")";
    return "a client";
}

void GameSessionFixture::frames(int count)
{
    for (int i = 0; i < count; ++i)
        frame();
}

void GameSessionFixture::join(PipeClient& client, uint32_t hostUID, const std::wstring& name)
{
    left.erase(&client);
    reported.erase(&client);
    client.hostUID = hostUID;
    client.playerName = name;
    server.connect(client);
    // The first frame admits the client; the second gives it its copy.
    frame();
    frame();
}

void GameSessionFixture::leave(PipeClient& client)
{
    // Marked as left before the disconnect, so its DROPPED state is not reported, and each
    // comparison's state for it is dropped so a rejoin starts afresh.
    left.insert(&client);
    drawnShips.forget(client);
    nearlyAgreed.forget(client);
    drawnHud.forget(client);
    joinPushes.erase(&client);
    joinRequests.erase(&client);
    for (auto& link : server.links)
        if (link->client == &client) {
            // The server is the current role while it disconnects its end of the link.
            NetRole::Scope scope(&server);
            server.disconnectNode(link->serverEnd.get());
        }
}

MyRootObject& GameSessionFixture::rootOf(NetRole& role)
{
    return *static_cast<MyRootObject*>(role.root);
}

GameController& GameSessionFixture::controllerOf(NetRole& role)
{
    return *rootOf(role).getController();
}

int GameSessionFixture::addWorldDrone()
{
    NetRole::Scope scope(&server);
    auto* drone = new Drone;
    server.registerObject(drone, 0);
    drone->netPostReplicateAll();
    drone->netPostSpawnAll();
    // The drone joins the world layer only after its replication and spawn calls.
    controllerOf(server).getLayer(GameControllerFace::LAYER_WORLD)->netAddChild(drone);
    return drone->objectUID;
}

void shieldShipsOf(MyRootObject& root)
{
    // Player list entries and ship shapes are reached through their links by static casts.
    for (BasicLink* p = root.getPlayerInfoList()->firstChild; p; p = p->next)
        if (PlayerObject* ship = static_cast<PlayerInfo*>(static_cast<OvxBase*>(p))->getShip())
            for (BasicLink* c = ship->shapes.firstChild; c; c = c->next)
                static_cast<CollisionShape*>(c)->bActive = false;
}
