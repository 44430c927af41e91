#pragma once
// The waves suite's world: the game session of tests/support (a server and
// two clients with the game's root, compared every frame) with every sprite
// sheet of the generated data set registered by the game's names, and the
// harness every wave class is checked with:
//
// - census(wave): the campaign makes the wave of that number and starts it
//   (state 5), then its script runs on every machine (the createWave call);
//   each role's creation log (id, class, parent), the NetRandom words the
//   script drew and the spawn commands the clients took are recorded, and
//   every client's log is expected to be the server's.
// - runWave(wave, ...): the campaign from the wave's state 5 to its end,
//   every frame compared; a server-side hook runs each frame (the kills).
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/flow/GameController.h"
#include "support/GameSession.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class Enemy;
class MyRootObject;
class RuntimeClass;
class Wave;
class WaveSheets;

// One object a script made, as one role saw it.
struct CensusEntry {
    int id = 0;
    std::wstring className; // registered name ("_" and the id for game classes)
    int parentId = 0;       // its container, group or mover controller; 0 for none
    bool operator==(const CensusEntry&) const = default;
};
// "id class parent", readable where two logs differ.
void PrintTo(const CensusEntry& e, std::ostream* out);

struct WaveCensus {
    std::vector<CensusEntry> created; // by id
    int draws = 0;                    // NetRandom words the script drew
    int spawnCommands = 0;            // taken by the clients in the script's frame
    NetRandom randomBefore;           // the server's generator as the script began
    // How many objects of exactly that class the script made.
    int count(const RuntimeClass& cls) const;
};

// What the wave suite compares beside every copy: the game's defaults
// (describeGameObject) and an enemy's health.
void describeWaveObject(OvxBase& object, ObjectView& view);


struct WaveWorld : GameSessionFixture {
    WaveWorld();
    ~WaveWorld() override;

    NetRole* roles[3] = {&server, &first, &second};
    // Players in the game: 1 (only the first client joins: a one-player game,
    // where speech bubbles show) or 2.
    int players = 2;

    void SetUp() override;
    void TearDown() override;

    // The campaign makes wave `number` on every machine and starts it
    // (state 5); the countdown to its formation is held.
    void startWave(int number);
    // startWave, then the formation by the createWave call, recorded.
    WaveCensus census(int number);
    // The same for the server's `wave` (made on every machine): its script
    // runs by the createWave call, recorded.
    WaveCensus censusOf(Wave* wave);
    // The server makes a wave by its class record (variant 0) on a play
    // field at the scale a wave's start leaves (1), as the controller does;
    // the clients receive it in the frame that follows. The server's wave,
    // or null (a failure recorded) when the id names no wave class.
    Wave* makeWaveOfClass(uint32_t classId);
    // The server's `wave`, a wave no wave number makes, is of class
    // `classId` on every machine, with no banner texts (the banner shows
    // only the wave's number), no clean sweep offered and the scale 1.
    void expectUnnumberedEverywhere(Wave* wave, uint32_t classId);
    // The campaign runs from the start of wave `number` until the server's
    // controller enters `untilState` or `limitSeconds` of play pass;
    // `eachFrame` runs as server code before every frame. The seconds
    // played.
    double runCampaign(int number, int untilState, double limitSeconds,
                       const std::function<void(GameController&)>& eachFrame = {});

    // Runs `script` on every machine inside one remote call, then a frame.
    void everywhere(std::function<void(GameController&)> script);
    // The players' ships fly to the bottom of the play field, out of the
    // formations' way (at -x and +x), then `frames` frames pass.
    void parkShips(float x = 300.0f, float y = -200.0f, int frames = 30);
    // shieldShipsOf the server's root.
    void shieldShips();
    // Every enemy in the play layer stops firing, on every machine. A ship's
    // death lands a frame later on the clients than on the server in this
    // harness (the player library's); tests that compare long runs keep the
    // ships alive this way.
    void holdFire();
    // Server code: the enemy dies by a kill of no player.
    void killOnServer(Enemy* enemy);

    Wave* waveOf(NetRole& role);
    template <class T>
    std::vector<T*> inLayer(NetRole& role, int layer)
    {
        std::vector<T*> out;
        if (OvxBase* l = controllerOf(role).getLayer(layer))
            for (BasicLink* c = l->firstChild; c; c = c->next)
                if (auto* t = dynamic_cast<T*>(static_cast<OvxBase*>(c)))
                    out.push_back(t);
        return out;
    }
    template <class T>
    T* on(NetRole& role, const OvxBase* object)
    {
        return object ? dynamic_cast<T*>(role.lookupObject(object->objectUID)) : nullptr;
    }

    std::unique_ptr<WaveSheets> sheets;
    bool bWaveDescriber = false;
};
