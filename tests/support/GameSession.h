#pragma once
// A game session for the suites of the game libraries: the server role and
// two client roles of NetTestWorld with the game's root (MyRootObject, which
// builds the player list and the game controller), an engine stand-in whose
// frame timer runs on a fake clock (contexts take their time step from it),
// the English texts, and the profile and options the game reads. frame()
// advances the clock by one step, runs the server's turn and each client's,
// and compares every joined client with the server: ids, classes, parents,
// states, positions, the replicated generator and the next id; then the
// ships as drawn (DrawnShips.h), the bounded fields (NearlyAgreed.h) and each
// client's heads-up display (DrawnHud.h). The campaign is held in its first
// state unless a suite lets it run (bCampaignHeld).
#include "engine/core/Ovx.h"
#include "game/app/ProfileData.h"
#include "support/DrawnHud.h"
#include "support/DrawnShips.h"
#include "support/Lockstep.h"
#include "support/NearlyAgreed.h"
#include "support/OnPurpose.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Context;
class GameController;
class Language;
class MyRootObject;
struct StoryScene;

// Constructed before the roles and ended after them, so that every object
// of the game lives and dies with an engine.
struct GameEngineStandIn {
    GameEngineStandIn();
    ~GameEngineStandIn();
    GameEngineStandIn(const GameEngineStandIn&) = delete;
    GameEngineStandIn& operator=(const GameEngineStandIn&) = delete;

    FakeClock clock;
    FatalErrorHook fatalHook;
    Ovx engine;
    std::unique_ptr<Language> language;
    ProfileData profile;      // what GameSettings::profile gives
    bool bAllowWingman = false; // what GameSettings::allowWingman gives
};

// While one lives, every story scene the overlay stack makes is a stand-in
// that ends in its first tick: sessions below the scenes' library have no
// scenes, and a queue entry without its scene is fatal.
class StandInScenes {
public:
    StandInScenes();
    ~StandInScenes();
    StandInScenes(const StandInScenes&) = delete;
    StandInScenes& operator=(const StandInScenes&) = delete;

private:
    Context* (*saved)(const StoryScene&);
};

// Server code before a frame: the ships' hit circles go inactive, so they
// take part in no crash (decided on the server alone) and a long run keeps
// them.
void shieldShipsOf(MyRootObject& root);

// What the session compares of the game's own objects (ObjectView::value):
// the controller's wave, a player's id, the root's player count; without
// the positions the table of OnPurpose.h names. Installed as describeObject
// unless a suite has its own, which may call it first.
void describeGameObject(OvxBase& object, ObjectView& view);

struct GameSessionFixture : GameEngineStandIn, LockstepFixture {
    RootObject* makeRoot() override;
    void SetUp() override;
    void TearDown() override;

    // One frame of testFrameStep seconds: each role's turn (the server's,
    // then each client's), then every joined client compared.
    void frame();
    // The engine's part of a frame on that role's machine, just before its
    // turn (its input poll).
    virtual void beforeTurn(NetRole&) {}
    // The clients frame() runs and compares; a suite may add more.
    std::vector<PipeClient*> clients{&first, &second};
    void frames(int count);
    // The client joins as a player of that host id and name; the server
    // admits it in its next frame, which runs here (with one more, so the
    // client has its copy and the calls after it).
    void join(PipeClient& client, uint32_t hostUID, const std::wstring& name);
    // The client's session ends as the server sees it.
    void leave(PipeClient& client);
    // "client 2 (Bob)": the client as frame() names it.
    std::string clientName(PipeClient& client);
    // When set, a client's session that ends without the test ending it
    // (leave) fails the frame, naming the client and why it ended.
    bool bSessionsMustLast = false;
    // Where the clients draw the ships is checked every frame, unless a
    // suite clears this.
    bool bCheckDrawnShips = true;
    DrawnShips drawnShips;
    // The fields the table holds that must still agree within a bound,
    // checked every frame.
    NearlyAgreed nearlyAgreed;
    // What each client's heads-up display draws, checked every frame.
    DrawnHud drawnHud;

    MyRootObject& rootOf(NetRole& role);
    bool bOwnDescriber = false;
    // The campaign stays in its first state (its countdown to the story
    // scenes stopped) unless a suite clears this before SetUp: most suites
    // test the game without its chapters, scenes and waves coming by.
    bool bCampaignHeld = true;
    // Suites below the scenes' library have no story scenes, and a queue
    // entry without a scene is fatal: unless a suite clears this before
    // SetUp, every entry gets a stand-in scene that ends in its first tick.
    bool bStandInScenes = true;
    GameController& controllerOf(NetRole& role);
    // Server code: a new Drone in the world layer, on every machine after
    // the next frame; its id. Its time in its state counts its ticks.
    int addWorldDrone();

private:
    // The lockstep check of a joined client, the server's copies holding
    // the pushes the client lacks (JoinPushes) and the states its requests
    // part from the server's (JoinRequests).
    void expectLockstepHoldingJoinPushes(PipeClient& client);
    std::map<PipeClient*, JoinPushes> joinPushes;
    std::map<PipeClient*, JoinRequests> joinRequests;
    std::unique_ptr<StandInScenes> standIns;
    void (*savedCopyWriter)(NetRole&, OvxBase&, Packet&) = nullptr;
    std::set<PipeClient*> left;     // ended by the test
    std::set<PipeClient*> reported; // an end already failed
};
