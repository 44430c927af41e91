#pragma once
// A saved mission's bytes, field by field, written down from the layout
// alone: the controller's block, then the player's block with its ship, its
// six docks and a docked microgun satellite inline. One routine per part
// runs in both directions over the packet's plain encodings (varints, 16-bit
// floats, packed bits, class indexes) and makes no object: the tests lay
// files by hand with it and read the program's files back with it.
#include "engine/core/Packet.h"
#include "game/app/GameStatistics.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace layout {

struct Controller {
    int32_t wave = 0;
    int32_t planet = 0;
    int32_t waveInPlanet = 0;
    int32_t difficulty = 0;
    float waveProgress = 0.0f;
    float planetProgress = 0.0f;
    int32_t cheatCount = 0;
    // WAVE saves only.
    GameStatistics planetStats;
    GameStatistics gameStats;
};

// A microgun satellite's replicated state, as a saved mission holds it
// inline at the dock that holds it.
struct Satellite {
    int index = 0;      // its save index
    int classIndex = 0; // in the sorted class array
    uint8_t bHasChildren = 0;
    int player = 0; // the owner's save index
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f, heading = 0.0f;
    uint8_t bIntangible = 0;
    uint8_t bHasShapes = 0;
    int32_t state = 0;
    float timeInState = 0.0f;
    int dock = 0; // its dock's save index
    std::array<float, 5> approach{};
    float vx = 0.0f, vy = 0.0f;
    int32_t shotsFired = 0;
    int32_t shotCounter = 0;
    bool bRegistered = true;
};

struct Dock {
    int index = 0;
    int satellite = 0; // 0: empty; a new index: `inlined` follows
    std::optional<Satellite> inlined;
};

struct Player {
    int index = 1;
    // The full form only.
    int32_t score = 0, lives = 5, food = 0, nextExtraLifeScore = 1000000, extraLifeStep = 1000000;
    int32_t missiles = 0;
    int shipIndex = 2;
    int32_t weaponType = 7, powerLevel = 0;
    std::array<Dock, 6> docks;
};

// Save indexes in the order the objects first appear: the player 1, its
// ship 2, then each dock and the satellite inline at it. Each satellite
// names the player and its own dock.
inline Player numbered(Player pl)
{
    int next = 1;
    pl.index = next++;
    pl.shipIndex = next++;
    for (Dock& d : pl.docks) {
        d.index = next++;
        d.satellite = 0;
        if (!d.inlined)
            continue;
        d.inlined->index = next++;
        d.satellite = d.inlined->index;
        d.inlined->player = pl.index;
        d.inlined->dock = d.index;
    }
    return pl;
}

// A player part with every field set: score 4321, 3 lives, 4 missiles,
// weapon 5 at power 6, and a satellite of the given class (two shots fired)
// in the first dock; numbered as the program numbers it.
inline Player samplePlayer(int satelliteClassIndex)
{
    Player player;
    player.score = 4321;
    player.lives = 3;
    player.missiles = 4;
    player.weaponType = 5;
    player.powerLevel = 6;
    Satellite gun;
    gun.classIndex = satelliteClassIndex;
    gun.shotsFired = 2;
    player.docks[0].inlined = gun;
    return numbered(player);
}

inline void serialize(Packet& p, bool bWave, Controller& c)
{
    for (int32_t* v : {&c.wave, &c.planet, &c.waveInPlanet, &c.difficulty})
        p.doInt(*v);
    p.doRawFloat(c.waveProgress);
    p.doRawFloat(c.planetProgress);
    p.doInt(c.cheatCount);
    if (!bWave)
        return;
    for (GameStatistics* stats : {&c.planetStats, &c.gameStats}) {
        uint8_t bytes[GameStatistics::STORED_SIZE] = {};
        if (p.bWriting)
            stats->write(bytes);
        p.doBytes(bytes, static_cast<int>(sizeof bytes));
        if (!p.bWriting)
            stats->read(bytes);
    }
}

// The class index first (the index itself is the reference before it).
inline void serialize(Packet& p, Satellite& s)
{
    p.doUInt(s.classIndex);
    p.doBit(s.bHasChildren, 0);
    p.doUInt(s.player);
    for (float* v : {&s.x, &s.y, &s.rotation, &s.scaleX, &s.scaleY, &s.heading})
        p.doFloat(*v);
    p.doBit(s.bIntangible, 0);
    p.doBit(s.bHasShapes, 0);
    p.doInt(s.state);
    p.doFloat(s.timeInState);
    p.doUInt(s.dock);
    for (float& v : s.approach)
        p.doFloat(v);
    p.doFloat(s.vx);
    p.doFloat(s.vy);
    p.doInt(s.shotsFired);
    p.doInt(s.shotCounter);
    p.doBool(s.bRegistered);
}

// A satellite with children or shapes is beyond this layout: the packet
// fails.
inline void serialize(Packet& p, bool bWave, Player& pl)
{
    std::set<int> known;
    p.doUInt(pl.index);
    known.insert(pl.index);
    if (bWave)
        for (int32_t* v : {&pl.score, &pl.lives, &pl.food, &pl.nextExtraLifeScore, &pl.extraLifeStep})
            p.doInt(*v);
    p.doInt(pl.missiles);
    p.doUInt(pl.shipIndex);
    known.insert(pl.shipIndex);
    p.doInt(pl.weaponType);
    p.doInt(pl.powerLevel);
    for (Dock& d : pl.docks) {
        p.doUInt(d.index);
        known.insert(d.index);
        if (p.bWriting && d.inlined)
            d.satellite = d.inlined->index;
        p.doUInt(d.satellite);
        if (d.satellite == 0 || known.count(d.satellite) || p.bError)
            continue;
        known.insert(d.satellite);
        if (p.bWriting && !d.inlined)
            continue; // a forged reference, laid as it is
        if (!p.bWriting)
            d.inlined.emplace();
        d.inlined->index = d.satellite;
        serialize(p, *d.inlined);
        if (d.inlined->bHasChildren || d.inlined->bHasShapes)
            p.fail();
    }
}

inline std::vector<uint8_t> bytesOf(const Packet& p)
{
    return std::vector<uint8_t>(p.data(), p.data() + p.contentLength());
}

// A whole file: the controller's block and the player's.
inline std::vector<uint8_t> file(bool bWave, Controller c, Player pl)
{
    Packet p(Packet::SAVE);
    serialize(p, bWave, c);
    serialize(p, bWave, pl);
    return bytesOf(p);
}

} // namespace layout
