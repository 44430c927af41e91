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
#include "engine/core/SystemUtils.h"
#include "engine/net/NetHost.h"
#include "engine/present/Math3D.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/SatelliteMicrogun.h"
#include "SavedMissionLayout.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// --- Statistics and medals (no session) ---

TEST(GameStatisticsMerge, SumsCarriesHalvesAndKeepsTheLargestChain)
{
    // Each row holds both sides' values and the results the test expects after merge. The carry
    // row sums 600000000 + 600000000 = 1200000000 and expects 200000000 with one billion carried.
    // The next row expects a sum of exactly 1000000000 to stay in score. The halving row sums
    // health to 1100000001 and expects both health and damage halved with truncation: 1100000001
    // becomes 550000000, and 400000001 becomes 200000000, keeping their ratio.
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
    // Every case starts from two fresh records. The fields outside the table get fixed values, so
    // their sums are checked the same way whatever the row.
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
        // Only b carries time and wavesFlown, so the expected 1.5 and 1 show that merge adds these
        // fields rather than keeping a's zeros.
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
    // Without a limit, INT32_MAX - 1 + 5 would overflow, so the test expects the sum to stop at
    // INT32_MAX.
    GameStatistics big, more;
    big.shotsFired = INT32_MAX - 1;
    more.shotsFired = 5;
    big.merge(more);
    EXPECT_EQ(big.shotsFired, INT32_MAX) << "a counter stops at the range";
}

TEST(GameAwards, MedalsByTheRecords)
{
    using namespace GameAwards;
    // The rows show that the medal needs more than ninety percent: 9/10 and 27/30 are exactly
    // ninety and fail, while 10/11 passes. They also show that a wave with 9 or 0 coins spawned
    // earns nothing even when every coin is taken, and 0/0 must not divide by zero.
    struct Ratio {
        int32_t collected, spawned;
        bool bMedal;
    };
    for (const Ratio& r : {Ratio{9, 10, false}, Ratio{10, 10, true}, Ratio{10, 11, true}, Ratio{27, 30, false},
                           Ratio{9, 9, false}, Ratio{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << r.collected << "/" << r.spawned);
        // The planet and game records are empty, both flags are false and the difficulty is 0, so
        // only wave medals can come out of this call.
        GameStatistics wave, none;
        wave.coinsCollected = r.collected;
        wave.coinsSpawned = r.spawned;
        EXPECT_EQ(earnedMedals(wave, none, none, false, false, 0)[WAVE_COINS_90], r.bMedal);
    }
    GameStatistics wave, planet, game;
    // A multikill of exactly 30 is expected to earn WAVE_MULTIKILL_30, so the bound is inclusive.
    wave.largestMultikill = 30;
    auto m = earnedMedals(wave, planet, game, false, false, 0);
    EXPECT_TRUE(m[WAVE_MULTIKILL_30]);
    EXPECT_FALSE(m[PLANET_NO_DEATHS]) << "planet medals only when the planet is done";
    // The fourth argument marks the planet as done. The empty planet record has no deaths and no
    // missiles, so those two medals follow.
    m = earnedMedals(wave, planet, game, true, false, 0);
    EXPECT_TRUE(m[PLANET_NO_DEATHS]);
    EXPECT_TRUE(m[PLANET_NO_MISSILES]);
    EXPECT_FALSE(m[PLANET_NO_POWERUPS]) << "none spawned";
    // One powerup spawned and none collected is enough for the medal; with none spawned there is
    // nothing to refuse.
    planet.powerupsSpawned = 1;
    EXPECT_TRUE(earnedMedals(wave, planet, game, true, false, 0)[PLANET_NO_POWERUPS]);
    // The test expects game medals only once 119 waves are flown, not at 118. The fifth argument
    // marks the game as won, and the last one picks which WIN_DIFFICULTY medal is set.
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

// A session with a server and one client machine, first, with the profile reset and the game
// configuration replaced by a detached one for each test.
struct CareerTest : GameSessionFixture {
    TempFolder tmp;
    std::unique_ptr<GameConfiguration> config;
    // Holds the configuration hook in place before SetUp, so that TearDown can put it back.
    GameConfiguration* (*savedConfig)() = nullptr;
    // Both machines, so that a test can set the same controller fields on the server and on the
    // client.
    NetRole* roles[2] = {&server, &first};

    void SetUp() override
    {
        profile.reset();
        profile.setName(L"Ada");
        profile.profileId = 0x00C0FFEE;
        config = std::make_unique<GameConfiguration>(GameConfiguration::DETACHED);
        // A lambda without captures converts to the plain function pointer, so the configuration
        // reaches it through this namespace global rather than through a capture.
        sessionConfig = config.get();
        savedConfig = GameSettings::configuration;
        GameSettings::configuration = [] { return sessionConfig; };
        // The base SetUp runs after the hook is swapped, so the session starts with this
        // configuration already in place.
        GameSessionFixture::SetUp();
        // The one client machine joins with host id 0x101 as Ann.
        join(first, 0x101, L"Ann");
    }
    void TearDown() override
    {
        // The hook is restored and the global cleared before the session is torn down.
        GameSettings::configuration = savedConfig;
        sessionConfig = nullptr;
        GameSessionFixture::TearDown();
    }
    GameController& gc() { return controllerOf(server); }
    PlayerInfo& soloPlayer(NetRole& role)
    {
        // Takes the first child of the player list, so at least one PlayerInfo must exist on that
        // machine.
        return *static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(role).getPlayerInfoList()->firstChild));
    }
    PlayerInfo& soloPlayer() { return soloPlayer(server); }
    // A local game resumes its saved mission as it starts, before the
    // player's machine connects, which then takes the copy of all that was
    // restored: every machine leaves first, and a new one joins after
    // (joinNew).
    bool resumeWithoutThePlayer()
    {
        // Every client, the joiners included, leaves before the resume, so that the restored
        // player is left without an owner.
        for (PipeClient* client : clients)
            leave(*client);
        frame();
        bool bResumed = false;
        // The resume runs on the server, and the following frame lets its result spread to the
        // machines.
        onServer([&] { bResumed = rootOf(server).resumeSavedMission(); });
        frame();
        return bResumed;
    }
    // A machine that has left takes no second copy: each joiner is new.
    std::vector<std::unique_ptr<PipeClient>> joiners;
    // The joiners vector owns each PipeClient through a unique_ptr, so the raw pointer added to
    // clients stays valid as the vector grows.
    PipeClient& joinNew(uint32_t hostUID, const std::wstring& name)
    {
        joiners.push_back(std::make_unique<PipeClient>());
        clients.push_back(joiners.back().get());
        join(*joiners.back(), hostUID, name);
        return *joiners.back();
    }
    void goToWave(int wave)
    {
        // The wave is set on the server only; the frame after it carries the change to the client.
        onServer([&] { gc().setWave(wave); });
        frame();
    }
    // Kind 0 is the WAVE save and kind 1 the PLANET save, as the tests below use them. The
    // optional is empty when nothing of that kind is stored.
    std::optional<std::vector<uint8_t>> stored(int kind) { return profile.loadSavegamePacket(kind); }
    GameStatistics& waveRecord(int difficulty, int wave)
    {
        // The profile keeps one flat array, difficulty-major. For example, difficulty 1 and wave
        // 57 give index WAVES_PER_DIFFICULTY + 57.
        return profile.waveStats[static_cast<size_t>(difficulty) * GameController::WAVES_PER_DIFFICULTY + wave];
    }
};

TEST_F(CareerTest, TheEndOfAGameBooksTheMissionAndTheHighScore)
{
    // wantLevel is one past the wave played: wave 57 gives 58, and the win at 120 gives 121.
    // bRecorded is false only when cheats were used.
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
        // Each case starts from a fresh profile and high score table, with both saved-game flags
        // set, so that the test can see which flags finalizeGame clears.
        profile.reset();
        profile.setName(L"Ada");
        config->resetHighScores();
        profile.bHasSavedGame[0] = profile.bHasSavedGame[1] = true;
        goToWave(c.wave);
        for (NetRole* role : roles) {
            controllerOf(*role).difficulty = 1;
            soloPlayer(*role).score = 987654;
            controllerOf(*role).waveStats.score = 1234;
        }
        onServer([&] {
            gc().cheatCount = c.cheats;
            gc().finalizeGame(c.bWon);
        });
        // With cheats nothing goes into the profile's wave or lifetime records. A mission counts
        // as completed only when it is also won.
        EXPECT_EQ(waveRecord(1, c.wave).missionsFlown, c.bRecorded ? 1 : 0);
        EXPECT_EQ(waveRecord(1, c.wave).missionsCompleted, c.bRecorded && c.bWon ? 1 : 0);
        EXPECT_EQ(profile.lifetimeStats.missionsFlown, c.bRecorded ? 1 : 0);
        EXPECT_EQ(profile.lifetimeStats.score, c.bRecorded ? 1234 : 0);
        // The high score is entered either way; only bDebugGame tells a game with cheats apart.
        EXPECT_EQ(config->highScores[0].score, 987654) << "entered with or without cheats";
        EXPECT_EQ(config->highScores[0].level, c.wantLevel);
        EXPECT_EQ(config->highScores[0].bDebugGame, c.cheats > 0);
        // The WAVE save is dropped in every case, while the PLANET save survives only a loss.
        EXPECT_EQ(profile.bHasSavedGame[0], c.bWaveSaveKept);
        EXPECT_EQ(profile.bHasSavedGame[1], c.bPlanetSaveKept);
        // Resetting the profile does not touch the controllers, so their records are cleared here
        // to keep the next case from merging the previous one's statistics.
        for (NetRole* role : roles) {
            controllerOf(*role).planetStats.reset();
            controllerOf(*role).gameStats.reset();
            controllerOf(*role).resetWaveStats();
        }
    }
}

TEST_F(CareerTest, AwardsGoToTheProfileAndAsOneBonusWithoutCheats)
{
    // Ten shots fired and ten hit is full accuracy. No coins were spawned, so the coin medal stays
    // at 0 while the other two count once each.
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
    // The earlier comment's fields in order: wave 35, planet 3 and wave 5 within it, difficulty 1,
    // the two progress floats, and the cheat count.
    goToWave(35); // wave 34 flown
    for (NetRole* role : roles) {
        controllerOf(*role).difficulty = 1;
        controllerOf(*role).waveProgress = 0.5f;
        controllerOf(*role).planetProgress = 0.25f;
        controllerOf(*role).gameStats.score = 77;
    }
    onServer([&] { EXPECT_TRUE(gc().writeSavedMission(GameController::SAVE_WAVE)); });
    auto wave = stored(0);
    ASSERT_TRUE(wave);
    // wave, planet, waveInPlanet, difficulty, two raw floats, cheatCount,
    // then two stored records.
    const std::vector<uint8_t> head{0x23, 0x03, 0x05, 0x01, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3E, 0x00};
    // The file must be longer than the 13-byte head plus two statistics records, because a player
    // part follows them.
    ASSERT_GT(wave->size(), head.size() + 2 * GameStatistics::STORED_SIZE);
    EXPECT_EQ(std::vector<uint8_t>(wave->begin(), wave->begin() + 13), head);
    GameStatistics game;
    // The game record is the second stored record after the head, so it is read from 13 plus one
    // STORED_SIZE.
    game.read(wave->data() + 13 + GameStatistics::STORED_SIZE);
    EXPECT_EQ(game.score, 77);
    EXPECT_FALSE(stored(1)) << "no planet save yet";

    // At wave 40 both kinds are expected to store wave 40, planet 4 and wave 0 within it, that is
    // 40 / 10 and 40 % 10.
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
        // readSavedBlock is given the kind, since the two kinds differ in whether they carry
        // statistics.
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
    // The write reports failure rather than throwing, and the game keeps running.
    EXPECT_FALSE(bWritten);
    // Once the folder is removed and the old file put back, the stored bytes are expected to equal
    // those written at wave 35, so the failed write left nothing behind.
    std::filesystem::remove(file);
    std::filesystem::rename(file.string() + ".keep", file);
    EXPECT_EQ(stored(0), before);
    // Running more frames after the failure shows that play goes on.
    frames(3);
}

TEST_F(CareerTest, AResumePrefersTheWaveSaveAndEntersTheChapterTitleLater)
{
    // A WAVE save at 45 with difficulty 2 and a PLANET save at 40 both exist. The resume is
    // expected to land on 45, so the WAVE save is tried first.
    goToWave(45);
    for (NetRole* role : roles)
        controllerOf(*role).difficulty = 2;
    onServer([&] { gc().writeSavedMission(GameController::SAVE_WAVE); });
    goToWave(40);
    onServer([&] { gc().writeSavedMission(GameController::SAVE_PLANET); });
    goToWave(0);
    EXPECT_TRUE(resumeWithoutThePlayer());
    EXPECT_EQ(gc().wave, 45);
    EXPECT_EQ(gc().difficulty, 2);
    EXPECT_TRUE(gc().bResumedFromSave);
    // Right after the resume the controller is still in state 0; the chapter title comes later.
    EXPECT_EQ(gc().OvxBase::state, 0);
    // The restored player has no owner yet, and carries the placeholder name until a machine
    // claims it.
    auto* dummy = rootOf(server).findPlayerInfoByOwner(MyRootObject::OWNER_NONE);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->name, L"DummyPlayer");
    // The next player to connect takes the restored player over.
    const int before = rootOf(server).getPlayerInfoList()->countChildren();
    // Joining takes over the placeholder instead of adding a player, so the count stays the same
    // while the owner id and name become the joiner's.
    PipeClient& zed = joinNew(0x777, L"Zed");
    EXPECT_EQ(rootOf(server).getPlayerInfoList()->countChildren(), before);
    EXPECT_EQ(dummy->ownerId, 0x777u);
    EXPECT_EQ(dummy->name, L"Zed");
    EXPECT_EQ(controllerOf(zed).wave, 45) << "every machine has the wave";
    EXPECT_EQ(controllerOf(zed).difficulty, 2);
    EXPECT_TRUE(controllerOf(zed).bResumedFromSave);
    // At 2.8 seconds the state is still 0, and by 3.1 seconds it has become the chapter title, so
    // the switch falls between the two.
    frames(static_cast<int>(2.8 / testFrameStep));
    EXPECT_EQ(gc().OvxBase::state, 0);
    frames(static_cast<int>(0.3 / testFrameStep));
    EXPECT_EQ(gc().OvxBase::state, MyRootObject::STATE_CHAPTER_TITLE);
}

// --- The saved mission's layout ---

TEST_F(CareerTest, AWrittenSaveReadsWholeByItsLayout)
{
    goToWave(35);
    // Progress with a microgun on mount 1 that has fired 3 shots.
    onServer([&] {
        PlayerInfo& p = soloPlayer();
        p.addPoints(500);
        p.setMissiles(2);
        p.getShip()->setWeapon(3, 4);
        // A failing ASSERT here only returns from the lambda, not from the test.
        auto* gun = dynamic_cast<SatelliteMicrogun*>(Satellite::drop(0, Vector3(100.0f, 200.0f, 0.0f)));
        ASSERT_NE(gun, nullptr);
        p.getShip()->getDocks()[0]->setSatellite(gun);
        gun->setShotsFired(3);
    });
    // Two frames pass before the write, so the satellite and the weapon are in place when the
    // state is saved.
    frames(2);
    onServer([&] { EXPECT_TRUE(gc().writeSavedMission(GameController::SAVE_WAVE)); });
    const auto bytes = stored(0);
    ASSERT_TRUE(bytes);
    Packet in(Packet::SAVE);
    in.setContent(bytes->data(), static_cast<int>(bytes->size()));
    layout::Controller head;
    layout::Player player;
    layout::serialize(in, true, head);
    layout::serialize(in, true, player);
    EXPECT_FALSE(in.bError);
    // The two layout structures consume the whole file, so the layout accounts for every byte.
    EXPECT_EQ(in.remaining(), 0) << "nothing left over";
    EXPECT_EQ(head.wave, 35);
    // Objects are numbered in the order they are saved: player 1, ship 2, mount 1 is 3, its inline
    // microgun 4, then mounts 2 to 6 take 5 to 9.
    EXPECT_EQ(player.index, 1) << "the first object of the save";
    EXPECT_EQ(player.score, soloPlayer().score);
    EXPECT_EQ(player.lives, soloPlayer().lives);
    EXPECT_EQ(player.missiles, 2);
    EXPECT_EQ(player.shipIndex, 2);
    EXPECT_EQ(player.weaponType, 3);
    EXPECT_EQ(player.powerLevel, 4);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The satellite takes its index inline at mount 1, before mount 2's.
        EXPECT_EQ(player.docks[static_cast<size_t>(i)].index, i == 0 ? 3 : 4 + i);
        EXPECT_EQ(player.docks[static_cast<size_t>(i)].satellite, i == 0 ? 4 : 0);
    }
    ASSERT_TRUE(player.docks[0].inlined);
    const layout::Satellite& gun = *player.docks[0].inlined;
    EXPECT_EQ(gun.classIndex, SatelliteMicrogun::classRecord.index);
    // The satellite refers to its player and its dock by these save-local indices, not by network
    // ids.
    EXPECT_EQ(gun.player, 1) << "the player's own entry";
    EXPECT_EQ(gun.dock, 3) << "its dock's entry";
    EXPECT_EQ(gun.shotsFired, 3);
    EXPECT_TRUE(gun.bRegistered);
}

TEST_F(CareerTest, TheSameProgressSavedInTwoRunsIsTheSameFile)
{
    goToWave(35);
    // The same progress is made in each run, then a WAVE save is written and its bytes returned,
    // or an empty vector when nothing was stored.
    auto progress = [&] {
        onServer([&] {
            soloPlayer().addPoints(500);
            soloPlayer().setMissiles(2);
            soloPlayer().getShip()->setWeapon(3, 4);
        });
        frame();
        onServer([&] { EXPECT_TRUE(gc().writeSavedMission(GameController::SAVE_WAVE)); });
        return stored(0).value_or(std::vector<uint8_t>());
    };
    const std::vector<uint8_t> firstRun = progress();
    const int firstId = soloPlayer().objectUID;
    // The player comes back: its objects have other network ids.
    leave(first);
    frames(2);
    join(first, 0x102, L"Ann");
    frames(2);
    ASSERT_NE(soloPlayer().objectUID, firstId);
    const std::vector<uint8_t> secondRun = progress();
    ASSERT_FALSE(firstRun.empty());
    // Equal bytes show that the file holds no network ids. The empty check above makes sure two
    // empty results cannot pass as equal.
    EXPECT_EQ(firstRun, secondRun);
}

TEST_F(CareerTest, AHandLaidFileResumesWithItsPlayerShipAndSatellite)
{
    // The profile carries nine lives and power level 30. The expectations below get the lives and
    // the power level from the file instead, so these carried values do not reach the resumed
    // player.
    profile.carriedLives = 9;
    profile.carriedPowerLevel = 30;
    for (int kind : {GameController::SAVE_WAVE, GameController::SAVE_PLANET}) {
        SCOPED_TRACE(kind);
        const bool bWave = kind == GameController::SAVE_WAVE;
        layout::Controller head;
        head.wave = bWave ? 35 : 40;
        // Planet and wave within it follow from the wave: 35 gives 3 and 5, 40 gives 4 and 0.
        head.planet = head.wave / 10;
        head.waveInPlanet = head.wave % 10;
        head.difficulty = 1;
        head.gameStats.score = 4321;
        const layout::Player player = layout::samplePlayer(SatelliteMicrogun::classRecord.index);
        const std::vector<uint8_t> bytes = layout::file(bWave, head, player);
        ASSERT_TRUE(profile.saveSavegamePacket(kind, bytes.data(), bytes.size()));
        // With kinds 0 and 1, the flag of the other kind is cleared, so the resume can only find
        // this file.
        profile.bHasSavedGame[1 - kind] = false;
        goToWave(0);
        ASSERT_TRUE(resumeWithoutThePlayer());
        EXPECT_EQ(gc().wave, head.wave);
        EXPECT_EQ(gc().difficulty, 1);
        if (bWave) {
            EXPECT_EQ(gc().gameStats.score, 4321);
        }
        PlayerInfo* dummy = rootOf(server).findPlayerInfoByOwner(MyRootObject::OWNER_NONE);
        ASSERT_NE(dummy, nullptr);
        // Only the WAVE save restores the score, 4321, and three lives; a PLANET save starts from
        // 0 and START_LIVES.
        EXPECT_EQ(dummy->score, bWave ? 4321 : 0) << "a PLANET save carries no score";
        EXPECT_EQ(dummy->lives, bWave ? 3 : PlayerInfo::START_LIVES);
        EXPECT_EQ(dummy->missiles, 4);
        PipeClient& ann = joinNew(0x101, L"Ann"); // takes the restored player over
        for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&ann)}) {
            // The player is looked up by its network id on the server and on the new machine,
            // which shows that the ship, the weapon and the satellite links reach the joiner too.
            auto* copy = dynamic_cast<PlayerInfo*>(role->lookupObject(dummy->objectUID));
            ASSERT_NE(copy, nullptr);
            ASSERT_NE(copy->getShip(), nullptr);
            EXPECT_EQ(copy->getShip()->getWeaponType(), 5);
            EXPECT_EQ(copy->getShip()->getPowerLevel(), 6);
            const std::vector<Dock*> mounts = copy->getShip()->getDocks();
            ASSERT_EQ(mounts.size(), 6u);
            auto* back = dynamic_cast<SatelliteMicrogun*>(mounts[0]->getSatellite());
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->shotsFired, 2);
            // The restored microgun points back to its own dock and to the player that owns it,
            // and the other five mounts stay empty.
            EXPECT_EQ(back->getDock(), mounts[0]);
            EXPECT_EQ(back->getPlayerOwnerObject(), copy);
            for (size_t m = 1; m < mounts.size(); ++m)
                EXPECT_EQ(mounts[m]->getSatellite(), nullptr);
        }
    }
}

// The console's lines while a test runs.
std::vector<std::wstring> consoleLines;
// NetHost::consoleLine is a plain function pointer, so the lines are kept in this global instead
// of in the fixture.
void keepConsoleLine(const std::wstring& line)
{
    consoleLines.push_back(line);
}

// Adds capturing of the console lines to CareerTest, so that a test can check why a save was
// refused.
struct BadSaveTest : CareerTest {
    void (*savedConsole)(const std::wstring&) = nullptr;
    void SetUp() override
    {
        CareerTest::SetUp();
        // The previous console hook is kept and put back in TearDown, before the base fixture is
        // torn down.
        savedConsole = NetHost::consoleLine;
        consoleLines.clear();
        NetHost::consoleLine = &keepConsoleLine;
    }
    void TearDown() override
    {
        NetHost::consoleLine = savedConsole;
        CareerTest::TearDown();
    }
    bool logged(const std::wstring& part) const
    {
        // Matches any line that contains the text, not only a whole line.
        for (const std::wstring& line : consoleLines)
            if (line.find(part) != std::wstring::npos)
                return true;
        return false;
    }
    // WAVE 35 with a microgun on mount 1.
    static layout::Controller soundHead()
    {
        layout::Controller head;
        head.wave = 35;
        // Planet 3 and wave 5 within it agree with wave 35, so the head is valid and only the
        // change made by each case can make the save wrong.
        head.planet = 3;
        head.waveInPlanet = 5;
        return head;
    }
    static layout::Player soundPlayer()
    {
        layout::Player player;
        layout::Satellite gun;
        gun.classIndex = SatelliteMicrogun::classRecord.index;
        player.docks[0].inlined = gun;
        // The microgun sits inline on mount 1, and numbered assigns the indices of all the
        // objects.
        return layout::numbered(player);
    }
};

TEST_F(BadSaveTest, ABadSaveFallsBackToTheNextKindOrAFreshMission)
{
    // A good PLANET save to fall back to.
    goToWave(30);
    onServer([&] {
        gc().writeSavedMission(GameController::SAVE_WAVE);
        gc().writeSavedMission(GameController::SAVE_PLANET);
    });
    const std::vector<uint8_t> planetSave = stored(1).value();
    // Builds a WAVE file from the sound head and player after applying one change to them.
    auto wave = [](const std::function<void(layout::Controller&, layout::Player&)>& change) {
        layout::Controller head = soundHead();
        layout::Player player = soundPlayer();
        change(head, player);
        return layout::file(true, head, player);
    };
    // The player part as an earlier build wrote it: network ids as signed
    // varints, and the player once more in every dock block.
    auto earlierLayout = [&] {
        // The head is written as it is now, followed by player values with doInt and three values
        // per dock block with doUInt.
        Packet p(Packet::SAVE);
        layout::Controller head = soundHead();
        layout::serialize(p, true, head);
        for (int v : {7, 0, 5, 0, 1000000, 1000000, 0, 9, 7, 0})
            p.doInt(v);
        for (int dock = 0; dock < 6; ++dock)
            for (int v : {dock == 0 ? 1 : dock + 2, dock == 0 ? 2 : 0, 0})
                p.doUInt(v);
        return layout::bytesOf(p);
    };
    // A sound file with one extra byte appended at the end.
    std::vector<uint8_t> leftOver = wave([](auto&, auto&) {});
    leftOver.push_back(0);
    const std::vector<uint8_t> cutShort{0x23, 0x03};
    const std::wstring playerClass = PlayerInfo::classRecord.name;
    // Each case gives the kind it spoils, its bytes, and any reason expected in the console
    // besides the refusal line.
    struct Case {
        const char* what;
        int kind;
        std::vector<uint8_t> bytes;
        std::wstring logged; // besides the refusal line
    };
    const Case cases[] = {
        {"sound (control)", 0, wave([](auto&, auto&) {}), L""},
        {"wave 120", 0, wave([](auto& h, auto&) { h.wave = 120, h.planet = 12, h.waveInPlanet = 0; }), L""},
        {"planet mismatched", 0, wave([](auto& h, auto&) { h.planet = 2; }), L""},
        {"difficulty 3", 0, wave([](auto& h, auto&) { h.difficulty = 3; }), L""},
        {"negative cheats", 0, wave([](auto& h, auto&) { h.cheatCount = -1; }), L""},
        {"progress not finite", 0, wave([](auto& h, auto&) { h.waveProgress = NAN; }), L""},
        {"statistics time NaN", 0, wave([](auto& h, auto&) { h.planetStats.time = NAN; }), L""},
        {"statistics negative", 0, wave([](auto& h, auto&) { h.gameStats.shotsFired = -3; }), L""},
        {"statistics time negative", 0, wave([](auto& h, auto&) { h.gameStats.time = -1.0; }), L""},
        {"a negative counter", 0, wave([](auto&, auto& p) { p.food = -1; }), L"negative counter"},
        {"weapon type 10", 0, wave([](auto&, auto& p) { p.weaponType = 10; }), L"weapon type 10"},
        {"a class a save may not hold", 0,
         wave([](auto&, auto& p) { p.docks[0].inlined->classIndex = PlayerInfo::classRecord.index; }), playerClass},
        {"a satellite not registered", 0, wave([](auto&, auto& p) { p.docks[0].inlined->bRegistered = false; }),
         L"not a free satellite weapon"},
        {"a satellite claiming another dock", 0,
         wave([](auto&, auto& p) {
             // The microgun moves to mount 2 and the objects are numbered again; then it claims
             // mount 1 as its dock.
             std::swap(p.docks[0].inlined, p.docks[1].inlined);
             p = layout::numbered(p);
             p.docks[1].inlined->dock = p.docks[0].index;
         }),
         L"not a free satellite weapon"},
        {"one satellite on two docks", 0,
         wave([](auto&, auto& p) {
             // The microgun claims dock 0 while mount 3 also names it as its satellite.
             p.docks[0].inlined->dock = 0;
             p.docks[2].satellite = p.docks[0].inlined->index;
         }),
         L"two docks"},
        {"the player under the ship's index", 0, wave([](auto&, auto& p) { p.shipIndex = 1; }), L""},
        {"the earlier layout", 0, earlierLayout(), L""},
        {"a byte left over", 0, leftOver, L""},
        {"cut short", 0, cutShort, L""},
        {"PLANET within its planet", 1,
         layout::file(false, [] {
             // A PLANET file whose head has wave 5 within its planet, whereas the PLANET saves
             // written earlier sit at wave 0 of a planet.
             layout::Controller h = soundHead();
             return h;
         }(), soundPlayer()),
         L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        consoleLines.clear();
        // The good PLANET save is written again each time, because a kind 1 case overwrites it on
        // the next line.
        ASSERT_TRUE(profile.saveSavegamePacket(1, planetSave.data(), planetSave.size()));
        ASSERT_TRUE(profile.saveSavegamePacket(c.kind, c.bytes.data(), c.bytes.size()));
        // With the WAVE flag cleared, a bad PLANET save leaves nothing to fall back to, so the
        // resume fails and wave 0 is expected.
        profile.bHasSavedGame[0] = c.kind == 0; // a bad PLANET save has nothing to fall back to
        goToWave(0);
        const bool bResumed = resumeWithoutThePlayer();
        const bool bControl = std::string(c.what) == "sound (control)";
        // A refused WAVE save still resumes, from the PLANET save at 30; only the control case
        // reaches 35.
        EXPECT_EQ(bResumed, c.kind == 0);
        EXPECT_EQ(gc().wave, bControl ? 35 : c.kind == 0 ? 30 : 0) << "else the PLANET save, or a fresh mission";
        EXPECT_EQ(profile.bHasSavedGame[c.kind], bControl) << "the bad save's flag is cleared";
        // A refused save only loses its flag; the file stays on disk.
        EXPECT_TRUE(std::filesystem::exists(wideToUtf8(profile.getSavegameFile(c.kind)))) << "its file kept";
        EXPECT_EQ(logged(format(L"Saved mission of type %d not used: ", c.kind)), !bControl);
        if (!c.logged.empty()) {
            EXPECT_TRUE(logged(c.logged)) << "the reason";
        }
        // A new machine claims the placeholder at the end of each case, and the next case's resume
        // makes it leave again.
        joinNew(0x101, L"Ann"); // takes the restored player over, or is a new one
    }
    // Nothing usable at all: a fresh mission.
    profile.bHasSavedGame[0] = profile.bHasSavedGame[1] = false;
    goToWave(0);
    bool bResumed = true;
    onServer([&] { bResumed = rootOf(server).resumeSavedMission(); });
    EXPECT_FALSE(bResumed);
    EXPECT_EQ(gc().wave, 0);
}

TEST_F(CareerTest, TheFallbackPlayerKeepsItsEngineColour)
{
    goToWave(30);
    onServer([&] { gc().writeSavedMission(GameController::SAVE_PLANET); });
    // A WAVE save whose player block is refused after its stand-in was made.
    layout::Controller head;
    head.wave = 35;
    head.planet = 3;
    head.waveInPlanet = 5;
    // A player laid with default values but weapon type 10, which the refused cases above reject,
    // so the WAVE save fails and the PLANET save at 30 is used.
    layout::Player player = layout::numbered({});
    player.weaponType = 10;
    const std::vector<uint8_t> bad = layout::file(true, head, player);
    ASSERT_TRUE(profile.saveSavegamePacket(0, bad.data(), bad.size()));
    profile.enabled[19] = true; // the blue engine
    leave(first);
    frames(2);
    // No player is left when the resume runs, so the player that follows is the one made by the
    // resume itself.
    ASSERT_EQ(rootOf(server).countPlayers(), 0);
    goToWave(0);
    bool bResumed = false;
    onServer([&] { bResumed = rootOf(server).resumeSavedMission(); });
    ASSERT_TRUE(bResumed);
    // Wave 30 shows that the fallback PLANET save was used.
    EXPECT_EQ(gc().wave, 30);
    PlayerInfo* dummy = rootOf(server).findPlayerInfoByOwner(MyRootObject::OWNER_NONE);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->playerID, 3) << "the blue engine";
    // One frame runs after the checks, so the session keeps going with the fallback player in
    // place.
    frame();
}

} // namespace
