// The career bookkeeping of a local game: statistics merged, medals, the end
// of a game with its high score, and saved missions written, checked and
// resumed.
#include "engine/core/SavePacket.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GameStatistics.h"
#include "game/app/ProfileData.h"
#include "game/flow/GameAwards.h"
#include "game/flow/GameController.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

// --- Statistics and medals (no session) ---

TEST(GameStatisticsMerge, SumsCarriesHalvesAndKeepsTheLargestChain)
{
    struct Case {
        const char* what;
        int32_t score, otherScore, health, otherHealth, damage, otherDamage, chain, otherChain;
        int32_t wantScore, wantBillions, wantHealth, wantDamage, wantChain;
    };
    const Case cases[] = {
        {"plain sum", 10, 20, 100, 50, 40, 10, 3, 7, 30, 0, 150, 50, 7},
        {"score carry", 600000000, 600000000, 0, 0, 0, 0, 9, 2, 200000000, 1, 0, 0, 9},
        {"exactly the carry stays", 500000000, 500000000, 0, 0, 0, 0, 0, 0, 1000000000, 0, 0, 0, 0},
        {"health halving", 0, 0, 900000000, 200000001, 300000000, 100000001, 0, 0, 0, 0, 550000000, 200000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameStatistics a, b;
        a.score = c.score;
        b.score = c.otherScore;
        a.enemyHealthSpawned = c.health;
        b.enemyHealthSpawned = c.otherHealth;
        a.enemyDamageDealt = c.damage;
        b.enemyDamageDealt = c.otherDamage;
        a.largestMultikill = c.chain;
        b.largestMultikill = c.otherChain;
        a.weaponSeconds[3] = 5;
        b.weaponSeconds[3] = 6;
        b.time = 1.5;
        b.wavesFlown = 1;
        a.merge(b);
        EXPECT_EQ(a.score, c.wantScore);
        EXPECT_EQ(a.scoreBillions, c.wantBillions);
        EXPECT_EQ(a.enemyHealthSpawned, c.wantHealth);
        EXPECT_EQ(a.enemyDamageDealt, c.wantDamage);
        EXPECT_EQ(a.largestMultikill, c.wantChain);
        EXPECT_EQ(a.weaponSeconds[3], 11) << "the weapon fields sum as stored";
        EXPECT_DOUBLE_EQ(a.time, 1.5);
        EXPECT_EQ(a.wavesFlown, 1);
    }
    GameStatistics big, more;
    big.shotsFired = INT32_MAX - 1;
    more.shotsFired = 5;
    big.merge(more);
    EXPECT_EQ(big.shotsFired, INT32_MAX) << "a counter stops at the range";
}

TEST(GameAwards, MedalsByTheRecords)
{
    using namespace GameAwards;
    struct Ratio {
        int32_t collected, spawned;
        bool bMedal;
    };
    for (const Ratio& r : {Ratio{9, 10, false}, Ratio{10, 10, true}, Ratio{10, 11, true}, Ratio{27, 30, false},
                           Ratio{9, 9, false}, Ratio{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << r.collected << "/" << r.spawned);
        GameStatistics wave, none;
        wave.coinsCollected = r.collected;
        wave.coinsSpawned = r.spawned;
        EXPECT_EQ(earnedMedals(wave, none, none, false, false, 0)[WAVE_COINS_90], r.bMedal);
    }
    GameStatistics wave, planet, game;
    wave.largestMultikill = 30;
    auto m = earnedMedals(wave, planet, game, false, false, 0);
    EXPECT_TRUE(m[WAVE_MULTIKILL_30]);
    EXPECT_FALSE(m[PLANET_NO_DEATHS]) << "planet medals only when the planet is done";
    m = earnedMedals(wave, planet, game, true, false, 0);
    EXPECT_TRUE(m[PLANET_NO_DEATHS]);
    EXPECT_TRUE(m[PLANET_NO_MISSILES]);
    EXPECT_FALSE(m[PLANET_NO_POWERUPS]) << "none spawned";
    planet.powerupsSpawned = 1;
    EXPECT_TRUE(earnedMedals(wave, planet, game, true, false, 0)[PLANET_NO_POWERUPS]);
    game.wavesFlown = 118;
    m = earnedMedals(wave, planet, game, true, true, 2);
    EXPECT_FALSE(m[GAME_NO_DEATHS]) << "a game medal needs the whole campaign";
    EXPECT_TRUE(m[WIN_DIFFICULTY_2]);
    EXPECT_FALSE(m[WIN_DIFFICULTY_0]);
    game.wavesFlown = 119;
    EXPECT_TRUE(earnedMedals(wave, planet, game, true, true, 0)[GAME_NO_DEATHS]);
}

// --- A local game with one player ---

GameConfiguration* sessionConfig = nullptr;

struct CareerTest : GameSessionFixture {
    TempFolder tmp;
    std::unique_ptr<GameConfiguration> config;
    GameConfiguration* (*savedConfig)() = nullptr;

    void SetUp() override
    {
        profile.reset();
        profile.setName(L"Ada");
        profile.profileId = 0x00C0FFEE;
        config = std::make_unique<GameConfiguration>(GameConfiguration::DETACHED);
        sessionConfig = config.get();
        savedConfig = GameSettings::configuration;
        GameSettings::configuration = [] { return sessionConfig; };
        GameSessionFixture::SetUp();
        join(first, 0x101, L"Ann");
    }
    void TearDown() override
    {
        GameSettings::configuration = savedConfig;
        sessionConfig = nullptr;
        GameSessionFixture::TearDown();
    }
    GameController& gc() { return controllerOf(server); }
    PlayerInfo& soloPlayer()
    {
        return *static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(server).getPlayerInfoList()->firstChild));
    }
    void goToWave(int wave)
    {
        onServer([&] { gc().setWave(wave); });
        frame();
    }
    std::optional<std::vector<uint8_t>> stored(int kind) { return profile.loadSavegamePacket(kind); }
    GameStatistics& waveRecord(int difficulty, int wave)
    {
        return profile.waveStats[static_cast<size_t>(difficulty) * GameController::WAVES_PER_DIFFICULTY + wave];
    }
};

TEST_F(CareerTest, TheEndOfAGameBooksTheMissionAndTheHighScore)
{
    struct Case {
        const char* what;
        int wave;
        bool bWon;
        int cheats;
        int32_t wantLevel;
        bool bWaveSaveKept, bPlanetSaveKept, bRecorded;
    };
    const Case cases[] = {
        {"lost in wave 57", 57, false, 0, 58, false, true, true},
        {"won", 120, true, 0, 121, false, false, true},
        {"lost with cheats", 57, false, 2, 58, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile.reset();
        profile.setName(L"Ada");
        config->resetHighScores();
        profile.bHasSavedGame[0] = profile.bHasSavedGame[1] = true;
        goToWave(c.wave);
        onServer([&] {
            gc().difficulty = 1;
            gc().cheatCount = c.cheats;
            soloPlayer().score = 987654;
            gc().waveStats.score = 1234;
            gc().finalizeGame(c.bWon);
        });
        EXPECT_EQ(waveRecord(1, c.wave).missionsFlown, c.bRecorded ? 1 : 0);
        EXPECT_EQ(waveRecord(1, c.wave).missionsCompleted, c.bRecorded && c.bWon ? 1 : 0);
        EXPECT_EQ(profile.lifetimeStats.missionsFlown, c.bRecorded ? 1 : 0);
        EXPECT_EQ(profile.lifetimeStats.score, c.bRecorded ? 1234 : 0);
        EXPECT_EQ(config->highScores[0].score, 987654) << "entered with or without cheats";
        EXPECT_EQ(config->highScores[0].level, c.wantLevel);
        EXPECT_EQ(config->highScores[0].bDebugGame, c.cheats > 0);
        EXPECT_EQ(profile.bHasSavedGame[0], c.bWaveSaveKept);
        EXPECT_EQ(profile.bHasSavedGame[1], c.bPlanetSaveKept);
        onServer([&] {
            gc().planetStats.reset();
            gc().gameStats.reset();
            gc().resetWaveStats();
        });
    }
}

TEST_F(CareerTest, AwardsGoToTheProfileAndAsOneBonusWithoutCheats)
{
    onServer([&] {
        gc().waveStats.largestMultikill = 31;
        gc().waveStats.shotsFired = 10;
        gc().waveStats.shotsImpacted = 10;
        gc().giveAwards(false, false);
    });
    EXPECT_EQ(profile.medals[GameAwards::WAVE_MULTIKILL_30], 1);
    EXPECT_EQ(profile.medals[GameAwards::WAVE_ACCURACY_90], 1);
    EXPECT_EQ(profile.medals[GameAwards::WAVE_COINS_90], 0);
}

TEST_F(CareerTest, AWaveSaveHoldsTheNextWaveAndAPlanetSaveNoStatistics)
{
    goToWave(35); // wave 34 flown
    onServer([&] {
        gc().difficulty = 1;
        gc().waveProgress = 0.5f;
        gc().planetProgress = 0.25f;
        gc().gameStats.score = 77;
        EXPECT_TRUE(gc().writeSavedMission(GameController::SAVE_WAVE));
    });
    auto wave = stored(0);
    ASSERT_TRUE(wave);
    // wave, planet, waveInPlanet, difficulty, two raw floats, cheatCount,
    // then two stored records.
    const std::vector<uint8_t> head{0x23, 0x03, 0x05, 0x01, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3E, 0x00};
    ASSERT_GT(wave->size(), head.size() + 2 * GameStatistics::STORED_SIZE);
    EXPECT_EQ(std::vector<uint8_t>(wave->begin(), wave->begin() + 13), head);
    GameStatistics game;
    game.read(wave->data() + 13 + GameStatistics::STORED_SIZE);
    EXPECT_EQ(game.score, 77);
    EXPECT_FALSE(stored(1)) << "no planet save yet";

    goToWave(40); // wave 39 flown: the planet is done
    onServer([&] {
        gc().writeSavedMission(GameController::SAVE_WAVE);
        gc().writeSavedMission(GameController::SAVE_PLANET);
    });
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        auto bytes = stored(kind);
        ASSERT_TRUE(bytes);
        SavePacket packet;
        packet.setContent(bytes->data(), static_cast<int>(bytes->size()));
        GameController::SavedBlock block;
        ASSERT_TRUE(GameController::readSavedBlock(kind, packet, block));
        EXPECT_EQ(block.wave, 40);
        EXPECT_EQ(block.planet, 4);
        EXPECT_EQ(block.waveInPlanet, 0);
    }
    SavePacket packet;
    const auto planet = stored(1);
    packet.setContent(planet->data(), static_cast<int>(planet->size()));
    GameController::SavedBlock block;
    ASSERT_TRUE(GameController::readSavedBlock(1, packet, block));
    EXPECT_EQ(block.gameStats.score, 0) << "the planet save carries no statistics";
}

TEST_F(CareerTest, AFailedWriteLeavesTheOlderFileAndPlayGoesOn)
{
    goToWave(35);
    onServer([&] { gc().writeSavedMission(GameController::SAVE_WAVE); });
    const auto before = stored(0);
    ASSERT_TRUE(before);
    // The file's place becomes a folder: nothing can be written there.
    const std::filesystem::path file = wideToUtf8(profile.getSavegameFile(0));
    std::filesystem::rename(file, file.string() + ".keep");
    std::filesystem::create_directory(file);
    goToWave(36);
    bool bWritten = true;
    onServer([&] { bWritten = gc().writeSavedMission(GameController::SAVE_WAVE); });
    EXPECT_FALSE(bWritten);
    std::filesystem::remove(file);
    std::filesystem::rename(file.string() + ".keep", file);
    EXPECT_EQ(stored(0), before);
    frames(3);
}

TEST_F(CareerTest, AResumePrefersTheWaveSaveAndEntersTheChapterTitleLater)
{
    goToWave(45);
    onServer([&] {
        gc().difficulty = 2;
        gc().writeSavedMission(GameController::SAVE_WAVE);
    });
    goToWave(40);
    onServer([&] { gc().writeSavedMission(GameController::SAVE_PLANET); });
    goToWave(0);
    bool bResumed = false;
    onServer([&] { bResumed = rootOf(server).resumeSavedMission(); });
    EXPECT_TRUE(bResumed);
    frame();
    EXPECT_EQ(gc().wave, 45);
    EXPECT_EQ(controllerOf(first).wave, 45) << "every machine has the wave";
    EXPECT_EQ(gc().difficulty, 2);
    EXPECT_TRUE(gc().bResumedFromSave);
    EXPECT_EQ(gc().OvxBase::state, 0);
    auto* dummy = rootOf(server).findPlayerInfoByOwner(MyRootObject::OWNER_NONE);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->name, L"DummyPlayer");
    // The next player to connect takes the restored player over.
    const int before = rootOf(server).getPlayerInfoList()->countChildren();
    onServer([&] { rootOf(server).server_playerConnected(0x777, L"Zed", nullptr); });
    frame();
    EXPECT_EQ(rootOf(server).getPlayerInfoList()->countChildren(), before);
    EXPECT_EQ(dummy->ownerId, 0x777u);
    EXPECT_EQ(dummy->name, L"Zed");
    frames(static_cast<int>(2.8 / testFrameStep));
    EXPECT_EQ(gc().OvxBase::state, 0);
    frames(static_cast<int>(0.3 / testFrameStep));
    EXPECT_EQ(gc().OvxBase::state, MyRootObject::STATE_CHAPTER_TITLE);
}

TEST_F(CareerTest, ABadSaveFallsBackToTheNextKindOrAFreshMission)
{
    auto controllerBlock = [](int32_t wave, int32_t planet, int32_t inPlanet, int32_t difficulty, int32_t cheats,
                              float progress) {
        SavePacket p;
        p.doInt(wave);
        p.doInt(planet);
        p.doInt(inPlanet);
        p.doInt(difficulty);
        p.doRawFloat(progress);
        p.doRawFloat(progress);
        p.doInt(cheats);
        return std::vector<uint8_t>(p.data(), p.data() + p.contentLength());
    };
    // A good PLANET save to fall back to.
    goToWave(30);
    onServer([&] {
        gc().writeSavedMission(GameController::SAVE_WAVE);
        gc().writeSavedMission(GameController::SAVE_PLANET);
    });
    const auto waveSave = stored(0);
    ASSERT_TRUE(waveSave);
    // The player's full block after the controller's 13 bytes and records.
    const std::vector<uint8_t> playerPart(waveSave->begin() + 13 + 2 * GameStatistics::STORED_SIZE, waveSave->end());
    struct Case {
        const char* what;
        std::vector<uint8_t> wave; // the WAVE save's content
    };
    auto withPart = [&](std::vector<uint8_t> head, int extra) {
        head.resize(head.size() + 2 * GameStatistics::STORED_SIZE);
        head.insert(head.end(), playerPart.begin(), playerPart.end());
        head.resize(head.size() + extra);
        return head;
    };
    const Case cases[] = {
        {"sound (control)", withPart(controllerBlock(35, 3, 5, 0, 0, 0.0f), 0)},
        {"wave 120", withPart(controllerBlock(120, 12, 0, 0, 0, 0.0f), 0)},
        {"planet mismatched", withPart(controllerBlock(35, 2, 5, 0, 0, 0.0f), 0)},
        {"difficulty 3", withPart(controllerBlock(35, 3, 5, 3, 0, 0.0f), 0)},
        {"negative cheats", withPart(controllerBlock(35, 3, 5, 0, -1, 0.0f), 0)},
        {"progress not finite", withPart(controllerBlock(35, 3, 5, 0, 0, NAN), 0)},
        {"a byte left over", withPart(controllerBlock(35, 3, 5, 0, 0, 0.0f), 1)},
        {"cut short", std::vector<uint8_t>{0x23, 0x03}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(profile.saveSavegamePacket(0, c.wave.data(), c.wave.size()));
        goToWave(0);
        bool bResumed = false;
        onServer([&] { bResumed = rootOf(server).resumeSavedMission(); });
        frame();
        EXPECT_TRUE(bResumed);
        const bool bControl = std::string(c.what) == "sound (control)";
        EXPECT_EQ(gc().wave, bControl ? 35 : 30) << "else the PLANET save";
        EXPECT_EQ(profile.bHasSavedGame[0], bControl) << "the bad save's flag is cleared";
        EXPECT_TRUE(std::filesystem::exists(wideToUtf8(profile.getSavegameFile(0)))) << "its file kept";
        onServer([&] {
            if (PlayerInfo* dummy = rootOf(server).findPlayerInfoByOwner(MyRootObject::OWNER_NONE))
                dummy->destroy();
        });
        frame();
    }
    // Nothing usable at all: a fresh mission.
    profile.bHasSavedGame[1] = false;
    goToWave(0);
    bool bResumed = true;
    onServer([&] { bResumed = rootOf(server).resumeSavedMission(); });
    EXPECT_FALSE(bResumed);
    EXPECT_EQ(gc().wave, 0);
}

} // namespace
