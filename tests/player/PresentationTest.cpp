// How clients show the ships: banking, flames, the owner's ship one round
// trip behind its input with the predictor mark, other players' ships
// gliding between the server's updates, and the hull of the unlocked ship.
#include "GameFixture.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/ShipPresentation.h"
#include "game/objects/effects/SpaceshipSkin.h"
#include "engine/present/Texture.h"
#include "support/StripSheet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test starts with one joined player past untilFree; shownOn dereferences that player's
// presentation without a check, so it suits only clients, since the server's ship has none.
struct PresentationFixture : GameFixture {
    PlayerInfo* p = nullptr;
    void SetUp() override
    {
        GameFixture::SetUp();
        p = join();
        untilFree(p);
    }
    ShipPresentation& shownOn(NetRole& r) { return *shipOn(r, p)->presentation; }
};

} // namespace

TEST(ShipLook, TheFlameStretchesAlongTheHeadingAndWithSidewaysSpeed)
{
    struct Case {
        int orientation;
        float nx, ny;
        float thrust;
    };
    // The rows expect the base 8 plus half the motion along the heading (x for orientation 0, y
    // for 1, −x for 2, −y for 3) plus half the sideways size: orientation 2 with (−1, 0.5) gives 8
    // + 0.5 + 0.25 = 8.75.
    const Case cases[] = {
        {0, 0.0f, 0.0f, 8.0f},  {0, 1.0f, 0.0f, 8.5f},   {0, -1.0f, 0.0f, 7.5f}, {0, 0.0f, -1.0f, 8.5f},
        {1, 0.0f, 1.0f, 8.5f},  {1, 0.0f, -1.0f, 7.5f},  {1, 1.0f, 0.0f, 8.5f},  {2, 1.0f, 0.0f, 7.5f},
        {2, -1.0f, 0.5f, 8.75f}, {3, 0.0f, 1.0f, 7.5f}, {3, 0.0f, -1.0f, 8.5f}, {3, -0.5f, 0.0f, 8.25f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ShipPresentation::thrustOf(c.orientation, 8.0f, c.nx, c.ny), c.thrust)
            << c.orientation << " " << c.nx << " " << c.ny;
}

TEST(ShipLook, TheBankFollowsTheSidewaysMotionAndPicksTheHullFrame)
{
    const Vector3 right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    // Each orientation has its own sideways axis and sign: up counts as −1 at orientation 0 but +1
    // at 2.
    EXPECT_EQ(ShipPresentation::lateralOf(0, up), -1.0f);
    EXPECT_EQ(ShipPresentation::lateralOf(1, right), 1.0f);
    EXPECT_EQ(ShipPresentation::lateralOf(2, up), 1.0f);
    EXPECT_EQ(ShipPresentation::lateralOf(3, right), -1.0f);
    struct Case {
        float bank, lateral;
        double dt;
        float after;
    };
    // The rows move the bank 4 per second toward the lateral, capped at ±1 and stopping at zero:
    // 0.3 with no lateral over 0.05 s gives 0.3 − 0.2 = 0.1, and 0.1 over 0.1 s gives 0, not −0.3.
    const Case cases[] = {{0.0f, 1.0f, 0.1, 0.4f},  {0.9f, 1.0f, 0.1, 1.0f},  {0.0f, -1.0f, 0.25, -1.0f},
                          {0.3f, 0.0f, 0.05, 0.1f}, {0.1f, 0.0f, 0.1, 0.0f},  {-0.1f, 0.0f, 0.1, 0.0f},
                          {0.5f, -1.0f, 0.1, 0.1f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ShipPresentation::nextBank(c.bank, c.lateral, c.dt), c.after, 1e-6f) << c.bank << " " << c.lateral;
    // Bank −1..1 maps onto frames 0..8 with truncation: 0.99 gives (1.99 / 2) · 8 = 7.96, frame 7.
    EXPECT_EQ(ShipPresentation::hullFrame(-1.0f, 9), 0);
    EXPECT_EQ(ShipPresentation::hullFrame(0.0f, 9), 4);
    EXPECT_EQ(ShipPresentation::hullFrame(1.0f, 9), 8);
    EXPECT_EQ(ShipPresentation::hullFrame(0.99f, 9), 7);
}

TEST_F(PresentationFixture, FlyingRightBanksToTheLastFrameAndLevelsOutAfter)
{
    // At orientation 1 right is the +1 lateral, so holding right banks toward frame 8.
    ASSERT_EQ(shipOn(first, p)->getOrientation(), 1) << "the field scrolls up";
    EXPECT_EQ(p->getShip()->presentation, nullptr) << "the server shows nothing";
    holdKey(GameConfiguration::KEY_RIGHT, true);
    frame();
    frame();
    // At the tabled 4 per second the bank needs 0.25 s to go from 0 to 1.
    frames(0.25);
    EXPECT_EQ(ShipPresentation::hullFrame(shownOn(first).bank, 9), 8);
    holdKey(GameConfiguration::KEY_RIGHT, false);
    // Half a second is twice what the return from 1 to 0 needs, and the bank stops exactly at zero
    // rather than swinging past it.
    frames(0.5);
    EXPECT_EQ(shownOn(first).bank, 0.0f);
    EXPECT_EQ(ShipPresentation::hullFrame(shownOn(first).bank, 9), 4);
}

TEST_F(PresentationFixture, FlyingBackwardsShortensTheFlame)
{
    // With a viewFactor of 1 this is the 8 used as base in the thrust table.
    const float base = controllerOf(first).viewFactor * 7.0f + 1.0f;
    frame();
    EXPECT_FLOAT_EQ(shownOn(first).thrust, base);
    // The field scrolls up, so down moves against the heading and shortens the flame, while up
    // lengthens it.
    holdKey(GameConfiguration::KEY_DOWN, true);
    frames(0.3);
    EXPECT_LT(shownOn(first).thrust, base);
    holdKey(GameConfiguration::KEY_DOWN, false);
    holdKey(GameConfiguration::KEY_UP, true);
    frames(0.3);
    EXPECT_GT(shownOn(first).thrust, base);
    holdKey(GameConfiguration::KEY_UP, false);
}

TEST_F(PresentationFixture, TheOwnersShipTrailsItsInputByOneRoundTripWithThePredictorAtTheInput)
{
    first.roundTrip = 0.1;
    first.gameType = 3; // a network client
    holdKey(GameConfiguration::KEY_RIGHT, true);
    // Holding right for 0.4 s with a 0.1 s round trip leaves the drawn target behind the local
    // input.
    frames(0.4);
    PlayerInfo* mine = on(first, p);
    const PlayerObject* ship = shipOn(first, p);
    EXPECT_EQ(ship->target[0], mine->delayedTarget.x) << "drawn where the server will have it";
    EXPECT_LT(ship->target[0], mine->localTarget.x);
    EXPECT_TRUE(shownOn(first).bShowsPredictor);
    EXPECT_EQ(shownOn(first).predictorAt, mine->localTarget);
    EXPECT_FALSE(shownOn(second).bShowsPredictor) << "only the owner's own ship";
    holdKey(GameConfiguration::KEY_RIGHT, false);
    first.gameType = NetRole::GAME_LOCAL;
    frame();
    EXPECT_FALSE(shownOn(first).bShowsPredictor) << "no predictor in a game on one machine";
}

TEST_F(PresentationFixture, OtherPlayersShipsGlideBetweenTheServersUpdates)
{
    // The second client sees p's ship as another player's, so its tick interval sets the updates
    // the copy glides between.
    second.netTickInterval = 0.05; // a network game's tick on that client
    holdKey(GameConfiguration::KEY_RIGHT, true);
    float before = shipOn(second, p)->target[0];
    int lagging = 0;
    for (int i = 0; i < 20; ++i) {
        frame();
        const float now = shipOn(second, p)->target[0];
        EXPECT_GE(now, before);
        // A frame counts as lagging when the copy's x is still short of the server's.
        if (now < p->getShip()->target[0])
            ++lagging;
        before = now;
    }
    EXPECT_GT(lagging, 10) << "the copy glides behind the server's updates";
    EXPECT_GT(on(second, p)->targetDelta.x, 0.0f) << "the step between updates banks it";
    EXPECT_GT(shownOn(second).bank, 0.0f);
    holdKey(GameConfiguration::KEY_RIGHT, false);
    frames(0.6);
    EXPECT_EQ(shipOn(second, p)->target[0], p->getShip()->target[0]) << "and arrives";
}

TEST_F(PresentationFixture, TheUnlockedShipGivesEveryShipTheOtherHull)
{
    EXPECT_EQ(shownOn(first).shipType, 1);
    // The flag is set on every role before the second player joins; both clients then show the new
    // ship with hull 2.
    forEachRole([](NetRole& r) { rootOf(r).controller.unlockables[GameControllerFace::UNLOCKABLE_HENSOLO_SPACESHIP] = true; });
    PlayerInfo* other = join(OTHER_UID);
    EXPECT_EQ(shipOn(first, other)->presentation->shipType, 2);
    EXPECT_EQ(shipOn(second, other)->presentation->shipType, 2);
}

TEST_F(PresentationFixture, TheOwnersShipSnapsToTheServersPlaceWhileStillOrInAReplay)
{
    struct Case {
        const char* what;
        int gameType;
        bool bStill;
        bool bSnaps;
    };
    const Case cases[] = {{"still", NetRole::GAME_LOCAL, true, true},
                          {"moving", NetRole::GAME_LOCAL, false, false},
                          {"moving in a replay", NetRole::GAME_REPLAY, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scope makes first the current role for local_syncPosition, and target[0] is reset so
        // a snap shows as 40.
        NetRole::Scope scope(&first);
        first.gameType = c.gameType;
        PlayerObject* ship = shipOn(first, p);
        ship->target[0] = 0.0f;
        ship->local_syncPosition(Vector3(40.0f, -20.0f, 0.0f), c.bStill);
        EXPECT_EQ(ship->target[0], c.bSnaps ? 40.0f : 0.0f);
        // Restoring the local game type keeps the next case and later frames from running as a
        // replay.
        first.gameType = NetRole::GAME_LOCAL;
    }
}

namespace {

// The hull sheets, the flames and the predictor mark, made in memory.
struct SkinnedFixture : GameFixture {
    // Owns the in-memory textures that addStripSheet registers with resources under the given
    // names.
    std::vector<std::unique_ptr<Texture>> sheets;
    Texture* sheet(const std::wstring& name, int frames, int w, int h)
    {
        return addStripSheet(resources, sheets, name, frames, w, h);
    }
    void SetUp() override
    {
        GameFixture::SetUp();
        // The classic sheet's 9 frames match the hullFrame(…, 9) calls, so its level frame is
        // index 4.
        sheet(L"spaceshipClassic", 9, 48, 32);
        sheet(L"spaceshipHensolo", 5, 64, 32);
        sheet(L"exhaustSpaceship", 4, 32, 8);
        sheet(L"particleExhaust", 1, 8, 8);
        sheet(L"networkPredictor", 1, 32, 32);
    }
};

} // namespace

TEST_F(SkinnedFixture, TheSkinShowsTheBankedHullAndTheFlameOfItsHull)
{
    PlayerInfo* p = join();
    untilFree(p);
    ShipPresentation& shown = *shipOn(first, p)->presentation;
    ASSERT_NE(shown.skin, nullptr);
    ASSERT_NE(shown.predictor, nullptr);
    Texture* classic = static_cast<Texture*>(resources.find(true, L"spaceshipClassic"));
    EXPECT_EQ(shown.skin->pSkin, classic->skins[4]) << "level";
    holdKey(GameConfiguration::KEY_RIGHT, true);
    frames(0.3);
    // Classic frame 8 is hullFrame(1, 9), the full bank reached within the 0.3 s.
    EXPECT_EQ(shown.skin->pSkin, classic->skins[8]) << "banked to the last frame";
    EXPECT_FLOAT_EQ(shown.skin->exhaust.length, 32.0f * shown.thrust);
    holdKey(GameConfiguration::KEY_RIGHT, false);
    frames(0.6);
    EXPECT_EQ(shown.skin->pSkin, classic->skins[4]) << "level again";
    EXPECT_EQ(shown.skin->position, shipOn(first, p)->position) << "the skin is where the ship is drawn";

    forEachRole([](NetRole& r) { rootOf(r).controller.unlockables[GameControllerFace::UNLOCKABLE_HENSOLO_SPACESHIP] = true; });
    PlayerInfo* other = join(OTHER_UID);
    frames(0.1);
    ShipPresentation& unlocked = *shipOn(first, other)->presentation;
    EXPECT_EQ(unlocked.skin->shipType, 2);
    // The second player joined after the unlock, so its skin uses the other hull sheet.
    EXPECT_EQ(unlocked.skin->hullSheet, resources.find(true, L"spaceshipHensolo"));
    EXPECT_FLOAT_EQ(unlocked.skin->exhaust.length, 64.0f * unlocked.thrust) << "the larger flames";
}
