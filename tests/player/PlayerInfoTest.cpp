// The per-player record on a server and two clients: construction, the
// counters' calls, extra lives, food, bonuses and their popups, kill chains,
// chat and the saved block.
#include "GameFixture.h"
#include "PlayerWorld.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Quad.h"
#include "game/app/ProfileData.h"
#include "game/player/BonusTable.h"
#include "engine/core/SavePacket.h"
#include "game/player/PlayerInfo.h"
#include "game/player/SavedPlayer.h"
#include "game/player/PlayerObject.h"
#include "support/Lockstep.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The owners of the two joined players; in the bonus test the second player's popup is expected
// only on the `second` client.
constexpr uint32_t FIRST_UID = 0x1111u;
constexpr uint32_t SECOND_UID = 0x2222u;

// Runs every player test on the server and both clients, and adds food to the per-object
// description.
struct PlayerFixture : GameFixture {
    void SetUp() override
    {
        GameFixture::SetUp();
        auto previous = describeObject;
        // Calls the earlier describer first so its part of `view.value` is kept, then folds each
        // `PlayerInfo`'s food in. Any check built on the description then also catches food that
        // differs between machines.
        describeObject = [previous](OvxBase& object, ObjectView& view) {
            previous(object, view);
            if (auto* p = dynamic_cast<PlayerInfo*>(&object))
                view.value = view.value * 11 + p->food;
        };
    }

    PlayerInfo* join(uint32_t owner, int slot, int difficulty = 0)
    {
        // The difficulty is set on all three roots before the join, so each copy of the player
        // takes its extra-life step from the same difficulty when it is built.
        for (NetRole* r : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)})
            rootOf(*r).controller.difficulty = difficulty;
        return GameFixture::join(owner, slot);
    }
};

} // namespace

TEST_F(PlayerFixture, ANewPlayerStartsWithFiveLivesAndTheExtraLifeStepOfItsDifficulty)
{
    // The expected extra-life step for difficulties 0, 1 and 2, indexed by the loop counter.
    const int32_t steps[3] = {1000000, 3000000, 10000000};
    for (int d = 0; d < 3; ++d) {
        // The slot and the difficulty both follow `d`, so `playerID` is expected to equal the
        // slot.
        PlayerInfo* p = join(FIRST_UID, d, d);
        for (NetRole* r : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            PlayerInfo* c = on(*r, p);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->lives, 5);
            EXPECT_EQ(c->score, 0);
            EXPECT_EQ(c->food, 0);
            EXPECT_EQ(c->missiles, 0);
            EXPECT_EQ(c->nextExtraLifeScore, steps[d]);
            EXPECT_EQ(c->extraLifeStep, steps[d]);
            EXPECT_EQ(c->playerID, d);
            EXPECT_EQ(c->name, L"Ace");
        }
    }
}

TEST_F(PlayerFixture, PointsGiveExtraLivesOnEveryMachine)
{
    struct Case {
        const char* what;
        int start;
        int points;
        int lives;
        int score;
        int next;
    };
    // Each extra life adds 50000 points, which can cross the next step again. For example, 2900000
    // passes 1000000 and 2000000 to reach 3000000. The third crossing then gives 3050000 and 8
    // lives, with the next step at 4000000.
    const Case cases[] = {
        {"just past the first step", 999990, 10, 6, 1050000, 2000000},
        {"below the step", 0, 999999, 5, 999999, 1000000},
        {"three steps at once, each life's bonus counted", 0, 2900000, 8, 3050000, 4000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInfo* p = join(FIRST_UID, 0);
        onServer([&] {
            // A zero start skips the first call, so only `points` is added.
            if (c.start)
                p->addPoints(c.start);
            p->addPoints(c.points);
        });
        // Totals are compared after one frame, so each client has received the server's changes.
        frame();
        for (NetRole* r : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            PlayerInfo* x = on(*r, p);
            EXPECT_EQ(x->lives, c.lives);
            EXPECT_EQ(x->score, c.score);
            EXPECT_EQ(x->nextExtraLifeScore, c.next);
        }
    }
}

TEST_F(PlayerFixture, AScheduleWithoutAStepGivesNoLivesInsteadOfLoopingForever)
{
    PlayerInfo* p = join(FIRST_UID, 0);
    onServer([&] {
        // With a step of zero, the extra-life threshold never advances. The test expects the
        // points to count and the lives to stay at five.
        p->setExtraLife(0, 0);
        p->addPoints(10);
    });
    frame();
    EXPECT_EQ(on(first, p)->lives, 5);
    EXPECT_EQ(on(first, p)->score, 10);
}

TEST_F(PlayerFixture, OutOfLivesIsFinalAndEarnsNoPoints)
{
    PlayerInfo* p = join(FIRST_UID, 0);
    onServer([&] {
        // Lives reach zero first. Raising them back to three is expected not to undo
        // `bOutOfLives`, and the later points are not counted.
        p->setLives(0);
        p->setLives(3);
        p->addPoints(500);
    });
    frame();
    PlayerInfo* c = on(second, p);
    EXPECT_TRUE(c->bOutOfLives);
    EXPECT_EQ(c->lives, 0);
    EXPECT_EQ(c->score, 0);
}

TEST_F(PlayerFixture, FiftyFoodBuyOneMissile)
{
    struct Case {
        int before;
        int after;
        int missiles;
        int food;
    };
    // 50 food turns into one missile and resets food to zero. For example, 60 food gives one
    // missile and leaves food at 0, not 10. At 49, nothing is bought.
    const Case cases[] = {{0, 49, 0, 49}, {49, 50, 1, 0}, {0, 60, 1, 0}};
    for (const Case& c : cases) {
        PlayerInfo* p = join(FIRST_UID, 0);
        onServer([&] {
            p->setFood(c.before);
            p->setFood(c.after);
        });
        frame();
        EXPECT_EQ(on(first, p)->missiles, c.missiles);
        EXPECT_EQ(on(first, p)->food, c.food);
    }
}

TEST_F(PlayerFixture, BonusesAwardTheirPointsAndShowPopupsOnlyOnTheOwnersClient)
{
    struct Case {
        int type;
        int amount;
        int planet;
        int points;
    };
    // Type, amount, planet and expected points. Type 10 is listed twice because its points depend
    // on the planet (1000 on planet 0, 5000 on planet 4). Several types give no points but still
    // show a popup.
    const Case cases[] = {
        {0, 3, 0, 1500},  {1, 0, 0, 50000}, {2, 0, 0, 0},   {3, 0, 0, 100000}, {4, 2, 0, 3000},
        {5, 4, 0, 1400},  {6, 5, 0, 500},   {7, 0, 0, 0},   {8, 0, 0, 0},      {9, 2, 0, 300},
        {10, 0, 0, 1000}, {10, 0, 4, 5000}, {11, 3, 0, 0},  {12, 1, 0, 0},     {13, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // The planet is set on every machine before the join, so any copy that reads it sees the
        // same value.
        for (NetRole* r : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)})
            rootOf(*r).controller.planet = c.planet;
        PlayerInfo* p = join(SECOND_UID, 1);
        // Popup counts taken before the bonus, in server, first, second order. Each popup is then
        // measured as a difference, which ignores popups left over from earlier cases.
        int popups[3];
        int i = 0;
        for (NetRole* r : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)})
            popups[i++] = rootOf(*r).hud.popups.countChildren();
        onServer([&] { p->giveBonus(c.type, c.amount); });
        frame();
        EXPECT_EQ(on(first, p)->score, c.points);
        EXPECT_EQ(on(second, p)->score, c.points);
        EXPECT_EQ(rootOf(server).hud.popups.countChildren(), popups[0]) << "the server shows none";
        EXPECT_EQ(rootOf(first).hud.popups.countChildren(), popups[1]) << "not the owner's machine";
        // Only the second client gains exactly one popup. That is where the test expects the owner
        // of `SECOND_UID` to be shown it.
        EXPECT_EQ(rootOf(second).hud.popups.countChildren(), popups[2] + 1);
    }
}

TEST_F(PlayerFixture, TheSecondLineNamesWhatTheBonusGave)
{
    // The second line puts the amount in parentheses after a `\f` code for bonus types 11 and 12.
    // It is empty for type 2.
    EXPECT_EQ(BonusTable::secondLineOf(11, 3), L"(\f3)");
    EXPECT_EQ(BonusTable::secondLineOf(12, 1), L"(\f1)");
    EXPECT_EQ(BonusTable::secondLineOf(2, 0), L"");
    EXPECT_EQ(BonusTable::of(1).sound, std::wstring(L"extraLife"));
    EXPECT_EQ(BonusTable::of(2).sound, std::wstring(L"extraMissile"));
    EXPECT_EQ(BonusTable::of(13).colour, 0xCCFF8000u);
}

TEST_F(PlayerFixture, AnUnknownBonusIsFatalLocallyAndRefusedFromTheWire)
{
    PlayerInfo* p = join(FIRST_UID, 0);
    {
        // Inside the server's scope, a local call with type 14 (one past the highest type used
        // above) is expected to stop with a fatal message.
        NetRole::Scope scope(&server);
        std::wstring text = expectFatal([&] { p->giveBonus(14, 0); });
        EXPECT_NE(text.find(L"Unknown bonus"), std::wstring::npos);
    }
    // A hand-built remote call, laid out as the call code, the call's class, the target's UID and
    // then its arguments in the order the call reads them.
    Packet pk(Packet::NETWORK, 32);
    writeCode(pk, NetRole::RPCCALL);
    const RuntimeClass* cls = RuntimeClassManager::getInstance()->findByName(L"PlayerGiveBonusCall");
    ASSERT_NE(cls, nullptr);
    pk.doClassID(cls);
    int target = p->objectUID;
    pk.doUInt(target);
    int type = 14;
    int amount = 0;
    pk.doInt(type);
    pk.doInt(amount);
    // The bytes go straight into the first client's incoming queue. One tick makes the client read
    // them, and the bad type is expected to drop the link without changing the score.
    first.link->toClient.push_back(contentOf(pk));
    first.tick(0, 0);
    EXPECT_EQ(first.link->state, PipeLink::DROPPED);
    EXPECT_EQ(on(first, p)->score, 0);
}

TEST_F(PlayerFixture, AConstructionWithASlotBeyondFourIsRefusedFromTheWire)
{
    PlayerInfo* p = join(FIRST_UID, 0);
    Packet pk(Packet::NETWORK, 32);
    writeCode(pk, NetRole::RPCCALL);
    const RuntimeClass* cls = RuntimeClassManager::getInstance()->findByName(L"PlayerConstructCall");
    ASSERT_NE(cls, nullptr);
    pk.doClassID(cls);
    int target = p->objectUID;
    pk.doUInt(target);
    uint32_t owner = 1;
    // Slot 4 is one past the last valid slot, matching the fatal case of `playerID2color` at the
    // end.
    int slot = 4;
    std::wstring name = L"x";
    pk.doInt32(owner);
    pk.doInt(slot);
    // 256 is the longest string the write accepts.
    pk.doUString(name, 256);
    first.link->toClient.push_back(contentOf(pk));
    first.tick(0, 0);
    EXPECT_EQ(first.link->state, PipeLink::DROPPED);
    // The player keeps slot 0 because the construction was refused.
    EXPECT_EQ(on(first, p)->playerID, 0);
}

TEST_F(PlayerFixture, KillChainsOfMoreThanThreeGiveAMultiKillUnlessAMissileFlew)
{
    struct Case {
        int kills;
        int missilesUsed;
        int score;
    };
    // Three kills give nothing. Four give 400. Eight give nothing if a missile was used during the
    // wave.
    const Case cases[] = {{3, 0, 0}, {4, 0, 400}, {8, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kills) + " kills");
        PlayerInfo* p = join(FIRST_UID, 0);
        for (NetRole* r : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            WaveStatistics& w = rootOf(*r).controller.waveStats;
            w.enemiesKilled = 1; // no early bird
            w.missilesUsed = c.missilesUsed;
            // `largestMultikill` is reset on every machine, so each case starts from zero.
            w.largestMultikill = 0;
        }
        GameControllerFace& gc = rootOf(server).controller;
        onServer([&] {
            for (int i = 0; i < c.kills; ++i)
                p->onEnemyKilled();
        });
        // 80 frames let the chain run out. The bonus is settled and `chainCount` returns to 0.
        for (int f = 0; f < 80; ++f)
            frame();
        EXPECT_EQ(on(first, p)->score, c.score);
        EXPECT_EQ(p->chainCount, 0);
        // The largest multikill is recorded only when the bonus is paid, so the count stays 0 for
        // the refused cases.
        EXPECT_EQ(gc.waveStats.largestMultikill, c.score ? c.kills : 0);
    }
}

TEST_F(PlayerFixture, TheFirstKillOfAWaveIsAnEarlyBird)
{
    PlayerInfo* p = join(FIRST_UID, 0);
    rootOf(server).controller.planet = 0;
    rootOf(first).controller.planet = 0;
    rootOf(second).controller.planet = 0;
    // The early-bird limit falls between 4.9 and 5.0 seconds into the wave. The first kill at 5.0
    // pays nothing, and the second, at 4.9, pays 1000.
    rootOf(server).controller.waveStats.waveTime = 5.0;
    onServer([&] { p->onEnemyKilled(); });
    frame();
    EXPECT_EQ(on(second, p)->score, 0) << "five seconds in is too late";
    rootOf(server).controller.waveStats.waveTime = 4.9;
    onServer([&] { p->onEnemyKilled(); });
    frame();
    EXPECT_EQ(on(second, p)->score, 1000);
}

TEST_F(PlayerFixture, TheOwnersChatLineReachesEveryMachineCutAndUnformatted)
{
    PlayerInfo* p = join(FIRST_UID, 0);
    // Makes the first client the owner of `p` through its link's server end. This is why the first
    // client is allowed to send the line.
    onServer([&] { server.setOwner(p, server.links[0]->serverEnd.get()); });
    {
        NetRole::Scope scope(&first);
        on(first, p)->sendChatMessage(L"%s%d hello there, this is a long line of chat text");
    }
    frame();
    // Two frames: one for the line to reach the server, one for it to come back to the clients.
    frame();
    // The message is cut to 40 characters and prefixed with the name. `%s%d` is expected to stay
    // as literal text rather than be formatted.
    const std::wstring expected = L"Ace: " + std::wstring(L"%s%d hello there, this is a long line of chat text").substr(0, 40);
    for (NetRole* r : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
        ASSERT_EQ(rootOf(*r).lines.size(), 1u);
        EXPECT_EQ(rootOf(*r).lines[0], expected);
    }
    {
        NetRole::Scope scope(&second);
        on(second, p)->sendChatMessage(L"not mine");
    }
    // Only the server is ticked to read the second client's attempt. The line count stays at one.
    server.tick(0, 0);
    EXPECT_EQ(rootOf(server).lines.size(), 1u) << "another client's line is refused";
}

TEST_F(PlayerFixture, TheSavedBlockRoundTripsInBothFormsAndCapsTheLives)
{
    PlayerInfo* p = join(FIRST_UID, 0);
    PlayerInfo* reader = join(SECOND_UID, 1);
    onServer([&] {
        p->addPoints(1234);
        p->setFood(7);
        p->setMissiles(3);
        p->setLives(4);
    });
    frame();
    struct Case {
        bool bShort;
        int carried; // the profile's lives at load
        int lives;   // the reader's after the load; the short form keeps its own
    };
    // The long form caps lives at the profile's carried count: with 4 saved, 9 carried gives 4 and
    // 2 carried gives 2. The short form keeps the reader's own lives, which is 2 left from the
    // previous case, so the order of the cases matters.
    const Case cases[] = {{false, 9, 4}, {false, 2, 2}, {true, 9, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carried);
        ProfileData profile;
        SavePacket out;
        // The long form also writes the carried lives into the profile. The test checks that value
        // and then replaces it to test the cap.
        p->writeSave(out, c.bShort, &profile);
        if (!c.bShort) {
            EXPECT_EQ(profile.carriedLives, 4);
        }
        profile.carriedLives = c.carried;
        out.rewindToRead();
        // The reader's block lands on the reader's own ship.
        onServer([&] {
            SavedPlayer block;
            // The read only fills `block`. Nothing changes on the player until `applySave`, and
            // only after the packet is confirmed to have been read cleanly.
            ASSERT_TRUE(reader->readSave(out, c.bShort, &profile, block));
            EXPECT_TRUE(out.readCleanly());
            reader->applySave(out, c.bShort, block);
        });
        EXPECT_EQ(reader->lives, c.lives);
        EXPECT_EQ(reader->score, 1234);
        EXPECT_EQ(reader->missiles, 3);
    }
}

TEST_F(PlayerFixture, ASavedBlockWithANegativeCounterChangesNothing)
{
    PlayerInfo* reader = join(SECOND_UID, 1);
    // index 1, score, lives, food (-1), extra life at and step, missiles,
    // then a ship that would read.
    SavePacket out;
    int index = 1;
    out.doUInt(index);
    // Food is written as -1, so the read is expected to fail before reaching the ship.
    for (int v : {100, 3, -1, 1000000, 1000000, 0})
        out.doInt(v);
    out.rewindToRead();
    onServer([&] {
        SavedPlayer block;
        EXPECT_FALSE(reader->readSave(out, false, nullptr, block));
    });
    EXPECT_TRUE(out.bError);
    EXPECT_EQ(reader->score, 0);
    // A failed read leaves the reader's score and lives as they were.
    EXPECT_EQ(reader->lives, PlayerInfo::START_LIVES);
}

TEST_F(PlayerFixture, EachCounterOfAWholeSavedBlockIsRefusedWhenNegative)
{
    // A block that reads whole, ship and docks included, with one counter
    // written negative.
    PlayerInfo* p = join(FIRST_UID, 0);
    PlayerInfo* reader = join(SECOND_UID, 1);
    frame();
    struct Case {
        const char* what;
        int32_t PlayerInfo::* counter; // null: none spoilt
        bool bShort;
    };
    const Case cases[] = {
        {"none (control)", nullptr, false},
        {"score", &PlayerInfo::score, false},
        {"lives", &PlayerInfo::lives, false},
        {"food", &PlayerInfo::food, false},
        {"next extra life", &PlayerInfo::nextExtraLifeScore, false},
        {"extra life step", &PlayerInfo::extraLifeStep, false},
        {"missiles", &PlayerInfo::missiles, false},
        {"missiles, short form", &PlayerInfo::missiles, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavePacket out;
        if (c.counter) {
            // The chosen counter is spoilt only while writing, then restored, so later cases write
            // a valid block.
            const int32_t kept = p->*c.counter;
            p->*c.counter = -1;
            p->writeSave(out, c.bShort, nullptr);
            p->*c.counter = kept;
        } else {
            p->writeSave(out, c.bShort, nullptr);
        }
        out.rewindToRead();
        bool bRead = false;
        onServer([&] {
            SavedPlayer block;
            // A case passes only if the block reads and nothing is left unread.
            bRead = reader->readSave(out, c.bShort, nullptr, block) && out.readCleanly();
        });
        EXPECT_EQ(bRead, c.counter == nullptr);
        // Each spoilt case must be refused for the reason of a negative counter, and the control
        // case must give no such reason.
        EXPECT_EQ(out.refusal.find(L"negative counter") != std::wstring::npos, c.counter != nullptr);
    }
}

TEST(PlayerColour, SlotsHaveTheirColoursAndASlotBeyondFourIsFatal)
{
    EXPECT_EQ(PlayerInfo::playerID2color(0), 0xFFD79F02u);
    EXPECT_EQ(PlayerInfo::playerID2color(2), 0xFFFF8000u);
    EXPECT_EQ(PlayerInfo::playerID2color(3), 0xFF0080FFu);
    // Slot 4 is fatal, and the message names the rule `playerID<4`.
    std::wstring text = expectFatal([] { PlayerInfo::playerID2color(4); });
    EXPECT_NE(text.find(L"playerID<4"), std::wstring::npos);
}
