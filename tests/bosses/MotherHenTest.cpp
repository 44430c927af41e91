// The mother hen on a server and two clients, compared every frame: the chip
// table from the sheet's artwork origins (made again for a new sheet), the
// ship with its structure and 102 chips held in its frame, the chips' grey,
// the yolk's bolts and death (bullets gone, ship and chips gone), the three
// satellites for a shell shot away first (chips killed in the yolk's own
// frame included), the egg white crossing and leaving without a kill, and
// copies and calls from the wire.
#include "BossesWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/bosses/motherhen/BossMotherHen4A.h"
#include "game/bosses/motherhen/BossMotherHen4Chips.h"
#include "game/bosses/motherhen/BossMotherHen4EggWhite.h"
#include "game/bosses/motherhen/BossMotherHen4EggWhiteChips.h"
#include "game/bosses/motherhen/BossMotherHen4Structure.h"
#include "game/objects/effects/FallingSprite.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/BulletBolt4Red.h"
#include "game/player/satellites/Satellite.h"
#include "game/player/satellites/SatelliteFlamethrower.h"
#include "game/player/satellites/SatelliteMicrogun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

constexpr float PI = 3.1415927f;

// The artwork's place of chip i (pixels, rows down), `shift` apart per load.
std::pair<int, int> artworkPlace(int i, int shift)
{
    // 17 chips to a row, columns 12 px apart and rows 20 px apart, with shift added to x. For
    // example, i = 50 gives column 16 and row 2, so (16·12 − 96, 2·20 − 50) = (96, −10).
    return {(i % 17) * 12 - 96 + shift, (i / 17) * 20 - 50};
}

// A chip sheet of `frames` frames whose origins carry the artwork's places.
std::unique_ptr<Texture> chipSheet(int frames, int shift)
{
    auto sheet = std::make_unique<Texture>(80, 80, 0);
    for (int i = 0; i < frames; ++i) {
        // A new Texture already holds one skin, which becomes frame 0. Every other frame is a new
        // Quad sized 80×80 and appended to the sheet's skins.
        Quad* frame = i == 0 ? dynamic_cast<Quad*>(sheet->skins[0]) : new Quad();
        if (i > 0) {
            frame->texture = sheet.get();
            frame->setSize(80.0f, 80.0f);
            sheet->skins.push_back(frame);
        }
        // As a loaded sheet sets it: the adjustment moves the origin.
        const auto [x, y] = artworkPlace(i, shift);
        // The origin stores x negated and y as is. The boss's table is expected to be the origin
        // negated: i = 50 gives origin (−96, −10) and offset (96, 10).
        frame->origin = Vector3(-static_cast<float>(x), static_cast<float>(y), 0.0f);
    }
    return sheet;
}

struct MotherHenTest : BossesWorld {
    void SetUp() override
    {
        // The chip sheet, NUMCHIPS frames with shift 0, is registered under the name the tests
        // look up before the shared set-up runs.
        sheets.push_back(chipSheet(BossMotherHen4::NUMCHIPS, 0));
        sheets.back()->registerSprites(resources, L"bossMotherHen4Chips");
        BossesWorld::SetUp();
    }

    BossMotherHen4* egg(NetRole& role) { return at<BossMotherHen4>(role, id); }
    BossMotherHen4Structure* structure(NetRole& role)
    {
        BossMotherHen4* e = egg(role);
        // The structure is taken to be the ship's first child. The result is null when there is no
        // ship or when that child is of another class.
        return e ? dynamic_cast<BossMotherHen4Structure*>(static_cast<OvxBase*>(e->firstChild)) : nullptr;
    }
    std::vector<BossMotherHen4Chips*> chips(NetRole& role)
    {
        std::vector<BossMotherHen4Chips*> out;
        if (BossMotherHen4* e = egg(role))
            for (BasicLink* c = e->firstChild; c; c = c->next)
                if (auto* chip = dynamic_cast<BossMotherHen4Chips*>(static_cast<OvxBase*>(c)); chip && !chip->bDead)
                    out.push_back(chip);
        return out;
    }
    // On every machine, inside one call: every chip left shot to pieces by
    // player 0 (a chip takes at most 200 a hit).
    static void shootAllChips(BossMotherHen4& ship, PlayerObject* shooter)
    {
        // Damage repeats until each chip is dead or at 0 health, since one hit removes at most 200
        // of the 1000 given.
        for (BasicLink* c = ship.firstChild; c; c = c->next)
            if (auto* chip = dynamic_cast<BossMotherHen4Chips*>(static_cast<OvxBase*>(c)))
                while (!chip->bDead && chip->health > 0)
                    chip->takeDamage(shooter, 1000, 0, chip->position, nullptr);
    }
    int satellitesOn(NetRole& role) { return static_cast<int>(inLayer<Satellite>(role, GameControllerFace::LAYER_SATELLITE).size()); }
};

} // namespace

TEST_F(MotherHenTest, TheChipTableIsTheArtworksPlacesAndIsMadeAgainForANewSheet)
{
    {
        // Making the first ship builds the chip table from the sheet's origins; the loop below
        // checks it against artworkPlace.
        BossMotherHen4A first;
        for (int i : {0, 1, 50, 101}) {
            const auto [x, y] = artworkPlace(i, 0);
            EXPECT_EQ(BossMotherHen4::chipOffset(i), Vector3(static_cast<float>(x), static_cast<float>(-y), 0.0f)) << i;
        }
        // Each frame now draws centred on its table place.
        for (Skin* frame : sheetNamed(L"bossMotherHen4Chips")->skins)
            EXPECT_EQ(frame->origin, Vector3());
        // Built again from a sheet whose origins are now zero, the table still holds the artwork
        // places, so it is not rebuilt from the same sheet.
        BossMotherHen4A again;
        EXPECT_EQ(BossMotherHen4::chipOffset(101).x, static_cast<float>(artworkPlace(101, 0).first));
    }
    // A second load (another engine in this process): a new sheet, its
    // frames with the artwork's origins again.
    ResourceManager secondLoad;
    auto reloaded = chipSheet(BossMotherHen4::NUMCHIPS, 7);
    reloaded->registerSprites(secondLoad, L"bossMotherHen4Chips");
    // The engine reads the second manager from here on. It is pointed back before secondLoad and
    // reloaded go out of scope, so it never points at a destroyed manager.
    engine.pResourceManager = &secondLoad;
    {
        BossMotherHen4EggWhite white;
        for (int i : {0, 33, 101}) {
            const auto [x, y] = artworkPlace(i, 7);
            // A new sheet with shift 7 gives a new table. For example, i = 0 gives place (−89,
            // −50) and offset (−89, 50).
            EXPECT_EQ(BossMotherHen4::chipOffset(i), Vector3(static_cast<float>(x), static_cast<float>(-y), 0.0f)) << i;
        }
        for (Skin* frame : reloaded->skins)
            EXPECT_EQ(frame->origin, Vector3());
    }
    engine.pResourceManager = &resources;
    // Indices outside 0–101 give the zero vector.
    EXPECT_EQ(BossMotherHen4::chipOffset(-1), Vector3());
    EXPECT_EQ(BossMotherHen4::chipOffset(102), Vector3());
}

TEST_F(MotherHenTest, AChipSheetOfAnyOtherFrameCountStopsTheProgram)
{
    ResourceManager other;
    auto short1 = chipSheet(101, 3);
    short1->registerSprites(other, L"bossMotherHen4Chips");
    engine.pResourceManager = &other;
    // A sheet of 101 frames makes the constructor fail. The message must name the failed check and
    // the constructor.
    const std::wstring text = expectFatal([] { BossMotherHen4A ship; });
    engine.pResourceManager = &resources;
    EXPECT_NE(text.find(L"NUMCHIPS==numChips"), std::wstring::npos) << wideToUtf8(text);
    EXPECT_NE(text.find(L"BossMotherHen4::BossMotherHen4"), std::wstring::npos) << wideToUtf8(text);
}

TEST(MotherHenRulesTest, GreysSquashYolkColourAndThrows)
{
    struct Grey {
        int health, most, grey;
    };
    // The expected greys fit 255 − 51 × (share of health lost), rounded down, with health at or
    // below 0 counted as 0. For example, 250/500 gives 255 − 25.5 = 229.5, so 229.
    for (const Grey& g : {Grey{500, 500, 255}, Grey{1, 500, 204}, Grey{0, 500, 204}, Grey{250, 500, 229},
                          Grey{10, 10, 255}, Grey{-40, 500, 204}})
        EXPECT_EQ(BossMotherHen4Chips::greyFor(g.health, g.most), g.grey) << g.health << "/" << g.most;
    EXPECT_EQ(BossMotherHen4Structure::squashFor(0.0f), 1.0f);
    // The expected squash is 1 + 0.1·sin(32t), checked at t = 0 and t = 1.
    EXPECT_NEAR(BossMotherHen4Structure::squashFor(1.0f), 1.0f + 0.1f * std::sin(32.0f), 1e-6f);
    EXPECT_EQ(BossMotherHen4Structure::yolkColour(40000), 0xFFFFFFFFu);
    EXPECT_EQ(BossMotherHen4Structure::yolkColour(0), 0xFFFF0000u);
    // Halfway, at 20000, green and blue sit near the midpoint (7F) between white at 40000 and red
    // at 0.
    EXPECT_EQ(BossMotherHen4Structure::yolkColour(20000), 0xFFFF7F7Fu);
    const Vector3 v = BossMotherHen4Chips::throwVelocity(Vector3(0, 0, 0), Vector3(3, 4, 0));
    // From (0,0) to (3,4) the unit direction is (0.6, 0.8), scaled to a speed of 256. When the two
    // points are the same, the result is zero.
    EXPECT_NEAR(v.x, 256.0f * 0.6f, 1e-3f);
    EXPECT_NEAR(v.y, 256.0f * 0.8f, 1e-3f);
    EXPECT_EQ(BossMotherHen4Chips::throwVelocity(Vector3(5, 5, 0), Vector3(5, 5, 0)), Vector3());
}

TEST(MotherHenRulesTest, SatelliteTypesFollowThePlanetRule)
{
    struct Case {
        int planet;
        bool bAll;
        int type;    // with the seed below; -1: any of `kinds`
        bool bDraws; // whether the generator moves
    };
    // Seed 0: the next value's top half is 2531011 >> 16 = 38.
    for (const Case& c : {Case{0, false, 0, false}, Case{1, false, 1, false}, Case{2, false, 38 % 3, true},
                          Case{5, false, 38 % 4, true}, Case{0, true, 38 % 4, true}, Case{1, true, 38 % 4, true}}) {
        privateRandomSeed = 0;
        EXPECT_EQ(BossMotherHen4Structure::satelliteType(c.planet, c.bAll), c.type) << c.planet << c.bAll;
        EXPECT_EQ(privateRandomSeed != 0, c.bDraws) << c.planet << c.bAll;
    }
}

TEST(MotherHenRulesTest, CopiesFromTheWireAreChecked)
{
    FatalErrorHook hook;
    struct Case {
        int index, most;
        bool bGood;
    };
    // A copy is refused when the index falls outside 0–101 or the most health is 0. The copy's
    // chipIndex then stays 0.
    for (const Case& c : {Case{0, 500, true}, Case{101, 10, true}, Case{102, 500, false}, Case{-1, 500, false},
                          Case{5, 0, false}}) {
        BossMotherHen4Chips sent;
        sent.chipIndex = c.index;
        sent.maxHealth = c.most;
        BossMotherHen4Chips copy;
        Packet bytes(Packet::NETWORK, 64);
        sent.netReplicate(bytes);
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        EXPECT_EQ(bytes.bError, !c.bGood) << c.index << " " << c.most;
        EXPECT_EQ(copy.chipIndex, c.bGood ? c.index : 0);
    }
    // A scale of 0, below 0 or NaN is refused, and the copy keeps 1.
    for (float scale : {0.0f, -1.0f, NAN}) {
        BossMotherHen4Structure sent;
        sent.baseScale = scale;
        BossMotherHen4Structure copy;
        Packet bytes(Packet::NETWORK, 64);
        sent.netReplicate(bytes);
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        EXPECT_TRUE(bytes.bError) << scale;
        EXPECT_EQ(copy.baseScale, 1.0f);
    }
}

TEST_F(MotherHenTest, TheShipCarriesItsStructureAndChipsInItsFrameAndFires)
{
    shipsOutOfPlay();
    placeBoss<BossMotherHen4A>();
    for (NetRole* role : roles) {
        BossMotherHen4* ship = egg(*role);
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(chips(*role).size(), 102u);
        ASSERT_NE(structure(*role), nullptr);
        EXPECT_EQ(structure(*role)->getShip(), ship);
        EXPECT_EQ(ship->scale.x, 2.0f);
        EXPECT_FALSE(ship->bEssential);
        EXPECT_TRUE(structure(*role)->bEssential);
    }
    // Off the right edge at first.
    EXPECT_GT(egg(server)->position.x, 1.3f * 1200.0f);
    frames(30);
    for (NetRole* role : roles) {
        BossMotherHen4* ship = egg(*role);
        for (BossMotherHen4Chips* chip : chips(*role)) {
            // Each chip sits at the ship's local-to-world mapping of its table offset, within
            // 0.05.
            const Vector3 want = ship->local2world(BossMotherHen4::chipOffset(chip->chipIndex));
            EXPECT_NEAR(chip->position.x, want.x, 0.05f);
            EXPECT_NEAR(chip->position.y, want.y, 0.05f);
            EXPECT_EQ(chip->scale.x, 2.0f);
            EXPECT_EQ(chip->pSkin, sheetNamed(L"bossMotherHen4Chips")->skins[static_cast<size_t>(chip->chipIndex)]);
        }
    }
    // One hit: 200 of 500 gone; the clients draw the chip grey.
    const int chipId = static_cast<int>(chips(server)[10]->objectUID);
    shoot(chipId, 1000);
    frame();
    // One shot of 1000 leaves 300 of 500, because a hit is capped at 200.
    EXPECT_EQ(at<BossMotherHen4Chips>(server, chipId)->health, 300);
    for (NetRole* client : clients)
        EXPECT_EQ(at<BossMotherHen4Chips>(*client, chipId)->color, 0xFFEAEAEAu); // 255 - 51 x 0.4 = 234
    // The first volley 7 s in: three red bolts, straight to the left.
    std::set<uint32_t> before;
    for (BulletBolt4Red* b : inLayer<BulletBolt4Red>(server, GameControllerFace::LAYER_BULLET))
        before.insert(b->objectUID);
    EXPECT_TRUE(before.empty());
    int frameOfVolley = -1;
    for (int f = 0; f < 7 * 60 && frameOfVolley < 0; ++f) {
        frame();
        if (!inLayer<BulletBolt4Red>(server, GameControllerFace::LAYER_BULLET).empty())
            frameOfVolley = f;
    }
    ASSERT_GE(frameOfVolley, 0);
    for (NetRole* role : roles) {
        const auto bolts = inLayer<BulletBolt4Red>(*role, GameControllerFace::LAYER_BULLET);
        ASSERT_EQ(bolts.size(), 3u);
        for (BulletBolt4Red* b : bolts)
            EXPECT_NEAR(b->heading, PI, 1e-3f);
    }
}

TEST_F(MotherHenTest, TheYolkFirstEndsTheFightWithoutSatellitesAndClearsTheBullets)
{
    shipsOutOfPlay();
    placeBoss<BossMotherHen4A>();
    frames(5);
    const int yolk = static_cast<int>(structure(server)->objectUID);
    // A volley in flight, then the yolk killed in the same frame.
    everywhereFromServerFrame([&](GameController&) {
        BossMotherHen4Structure* s = at<BossMotherHen4Structure>(*THEROLE, yolk);
        // The attack and the kill run in the same frame on every machine. The checks below show
        // that the bolts fired then are cleared too.
        s->local_attack(s->position, 0);
        s->takeDamage(ship(*THEROLE, 0), 100000, 0, s->position, nullptr);
    });
    frames(3);
    for (NetRole* role : roles) {
        EXPECT_EQ(egg(*role), nullptr);
        EXPECT_EQ(at<OvxBase>(*role, yolk), nullptr);
        EXPECT_TRUE(inLayer<OvxBase>(*role, GameControllerFace::LAYER_BULLET).empty());
        EXPECT_EQ(satellitesOn(*role), 0);
        EXPECT_TRUE(inLayer<BossMotherHen4Chips>(*role, GameControllerFace::LAYER_PLAY).empty());
    }
    // The yolk's points, at the first difficulty.
    EXPECT_GE(player(server, 0)->score, 50000);
}

TEST_F(MotherHenTest, EveryChipFirstGivesThreeSatellitesByThePlanetRule)
{
    shipsOutOfPlay();
    struct Case {
        int planet;
        bool bSameFrame; // the last chips and the yolk in one blast
        const RuntimeClass* kind;
    };
    // Planets 0 and 1 choose their type without a draw: 0 gives a microgun and 1 a flamethrower.
    for (const Case& c : {Case{0, false, &SatelliteMicrogun::classRecord},
                          Case{1, true, &SatelliteFlamethrower::classRecord}}) {
        SCOPED_TRACE(c.planet);
        everywhere([&](GameController& gc) { gc.planet = c.planet; });
        placeBoss<BossMotherHen4A>();
        frames(3);
        const int before = satellitesOn(server);
        const int yolk = static_cast<int>(structure(server)->objectUID);
        // Where a player's shot lands: inside the server's frame.
        everywhereFromServerFrame([&](GameController&) {
            BossMotherHen4* ship = egg(*THEROLE);
            shootAllChips(*ship, EnemiesWorld::ship(*THEROLE, 0));
            if (c.bSameFrame) {
                auto* s = at<BossMotherHen4Structure>(*THEROLE, yolk);
                s->takeDamage(EnemiesWorld::ship(*THEROLE, 0), 100000, 0, s->position, nullptr);
            }
        });
        if (!c.bSameFrame) {
            frames(2);
            EXPECT_EQ(chips(server).size(), 0u);
            ASSERT_NE(egg(server), nullptr);
            // Once every chip is gone, the structure is the ship's only child.
            EXPECT_EQ(egg(server)->firstChild, egg(server)->lastChild);
            everywhereFromServerFrame([&](GameController&) {
                auto* s = at<BossMotherHen4Structure>(*THEROLE, yolk);
                s->takeDamage(EnemiesWorld::ship(*THEROLE, 0), 100000, 0, s->position, nullptr);
            });
        }
        frames(3);
        for (NetRole* role : roles) {
            EXPECT_EQ(egg(*role), nullptr);
            const auto floating = inLayer<Satellite>(*role, GameControllerFace::LAYER_SATELLITE);
            // Three new satellites, appended after the ones present before, each of the planet's
            // class.
            ASSERT_EQ(static_cast<int>(floating.size()), before + 3);
            for (size_t i = static_cast<size_t>(before); i < floating.size(); ++i)
                EXPECT_EQ(floating[i]->getClass(), c.kind);
        }
    }
}

TEST_F(MotherHenTest, AChipShotOffFallsAwayFromItsKillerOrStraightDownWithoutOne)
{
    shipsOutOfPlay();
    placeBoss<BossMotherHen4A>();
    frames(3);
    const int a = static_cast<int>(chips(server)[3]->objectUID);
    const int b = static_cast<int>(chips(server)[4]->objectUID);
    auto pieces = [&](NetRole& role) { return inLayer<FallingSprite>(role, GameControllerFace::LAYER_EFFECT); };
    // A kill with no killer, run on every machine. The server draws no falling piece; each client
    // draws one with no sideways speed.
    everywhere([&](GameController&) { at<BossMotherHen4Chips>(*THEROLE, a)->kill(nullptr); });
    EXPECT_TRUE(pieces(server).empty());
    // Only gravity has moved it since.
    for (NetRole* client : clients) {
        ASSERT_EQ(pieces(*client).size(), 1u);
        EXPECT_EQ(pieces(*client)[0]->velocity.x, 0.0f);
        EXPECT_LT(std::fabs(pieces(*client)[0]->velocity.y), 10.0f);
    }
    const int scoreBefore = player(server, 0)->score;
    everywhere([&](GameController&) { at<BossMotherHen4Chips>(*THEROLE, b)->kill(ship(*THEROLE, 0)); });
    // A chip killed by player 0 is worth 800.
    EXPECT_EQ(player(server, 0)->score, scoreBefore + 800);
    for (NetRole* client : clients) {
        ASSERT_EQ(pieces(*client).size(), 2u);
        const Vector3 v = pieces(*client)[1]->velocity;
        // A thrown piece moves at about the 256 that throwVelocity gives.
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 256.0f, 10.0f);
    }
}

TEST_F(MotherHenTest, TheEggWhiteCrossesAndLeavesWithoutAKill)
{
    shipsOutOfPlay();
    // A narrow play field (a quarter of the usual) keeps the crossing short.
    everywhere([](GameController& gc) { gc.local_setPlayfieldScale(0.75f, 1000.0f); });
    const float pw = 2.0f * controllerOf(server).getPlayfieldBounds().right;
    ASSERT_NEAR(pw, 600.0f, 1.0f);
    placeBoss<BossMotherHen4EggWhite>();
    for (NetRole* role : roles) {
        ASSERT_NE(egg(*role), nullptr);
        EXPECT_EQ(egg(*role)->scale.x, 4.0f);
        const auto held = chips(*role);
        ASSERT_EQ(held.size(), 102u);
        for (BossMotherHen4Chips* chip : held) {
            EXPECT_NE(dynamic_cast<BossMotherHen4EggWhiteChips*>(chip), nullptr);
            EXPECT_EQ(chip->health, 10);
        }
    }
    // The egg white enters at about one play-field width to the right.
    EXPECT_NEAR(egg(server)->position.x, pw, 10.0f);
    // One chip shot: a single point.
    const int chipId = static_cast<int>(chips(server)[0]->objectUID);
    shoot(chipId, 1000);
    EXPECT_GE(player(server, 0)->score, 1);
    // Two widths at 300 a second: 4 s.
    float lastX = egg(server)->position.x;
    int scoreBefore = 0;
    for (int f = 0; f < 5 * 60 && egg(server); ++f) {
        // The score is read before each frame, so the value left is the one before the frame in
        // which the egg white left.
        scoreBefore = player(server, 0)->score;
        frame();
        if (egg(server)) {
            EXPECT_LE(egg(server)->position.x, lastX);
            lastX = egg(server)->position.x;
        }
    }
    EXPECT_EQ(egg(server), nullptr);
    EXPECT_LT(lastX, -0.9f * pw);
    frames(2);
    for (NetRole* role : roles)
        EXPECT_TRUE(inLayer<BossMotherHen4Chips>(*role, GameControllerFace::LAYER_PLAY).empty());
    // Gone without a kill: no points for the 101 chips left.
    EXPECT_EQ(player(server, 0)->score, scoreBefore);
}

TEST_F(MotherHenTest, CallsFromTheWireNamingNoChipAreRefused)
{
    shipsOutOfPlay();
    placeBoss<BossMotherHen4A>();
    const int chipId = static_cast<int>(chips(server)[0]->objectUID);
    const int yolk = static_cast<int>(structure(server)->objectUID);
    // Index 102 lies outside the chip table, so this call must be refused.
    EXPECT_TRUE(feedCommand(first, L"MotherHenChipConstructCall", chipId, [](Packet& p) {
        int index = 102, most = 500;
        p.doInt(index);
        p.doInt(most);
    }));
    EXPECT_TRUE(feedCommand(second, L"MotherHenStructureConstructCall", yolk, [&](Packet& p) {
        // The call names a chip where a ship is expected, so it must be refused as well.
        OvxBase* notAShip = chips(server)[1];
        float scale = 2.0f;
        p.doPointer2(notAShip);
        p.doFloat(scale);
    }));
}
