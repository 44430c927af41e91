// What clients show of the players' side, with a graphics service and the
// sprites in memory: the warp-in ring and its glow, the bent energy strip,
// the wreck of a dying ship, the chat's speech bubble, the order in which a
// ship's parts are drawn; and the echoes of the owner's round trip.
#include "GraphicsRig.h"
#include "PlayerWorld.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"
#include "engine/present/ArcQuad.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Quad.h"
#include "engine/present/SegmentedQuad.h"
#include "engine/present/Texture.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/objects/glow/CoronaGlow.h"
#include "game/player/EnergyPullOrbiter.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/WarpInRing.h"
#include "game/player/satellites/Dock.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedWindow.h"
#include "support/Lockstep.h"
#include "support/StripSheet.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first client's hostUID and the UID that join constructs the player with, which makes the
// first client the owner's machine.
constexpr uint32_t OWNER_UID = 0x1111u;
// The ring test expects the frame named ringA:2 for a player in this slot.
constexpr int SLOT = 2;

struct LooksFixture : LockstepFixture {
    TempFolder tmp;
    Ovx engine;
    GraphicsRig rig;
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> sheets;
    // SetUp saves the static scene links and clears them; TearDown puts them back, so each test
    // starts empty and leaves the earlier state unchanged.
    Renderable::SceneLinks savedSceneLinks;
    // Effects layers kept in roles() order, server then first then second; the wreck tests attach
    // them to the controllers.
    OvxBase effects[3]; // server, first, second

    RootObject* makeRoot() override { return new PlayerTestRoot; }
    void SetUp() override
    {
        ovx = &engine;
        savedSceneLinks = Renderable::sceneLinks;
        Renderable::sceneLinks = {};
        engine.pLogger = new Logger();
        rig.install(engine);
        engine.pResourceManager = &resources;
        // The ring sheets keep their frames as stacked rows, not side by side, so they use
        // sheetRows.
        sheetRows(L"ringA", 4, 64, 16);
        sheetRows(L"ringB", 1, 64, 16);
        sheet(L"godcorona2", 1, 64, 64);
        sheet(L"energyPull2", 1, 64, 32);
        sheet(L"gui-game-speechBubble", 4, 64, 48);
        for (const wchar_t* name : {L"debrisNut", L"debrisScrew", L"debrisPanel"})
            sheet(name, 4, 8, 8);
        // The data set's frame sizes, so that drawn sizes are real.
        sheet(L"explosion", 4, 128, 128);
        sheet(L"smoke", 4, 64, 64);
        sheet(L"sparkB", 3, 32, 8);
        LockstepFixture::SetUp();
        // The host UIDs are set before connecting, so each client connects under its own UID.
        first.hostUID = OWNER_UID;
        second.hostUID = 0x2222u;
        server.connect(first);
        server.connect(second);
        frame();
        frame();
        // This replaces any earlier hook outright; TearDown clears it again.
        describeObject = &viewServerRingAtItsShip;
    }
    void TearDown() override
    {
        describeObject = nullptr;
        // Every controller lets go of its effects layer before that layer's children are deleted.
        for (NetRole* r : roles())
            rootOf(*r).controller.effectsLayer = nullptr;
        for (OvxBase& e : effects)
            e.deleteChildren();
        engine.pResourceManager = nullptr;
        rig.remove(engine);
        sheets.clear();
        delete engine.pLogger;
        engine.pLogger = nullptr;
        // The statics are restored last, after the rig and the sheets are gone.
        Renderable::sceneLinks = savedSceneLinks;
        ovx = nullptr;
    }
    std::vector<NetRole*> roles() { return {&server, &first, &second}; }
    // The cast relies on makeRoot having created a PlayerTestRoot for every role.
    static PlayerTestRoot& rootOf(NetRole& role) { return *static_cast<PlayerTestRoot*>(role.root); }
    Texture* sheet(const std::wstring& name, int frames, int w, int h)
    {
        return addStripSheet(resources, sheets, name, frames, w, h);
    }
    Texture* sheetRows(const std::wstring& name, int frames, int w, int h)
    {
        // The texture is one frame wide and frames tall. For 4 rows of 16, frame 2 covers v from
        // 32 to 48.
        auto t = std::make_unique<Texture>(w, h * frames, 0);
        // The cast relies on the new texture holding one Quad skin, which is retargeted to the
        // first row.
        static_cast<Quad*>(t->skins[0])->setTextureRect({.left = 0, .top = 0, .bottom = h, .right = w});
        for (int i = 1; i < frames; ++i) {
            auto* q = new Quad();
            q->texture = t.get();
            q->setTextureRect({.left = 0, .top = i * h, .bottom = (i + 1) * h, .right = w});
            t->skins.push_back(q);
        }
        t->registerSprites(resources, name);
        sheets.push_back(std::move(t));
        return sheets.back().get();
    }
    // Returns null when the name is missing or is not a Quad.
    Quad* sprite(const wchar_t* name) { return dynamic_cast<Quad*>(resources.find(true, name)); }

    PlayerInfo* join()
    {
        PlayerInfo* p = nullptr;
        onServer([&] {
            p = new PlayerInfo;
            server.registerObject(p, 0);
            server.root->netAddChild(p);
            // The player is built after it is registered and added under the root, with the
            // fixture's owner UID, slot and name.
            p->construct(OWNER_UID, SLOT, L"Ace");
            // The owner's machine may make the player's requests.
            server.setOwner(p, server.links[0]->serverEnd.get());
        });
        // One frame replicates the new player to both clients.
        frame();
        return p;
    }
    template <class T>
    T* copyOn(NetRole& role, T* object)
    {
        return dynamic_cast<T*>(role.lookupObject(object->objectUID));
    }
    void frames(double seconds)
    {
        // Rounded, not truncated: at a step of 0.05, 1.05 s gives 21 frames.
        const int n = static_cast<int>(std::lround(seconds / testFrameStep));
        for (int i = 0; i < n; ++i)
            frame();
    }
    WarpInRing* ringOf(NetRole& role, PlayerInfo* p)
    {
        PlayerObject* ship = copyOn(role, p)->getShip();
        // The ring is taken as the first child of the ship's items. There is none without a ship,
        // without items, or when that child is not a WarpInRing.
        return ship && ship->getItems() ? dynamic_cast<WarpInRing*>(static_cast<OvxBase*>(ship->getItems()->firstChild))
                                   : nullptr;
    }
    size_t drawsOf(Renderable& node)
    {
        // The recorded calls are cleared first, so only this render's draws are counted.
        rig.device.calls.clear();
        node.render();
        return rig.device.callsOf(platform::RecordingDevice::Call::DRAW).size();
    }
};

} // namespace

TEST_F(LooksFixture, TheRingTakesThePlayersFrameAndColourAndIsDrawnOnlyOnClients)
{
    PlayerInfo* p = join();
    // 1.05 s into the warp-in, while the ring is still about the ship.
    frames(1.05);
    WarpInRing* onServerRing = ringOf(server, p);
    WarpInRing* ring = ringOf(first, p);
    ASSERT_NE(onServerRing, nullptr);
    ASSERT_NE(ring, nullptr);
    auto* skin = dynamic_cast<SegmentedQuad*>(ring->pSkin);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->segmentCount, 64) << "High detail";
    EXPECT_FLOAT_EQ(skin->uvRect.vTop, sprite(L"ringA:2")->uvRect.vTop) << "the player's own frame";
    ASSERT_NE(ring->glow, nullptr);
    EXPECT_EQ(ring->glow->color, 0xFFFF8000u) << "the player's colour";
    EXPECT_NEAR(ring->glow->rotation.z, 0.6981317f, 1e-5f);
    EXPECT_EQ(ring->color >> 24, 128u);
    const WarpInRing::Look look = WarpInRing::lookAt(ring->remaining);
    // The skin spans the outer radius on both sides, and the glow is scaled to that radius per 100
    // units.
    EXPECT_FLOAT_EQ(skin->skinWidth, 2 * look.outer);
    EXPECT_NEAR(ring->glow->scale.x, look.outer / 100.0f, 1e-5f);
    EXPECT_EQ(ring->position.x, copyOn(first, p)->getShip()->position.x) << "about the client's ship";
    {
        NetRole::Scope scope(&first);
        EXPECT_GE(drawsOf(*ring), 2u) << "ring and glow";
        EXPECT_TRUE(ring->bBehindShip);
    }
    {
        NetRole::Scope scope(&server);
        EXPECT_EQ(drawsOf(*onServerRing), 0u) << "never drawn on the server";
    }
    // The burst: the alpha jumps to full and fades with the time left.
    frames(3.0 - WarpInRing::BURST - 0.05);
    ring = ringOf(first, p);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->color >> 24, static_cast<uint32_t>(WarpInRing::lookAt(ring->remaining).alpha));
    EXPECT_GT(ring->color >> 24, 128u);
    EXPECT_EQ(ring->glow->color >> 24, ring->color >> 24);
}

TEST_F(LooksFixture, AtLowDetailTheRingHasFewerSegmentsAndNoGlowIsDrawn)
{
    // This is set before the join, so the ring is built at low detail from the start.
    rig.graphics->bHighDetail = false;
    PlayerInfo* p = join();
    frames(1.05);
    WarpInRing* ring = ringOf(first, p);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(dynamic_cast<SegmentedQuad*>(ring->pSkin)->segmentCount, 32);
    NetRole::Scope scope(&first);
    EXPECT_EQ(drawsOf(*ring), 1u) << "the ring alone";
}

TEST_F(LooksFixture, TheEnergyStripBendsAlongItsOrbit)
{
    PlayerInfo* p = join();
    frames(2.1);
    struct Case {
        float radius;
        float arc;
    };
    // Each case adds a new strip beside the earlier one. Radius 128 must bend the strip by an arc
    // of 0.5; radius 0 must leave it straight.
    for (const Case c : {Case{128.0f, 0.5f}, Case{0.0f, 0.0f}}) {
        EnergyPullOrbiter* strip = nullptr;
        onServer([&] {
            strip = new EnergyPullOrbiter;
            server.registerObject(strip, 0);
            strip->equip(p, c.radius, 1.0f, 0.0f);
            // Replication and spawn are posted before the strip is added under the ship's items.
            strip->netPostReplicateAll();
            strip->netPostSpawnAll();
            p->getShip()->getItems()->netAddChild(strip);
        });
        frame();
        for (NetRole* r : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            EnergyPullOrbiter* copy = copyOn(*r, strip);
            ASSERT_NE(copy, nullptr);
            ASSERT_NE(copy->getStrip(), nullptr);
            EXPECT_EQ(copy->getStrip()->segmentCount, EnergyPullOrbiter::SEGMENTS);
            EXPECT_FLOAT_EQ(copy->getStrip()->arc, c.arc) << c.radius;
            EXPECT_FALSE(copy->bHidden);
        }
        // The server's strip stays hidden while the clients' copies show.
        EXPECT_TRUE(strip->bHidden);
    }
}

TEST_F(LooksFixture, ADyingShipLeavesItsWreckOnClientsOnly)
{
    struct Case {
        bool bHigh;
        // High detail expects 4 groups of effects, low detail 2.
        int groups; // sparks and debris at High detail; streaks and fireballs always
    };
    PlayerInfo* p = join();
    for (const Case c : {Case{true, 4}, Case{false, 2}}) {
        rig.graphics->bHighDetail = c.bHigh;
        for (int i = 0; i < 3; ++i) {
            // Each case starts with empty layers, attached again to every role's controller.
            effects[i].deleteChildren();
            rootOf(*roles()[static_cast<size_t>(i)]).controller.effectsLayer = &effects[i];
        }
        // In the second case this also covers the ship's return after the first case's death.
        frames(5.2); // (back) past the warp-in and its ring
        ASSERT_EQ(p->getShip()->state, PlayerObject::ALIVE);
        onServer([&] { p->getShip()->takeDamage(nullptr, 1, 0, Vector3(), nullptr); });
        frame();
        EXPECT_EQ(effects[0].countChildren(), 0) << "the server shows nothing";
        EXPECT_EQ(effects[1].countChildren(), c.groups) << c.bHigh;
        EXPECT_EQ(effects[2].countChildren(), c.groups) << c.bHigh;
        // The server never shakes; the second client shakes at least once.
        EXPECT_EQ(rootOf(server).controller.shakes, 0);
        EXPECT_GE(rootOf(second).controller.shakes, 1);
    }
}

// The widest picture drawn under `node`, in world units (scale times the
// skin's width), and how many pictures there are.
void widestPicture(const BasicLink& node, float& widest, int& count)
{
    for (const BasicLink* c = node.firstChild; c; c = c->next) {
        // A dead node is skipped together with its whole subtree, since the recursion below is not
        // reached.
        if (c->bDead)
            continue;
        if (const auto* r = dynamic_cast<const Renderable*>(c); r && r->pSkin) {
            // |scale.x| counts a mirrored picture by its size; for example, scale -2 on a 64-unit
            // skin gives 128.
            widest = std::max(widest, std::fabs(r->scale.x) * r->pSkin->skinWidth);
            ++count;
        }
        widestPicture(*c, widest, count);
    }
}

TEST_F(LooksFixture, AWreckIsABurstAboutTheShipThatFadesNotAFlashOverTheField)
{
    // The play field is 800 logical units wide at 3 world units each.
    constexpr float FIELD_WIDTH = 2400.0f;
    PlayerInfo* p = join();
    for (int i = 0; i < 3; ++i)
        rootOf(*roles()[static_cast<size_t>(i)]).controller.effectsLayer = &effects[i];
    frames(5.2);
    ASSERT_EQ(p->getShip()->state, PlayerObject::ALIVE);
    onServer([&] { p->getShip()->takeDamage(nullptr, 1, 0, Vector3(), nullptr); });
    float widest = 0.0f;
    int firstCount = 0;
    double lastPicture = 0.0;
    // The count is truncated: 4.0 / 0.03 gives 133 frames.
    for (int f = 0; f < static_cast<int>(4.0 / testFrameStep); ++f) {
        frame();
        // The layer stands in for the controller's: the test moves it on.
        effects[1].tick(f * testFrameStep, testFrameStep);
        float w = 0.0f;
        int count = 0;
        widestPicture(effects[1], w, count);
        widest = std::max(widest, w);
        // f == 1 is the second frame after the damage.
        if (f == 1)
            firstCount = count;
        // lastPicture is the time of the last frame that still showed anything, so it must stay
        // under 3 s.
        if (count > 0)
            lastPicture = f * testFrameStep;
    }
    EXPECT_GT(firstCount, 10) << "fireballs, streaks and sparks";
    EXPECT_GT(widest, 64.0f) << "larger than the ship";
    EXPECT_LT(widest, FIELD_WIDTH / 4) << "a burst about the ship";
    EXPECT_LT(lastPicture, 3.0) << "the last smoke has faded within three seconds";
}

TEST_F(LooksFixture, TheChatLineShowsInTheShipsBubbleOnEveryClient)
{
    PlayerInfo* p = join();
    {
        NetRole::Scope scope(&first);
        // The line is sent from the owner's copy while the first client is the current role.
        copyOn(first, p)->sendChatMessage(L"hello %s");
    }
    // Two frames: one for the line to reach the server and one for it to come back out to the
    // clients.
    frame();
    frame();
    EXPECT_EQ(p->getShip()->speechBubble, nullptr) << "the server shows no speech";
    for (NetRole* r : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
        PlayerObject* ship = copyOn(*r, p)->getShip();
        ASSERT_NE(ship->speechBubble, nullptr);
        EXPECT_NEAR(ship->speechBubble->timeLeft, 2.5, 0.1) << "the bubble's own time for a short line";
    }
    // A text id replaces the given text: without a language it is empty and
    // ends the bubble.
    onServer([&] { p->getShip()->say(5, L"ignored", 4.0f); });
    frame();
    frame();
    EXPECT_LE(copyOn(first, p)->getShip()->speechBubble->timeLeft, 0.0);
    onServer([&] { p->getShip()->say(0, L"a longer line", 4.0f); });
    // One frame is enough here, since this call starts on the server.
    frame();
    EXPECT_NEAR(copyOn(second, p)->getShip()->speechBubble->timeLeft, 4.0, 0.05);
}

TEST_F(LooksFixture, ThePingEchoIsTheOwnersRoundTrip)
{
    PlayerInfo* p = join();
    auto* node = new Node;
    // The node carries the owner's UID, so its ping belongs to the player.
    node->nodeUID = OWNER_UID;
    node->ping = 0.125;
    server.nodes.addChild(node);
    frames(0.5);
    for (NetRole* r : roles())
        EXPECT_FLOAT_EQ(copyOn(*r, p)->ping, 0.125f);
    node->ping = 0.25;
    // The node's ping is now 0.25, but the owner is now the server's own machine, so the player's
    // ping must be 0.
    onServer([&] { p->local_setOwner(server.hostUID, L"Ace"); });
    frames(0.5);
    EXPECT_FLOAT_EQ(p->ping, 0.0f) << "a player of the server's own machine has no round trip";
    server.nodes.removeChild(node);
    // The test allocated this node, so it removes and deletes it itself.
    delete node;
}

// A client draws a ship from the bottom up: the docks (beacons and docked
// satellites), the attachments behind the hull (the warp-in ring), the hull
// with its flames, the attachments in front (the energy strip), the speech
// bubble on top.
TEST_F(LooksFixture, AShipDrawsItsDocksFirstAndItsBubbleLast)
{
    // These sheets are added before the join, so the new ship and its dock find them.
    sheet(L"spaceshipClassic", 5, 48, 32);
    sheet(L"spaceshipHensolo", 3, 64, 32);
    sheet(L"exhaustSpaceship", 4, 32, 8);
    sheet(L"particleExhaust", 1, 8, 8);
    sheet(L"dock", 2, 48, 48);
    PlayerInfo* p = join();
    frames(1.05); // warping in, the ring about the ship
    EnergyPullOrbiter* strip = nullptr;
    onServer([&] {
        strip = new EnergyPullOrbiter;
        server.registerObject(strip, 0);
        strip->equip(p, 128.0f, 1.0f, 0.0f);
        strip->netPostReplicateAll();
        strip->netPostSpawnAll();
        p->getShip()->getItems()->netAddChild(strip);
    });
    frame();
    PlayerObject* ship = copyOn(first, p)->getShip();
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->state, PlayerObject::WARP_IN);
    ASSERT_NE(ringOf(first, p), nullptr);
    NetRole::Scope scope(&first);
    OvxBase* holder = ship->getDockHolder();
    auto* dock = holder ? dynamic_cast<Dock*>(static_cast<OvxBase*>(holder->firstChild)) : nullptr;
    ASSERT_NE(dock, nullptr);
    // The dock is highlighted as a target, so it draws alongside the other parts.
    dock->setHighlight(Dock::TARGET);
    // The bubble is made on this client only, with no round trip.
    ship->local_say(0, L"Hi", 2.0f);
    ASSERT_NE(ship->speechBubble, nullptr);

    const std::map<std::wstring, std::string> partOf = {
        {L"dock", "docks"},          {L"ringA", "behind"},          {L"ringB", "behind"},
        {L"godcorona2", "behind"},   {L"spaceshipClassic", "hull"}, {L"exhaustSpaceship", "hull"},
        {L"particleExhaust", "hull"}, {L"energyPull2", "front"},     {L"gui-game-speechBubble", "bubble"},
    };
    std::map<platform::TextureId, std::string> partOfTexture;
    for (const auto& [name, part] : partOf) {
        auto* t = dynamic_cast<Texture*>(resources.find(true, name));
        ASSERT_NE(t, nullptr) << "a sheet of the fixture";
        // Draws are matched by device texture id, so each sheet must have been given one.
        ASSERT_NE(t->dxTexture, 0u);
        partOfTexture[t->dxTexture] = part;
    }
    rig.device.calls.clear();
    ship->render();
    std::vector<std::string> order; // each part once, where its first draw came
    for (const auto* draw : rig.device.callsOf(platform::RecordingDevice::Call::DRAW)) {
        auto it = partOfTexture.find(draw->state.texture);
        ASSERT_NE(it, partOfTexture.end()) << "a draw of an unknown texture " << draw->state.texture;
        // Runs of draws from the same part collapse into one entry: dock, dock, ringA, godcorona2
        // gives docks, behind.
        if (order.empty() || order.back() != it->second)
            order.push_back(it->second);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"docks", "behind", "hull", "front", "bubble"}));
}
