// Wave 43's shells on a server and two clients: a shell shot in its entry
// hands its chick to the controller's pending objects where it broke; the
// chick joins the play field, tangible, after the next server frame and
// flits to points drawn y first, then x, inside the field's rectangle, alike
// everywhere; a broken shell drops one coin; whole shells take their sealed
// chicks with them when the play field is cleared.
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "engine/net/NetRandom.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/pickups/CollectibleCoin.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/flow/Wave.h"
#include "game/objects/MoverController.h"
#include "game/objects/movers/MoverRandomBezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct WaveClassic2x2BTest : WaveWorld {
    std::vector<EggShellVariant*> shells;
    double sinceScript = 0.0;

    void build()
    {
        census(43);
        sinceScript = testFrameStep;
        shells = inLayer<EggShellVariant>(server, GameControllerFace::LAYER_PLAY);
        ASSERT_EQ(shells.size(), 24u);
    }
    void step()
    {
        onServer([&] { holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)); });
        frame();
        sinceScript += testFrameStep;
    }
    int coins(NetRole& role)
    {
        return static_cast<int>(inLayer<CollectibleCoin>(role, GameControllerFace::LAYER_WORLD).size());
    }
};

// The end knot of a flight's path.
Vector3 flightEnd(const MoverRandomBezier& flight)
{
    float heading = 0.0f;
    return flight.path.evaluate(1e9f, &heading, false, false);
}

} // namespace

TEST_F(WaveClassic2x2BTest, EveryShellSealsAChickThatIsInNoContainerAndCannotBeHit)
{
    build();
    for (NetRole* role : roles)
        for (EggShellVariant* shell : shells) {
            auto* held = on<EggShellVariant>(*role, shell);
            ASSERT_NE(held, nullptr);
            auto* chick = dynamic_cast<Chick*>(held->content.target);
            ASSERT_NE(chick, nullptr);
            EXPECT_EQ(chick->parent, nullptr);
            EXPECT_TRUE(chick->bIntangible);
            EXPECT_EQ(held->scale.x, 0.5f);
        }
}

TEST_F(WaveClassic2x2BTest, AShellShotInItsEntryFreesItsChickWhereItBrokeAndTheChickFlitsAboutTheField)
{
    build();
    while (sinceScript < 0.25)
        step();
    EggShellVariant* shell = shells[5];
    auto* chick = dynamic_cast<Chick*>(shell->content.target);
    ASSERT_NE(chick, nullptr);
    const Vector3 brokeAt = shell->position;
    killOnServer(shell);
    // The kill's frame queues the chick; the next server frame lets it in.
    step();
    step();
    for (NetRole* role : roles) {
        auto* freed = on<Chick>(*role, chick);
        ASSERT_NE(freed, nullptr);
        EXPECT_EQ(freed->parent, controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY));
        EXPECT_FALSE(freed->bIntangible);
        EXPECT_LT(std::hypot(freed->position.x - brokeAt.x, freed->position.y - brokeAt.y), 5.0f);
    }
    // Each flight's end was drawn y first, then x, from the generator as it
    // stood before the frame that started it; nothing else draws here.
    int flights = 0;
    while (sinceScript < 20.0 && flights < 4) {
        const NetRandom before = server.netRandom;
        step();
        if (std::memcmp(&before, &server.netRandom, sizeof(NetRandom)) == 0)
            continue;
        ++flights;
        SCOPED_TRACE(flights);
        NetRandom probe = before;
        const float y = (-0.5f + NetRandom::scaleDraw(probe.next(), 0.8f + 0.5f)) * 240.0f;
        const float x = (-0.8f + NetRandom::scaleDraw(probe.next(), 0.8f + 0.8f)) * 400.0f;
        EXPECT_EQ(std::memcmp(&probe, &server.netRandom, sizeof(NetRandom)), 0) << "two words a flight";
        auto* flight = dynamic_cast<MoverRandomBezier*>(chick->getMoverController()->getActiveMover());
        ASSERT_NE(flight, nullptr);
        const Vector3 end = flightEnd(*flight);
        EXPECT_FLOAT_EQ(end.x, x);
        EXPECT_FLOAT_EQ(end.y, y);
        EXPECT_GE(end.x, -320.0f);
        EXPECT_LE(end.x, 320.0f);
        EXPECT_GE(end.y, -120.0f);
        EXPECT_LE(end.y, 192.0f);
        for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            auto* copy = dynamic_cast<MoverRandomBezier*>(role->lookupObject(flight->objectUID));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(flightEnd(*copy).x, end.x);
            EXPECT_EQ(flightEnd(*copy).y, end.y);
        }
    }
    EXPECT_GE(flights, 3) << "one flight after another";
}

TEST_F(WaveClassic2x2BTest, ABrokenShellDropsOneCoin)
{
    build();
    while (sinceScript < 2.0)
        step();
    const int before = coins(server);
    killOnServer(shells[0]);
    step();
    step();
    for (NetRole* role : roles)
        EXPECT_EQ(coins(*role), before + 1);
}

TEST_F(WaveClassic2x2BTest, ClearingThePlayFieldTakesTheSealedChicksWithTheirWholeShells)
{
    build();
    std::vector<int> chickIds;
    for (EggShellVariant* shell : shells)
        chickIds.push_back(shell->content.target->objectUID);
    while (sinceScript < 3.0)
        step();
    onServer([&] { waveOf(server)->clearPlayfield(); });
    step();
    for (NetRole* role : roles)
        for (int id : chickIds)
            EXPECT_EQ(role->lookupObject(id), nullptr) << "chick " << id << " outlived its shell";
}
