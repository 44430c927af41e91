// The controller's career bookkeeping: the records of a wave, a planet and a
// game, the medals, the end of a game and the saved missions.
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/SavePacket.h"
#include "engine/net/NetHost.h"
#include "engine/net/NetRole.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalGame.h"
#include "game/app/ProfileData.h"
#include "game/flow/GameAwards.h"
#include "game/flow/GameController.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"

#include <cmath>

namespace {

constexpr int BONUS_MEDALS = 11; // "Career medals awarded"

// True only for a server role whose game type is GAME_LOCAL, and false when there is no role.
// Profile records, medals, the end of a game and saved missions are all skipped on any other role.
bool localServer()
{
    NetRole* role = THEROLE;
    return role && role->isServer && role->gameType == NetRole::GAME_LOCAL;
}

// Returns the role's root as a MyRootObject, or null when there is no role or the root is of
// another type, so callers test the result before use.
MyRootObject* gameRoot()
{
    NetRole* role = THEROLE;
    return role ? dynamic_cast<MyRootObject*>(role->root) : nullptr;
}

// The profile keeps one block of WAVES_PER_DIFFICULTY records per difficulty, so difficulty 2,
// wave 5 maps to index 2*WAVES_PER_DIFFICULTY+5. A wave outside its block, or an index past the
// end of waveStats, gives null and the caller updates nothing.
GameStatistics* profileWaveRecord(ProfileData& profile, int difficulty, int wave)
{
    const size_t index = static_cast<size_t>(difficulty) * GameController::WAVES_PER_DIFFICULTY + wave;
    if (difficulty < 0 || wave < 0 || wave >= GameController::WAVES_PER_DIFFICULTY ||
        index >= profile.waveStats.size())
        return nullptr;
    return &profile.waveStats[index];
}

// The same routine serves both directions. When writing, stats are encoded into the fixed
// STORED_SIZE buffer before doBytes sends it. When reading, doBytes fills the buffer and stats are
// decoded from it afterwards.
void doStats(Packet& packet, GameStatistics& stats)
{
    uint8_t bytes[GameStatistics::STORED_SIZE] = {};
    if (packet.bWriting)
        stats.write(bytes);
    packet.doBytes(bytes, static_cast<int>(sizeof bytes));
    if (!packet.bWriting)
        stats.read(bytes);
}

} // namespace

// The role column marks server and client lines apart. The line goes to the host's console hook
// when one is installed and to the log otherwise.
void GameController::consoleLine(const wchar_t* function, const std::wstring& message)
{
    NetRole* role = THEROLE;
    const std::wstring line =
        format(L"%s %s |   %s", role && role->isServer ? L"S      " : L"     C ", function, message.c_str());
    if (NetHost::consoleLine)
        NetHost::consoleLine(line);
    else
        OVX_LOG(L"%s", line.c_str());
}

// The wave's record is GameAwards' conversion of waveStats with the running tally merged on top.
// Medals, merges, saves and the debug rows all read the wave through this one combination.
GameStatistics GameController::currentWaveRecord() const
{
    GameStatistics record = GameAwards::recordOf(waveStats);
    record.merge(waveTally);
    return record;
}

// Both halves are cleared together because currentWaveRecord always combines them.
void GameController::resetWaveStats()
{
    waveStats = WaveStatistics();
    waveTally.reset();
}

// Planet and game totals take the wave on any role. The profile's per-wave record takes it only on
// a local server with cheatCount 0, so a game where a cheat key was used never reaches it.
void GameController::mergeWaveResults(int flownWave)
{
    const GameStatistics record = currentWaveRecord();
    planetStats.merge(record);
    gameStats.merge(record);
    if (!localServer() || cheatCount != 0)
        return;
    if (ProfileData* profile = GameSettings::profile ? GameSettings::profile() : nullptr)
        if (GameStatistics* r = profileWaveRecord(*profile, difficulty, flownWave))
            r->merge(record);
}

// Each earned medal adds one to its counter in the profile, when a profile exists. The number
// earned then becomes one bonus for the solo player, and only when exactly one player is in the
// game.
void GameController::giveAwards(bool bPlanetDone, bool bGameWon)
{
    if (!localServer())
        return;
    ProfileData* profile = GameSettings::profile ? GameSettings::profile() : nullptr;
    const auto medals =
        GameAwards::earnedMedals(currentWaveRecord(), planetStats, gameStats, bPlanetDone, bGameWon, difficulty);
    int count = 0;
    // Counts over all NUM_MEDALS flags. For example, three earned medals give count 3 and
    // giveBonus(BONUS_MEDALS, 3).
    for (int k = 0; k < GameAwards::NUM_MEDALS; ++k) {
        if (!medals[k])
            continue;
        if (profile)
            ++profile->medals[k];
        ++count;
    }
    MyRootObject* root = gameRoot();
    if (count > 0 && root && root->countPlayers() == 1)
        if (PlayerInfo* player = root->findSoloPlayerInfo())
            player->giveBonus(BONUS_MEDALS, count);
}

// The console line is written on every role, and the rest only on a local server. The mission
// counts go into the tally before the record is taken, so the final wave reaches planetStats,
// gameStats and the profile together.
void GameController::finalizeGame(bool bWon)
{
    consoleLine(L"GameController::finalizeGame", L"Finalizing game.");
    if (!localServer())
        return;
    waveTally.missionsFlown += 1;
    if (bWon)
        waveTally.missionsCompleted += 1;
    const GameStatistics record = currentWaveRecord();
    planetStats.merge(record);
    gameStats.merge(record);
    ProfileData* profile = GameSettings::profile ? GameSettings::profile() : nullptr;
    // lifetimeStats receives gameStats only after the final wave was merged above. A game with any
    // cheat keeps out of the profile.
    if (profile && cheatCount == 0) {
        profile->lifetimeStats.merge(gameStats);
        if (GameStatistics* r = profileWaveRecord(*profile, difficulty, wave))
            r->merge(record);
    }
    MyRootObject* root = gameRoot();
    // The score is the solo player's, or 0 when the game has no single player. The wave is stored
    // 1-based, and the flag records that no cheat key was used. The returned row is kept in
    // highlightedHighScore.
    PlayerInfo* player = root && root->countPlayers() == 1 ? root->findSoloPlayerInfo() : nullptr;
    if (GameConfiguration* config = GameSettings::configuration ? GameSettings::configuration() : nullptr) {
        const int row = config->insertHighScore(player ? player->score : 0, wave + 1, difficulty, cheatCount == 0,
                                                profile ? profile->getName() : std::wstring());
        if (GlobalGame* game = getGlobalGame())
            game->highlightedHighScore = row;
    }
    // The wave save is dropped on every ending. The planet save is dropped only on a win, so after
    // a loss it remains.
    if (profile) {
        profile->bHasSavedGame[SAVE_WAVE] = false;
        if (bWon)
            profile->bHasSavedGame[SAVE_PLANET] = false;
    }
}

// Writing fills the block from the controller first. Reading changes the controller only when
// readSavedBlock accepted the whole block, so a rejected save leaves the state as it was.
void GameController::saveGameBlock(int kind, Packet& packet)
{
    SavedBlock block;
    if (packet.bWriting) {
        block.wave = wave;
        block.planet = planet;
        block.waveInPlanet = waveInPlanet;
        block.difficulty = difficulty;
        block.waveProgress = waveProgress;
        block.planetProgress = planetProgress;
        block.cheatCount = cheatCount;
        block.planetStats = planetStats;
        block.gameStats = gameStats;
    }
    if (readSavedBlock(kind, packet, block) && !packet.bWriting)
        applySavedBlock(kind, block);
}

// This field order is the stored layout, and writing and reading share it. Statistics are stored
// only for wave saves.
bool GameController::readSavedBlock(int kind, Packet& packet, SavedBlock& b)
{
    packet.doInt(b.wave);
    packet.doInt(b.planet);
    packet.doInt(b.waveInPlanet);
    packet.doInt(b.difficulty);
    packet.doRawFloat(b.waveProgress);
    packet.doRawFloat(b.planetProgress);
    packet.doInt(b.cheatCount);
    if (kind == SAVE_WAVE) {
        doStats(packet, b.planetStats);
        doStats(packet, b.gameStats);
    }
    // Only reads are checked, since written values come from the controller itself.
    if (packet.bWriting)
        return true;
    // A saved mission is outside input: only a point the campaign reaches.
    const bool bSound = !packet.bError && b.wave >= 0 && b.wave < NUMWAVES &&
                        b.planet == b.wave / WAVES_PER_PLANET && b.waveInPlanet == b.wave % WAVES_PER_PLANET &&
                        (kind != SAVE_PLANET || b.waveInPlanet == 0) && b.difficulty >= 0 && b.difficulty <= 2 &&
                        b.cheatCount >= 0 && std::isfinite(b.waveProgress) && std::isfinite(b.planetProgress) &&
                        b.planetStats.isSound() && b.gameStats.isSound();
    // For example, if WAVES_PER_PLANET were 5, wave 7 needs planet 1 and waveInPlanet 2. A planet
    // save at that point fails, because a planet save must sit at waveInPlanet 0. Failing the
    // packet also leaves its error state reporting the rejection.
    if (!bSound) {
        OVX_LOG(L"The saved mission's controller block is out of range.");
        packet.fail();
    }
    return bSound;
}

// A planet save leaves planetStats and gameStats as they are in the controller.
void GameController::applySavedBlock(int kind, const SavedBlock& b)
{
    wave = b.wave;
    planet = b.planet;
    waveInPlanet = b.waveInPlanet;
    difficulty = b.difficulty;
    waveProgress = b.waveProgress;
    planetProgress = b.planetProgress;
    cheatCount = b.cheatCount;
    if (kind == SAVE_WAVE) {
        planetStats = b.planetStats;
        gameStats = b.gameStats;
    }
}

// A save needs a local server, a profile and exactly one player. It returns false on a missing
// one, on a packet error, or when the profile does not store the data.
bool GameController::writeSavedMission(int kind)
{
    if (!localServer())
        return false;
    consoleLine(L"GameController::local_onStateChange",
                kind == SAVE_WAVE ? format(L"Saving progress: WAVE (%d)", wave)
                                  : format(L"Saving progress: PLANET (%d)", planet));
    ProfileData* profile = GameSettings::profile ? GameSettings::profile() : nullptr;
    MyRootObject* root = gameRoot();
    PlayerInfo* player = root && root->countPlayers() == 1 ? root->findSoloPlayerInfo() : nullptr;
    if (!profile || !player) {
        consoleLine(L"GameController::local_onStateChange", L"No profile or no single player: nothing saved.");
        return false;
    }
    SavePacket packet;
    saveGameBlock(kind, packet);
    // The player's data follows the controller block in the same packet, so a load must read them
    // in this order. The flag tells writeSave that this is a planet save.
    player->writeSave(packet, kind == SAVE_PLANET, profile);
    if (packet.bError || !profile->saveSavegamePacket(kind, packet.data(), static_cast<size_t>(packet.contentLength()))) {
        consoleLine(L"GameController::local_onStateChange", L"The saved mission was not written.");
        return false;
    }
    return true;
}
