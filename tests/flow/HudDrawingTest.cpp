// What a client's heads-up display draws, read back from the recording
// device: its parts in their order, the counters beside their panel, the
// score counting up to the player's, and the heat gauge's colour. Every
// sprite and sheet has a texture of its own and every font a glyph page of
// its own, so each draw names what it shows; a font's glyphs are told apart
// by where they lie on their page.
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxInput.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/flow/GameController.h"
#include "game/flow/GameHud.h"
#include "game/flow/GameOptions.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "lang/Language.h"
#include "support/GameSession.h"
#include "support/RecordingGraphics.h"
#include "support/StripSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Call = platform::RecordingDevice::Call;

GameConfiguration* drawingOptions = nullptr;

// One sprite, one bar's frame or fill, or one text as it was drawn: its
// box in logical units (origin at the centre, y up).
struct Piece {
    std::string what; // the sprite's or sheet's resource name, or the font's
    std::wstring text; // a text's characters (a space for each gap wider than the glyphs' spacing)
    uint32_t colour = 0;
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    float middle() const { return (bottom + top) / 2.0f; }
    std::string said() const { return text.empty() ? what : what + " '" + wideToUtf8(text) + "'"; }
};

struct HudDrawingTest : GameSessionFixture {
    static constexpr int GLYPHS = 128; // a page holds the 7-bit characters
    static constexpr float HW = 400.0f;
    static constexpr float HH = 240.0f;

    GameConfiguration config{GameConfiguration::DETACHED};
    GameConfiguration* (*savedOptions)() = nullptr;
    MemoryIniFile graphicsConfig{MemoryBlock()};
    RecordingGraphics rig;
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<FontQuad>> fonts;
    std::map<platform::TextureId, std::string> names; // a texture's sprite, sheet or font
    std::map<std::pair<platform::TextureId, long>, wchar_t> glyphs; // (page, left edge in 1/4096) -> character
    OvxInput touch{nullptr};
    // A two-view game (type 1, the second client the second view) instead
    // of a network game (types 2 and 3, with the scoreboard).
    bool bTwoViews = false;

    void SetUp() override
    {
        drawingOptions = &config;
        savedOptions = GameOptions::configuration;
        GameOptions::configuration = [] { return drawingOptions; };
        engine.pConfiguration = &graphicsConfig;
        graphicsConfig.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", false); // the glyph pages are wide
        rig.install(engine, graphicsConfig);
        for (const wchar_t* name : {L"hud:0", L"hud:1", L"hud:2", L"hud:3", L"gui-game-scoreboard:0", L"hud-touchscreen:1",
                                    L"hud-touchscreen:3", L"hud-touchscreen:4", L"crosshair:0"})
            addSprite(name);
        addSheet(L"hudHeat");
        addSheet(L"progressBoss");
        addSheet(L"hudDestruction");
        addFont(L"fontTiny", 6, 10);
        addFont(L"fontSmallOutline", 8, 14);
        addFont(L"fontMedium", 10, 18);
        if (bTwoViews) {
            server.gameType = first.gameType = second.gameType = 1;
            second.bSecondPlayer = true;
        } else {
            server.gameType = MyRootObject::GAME_NETWORK_SERVER;
            first.gameType = second.gameType = MyRootObject::GAME_NETWORK_CLIENT;
        }
        GameSessionFixture::SetUp();
        join(first, 0x101, L"Ann");
        join(second, 0x102, L"Bob");
        // Once the game stands: the backdrop's resources are not here.
        engine.pResourceManager = &resources;
    }
    void TearDown() override
    {
        engine.pOvxInput = nullptr;
        engine.debugLevel = 0;
        GameSessionFixture::TearDown();
        engine.pResourceManager = nullptr;
        GameOptions::configuration = savedOptions;
        drawingOptions = nullptr;
    }
    ~HudDrawingTest() override
    {
        fonts.clear();
        textures.clear();
        rig.remove(engine);
        engine.pConfiguration = nullptr;
    }

    // As large as the panels, which stand half off the screen.
    void addSprite(const wchar_t* name)
    {
        textures.push_back(std::make_unique<Texture>(256, 256, 0));
        resources.addResource(textures.back()->skins[0], name);
        names[textures.back()->dxTexture] = wideToUtf8(name);
    }
    // Frame 0 a bar's frame, frames 1 to 4 fills.
    void addSheet(const wchar_t* name)
    {
        textures.push_back(std::make_unique<Texture>(128, 64, 0));
        Texture& sheet = *textures.back();
        static_cast<Quad*>(sheet.skins[0])->setTextureRect({.left = 0, .top = 0, .bottom = 16, .right = 128});
        for (int i = 1; i <= 4; ++i) {
            auto* fill = new Quad();
            fill->texture = &sheet;
            fill->setTextureRect({.left = 0, .top = 16 * i, .bottom = 16 * i + 8, .right = 100});
            sheet.skins.push_back(fill);
        }
        resources.addResource(&sheet, name);
        names[sheet.dxTexture] = wideToUtf8(name);
    }
    // Glyphs of `w` x `h` for the characters 0 to 127 (the space has none).
    void addFont(const wchar_t* name, int w, int h)
    {
        textures.push_back(std::make_unique<Texture>(w * GLYPHS, h, 0));
        Texture& page = *textures.back();
        splitIntoGlyphs(page, GLYPHS, w, h);
        fonts.push_back(std::make_unique<FontQuad>());
        fonts.back()->addSourceTexture(&page, 0);
        resources.addResource(fonts.back().get(), name);
        names[page.dxTexture] = wideToUtf8(name);
        for (wchar_t c = 1; c < GLYPHS; ++c)
            if (const Quad* q = fonts.back()->findGlyph(c).pBaseQuad)
                glyphs[{page.dxTexture, std::lround(q->uvRect.uLeft * 4096.0f)}] = c;
    }

    GameHud& hudOf(NetRole& role) { return *controllerOf(role).getHud(); }
    PlayerInfo* serverPlayer(uint32_t host)
    {
        NetRole::Scope scope(&server);
        return rootOf(server).findPlayerInfoByOwner(host);
    }
    void run(double seconds) { frames(static_cast<int>(std::ceil(seconds / testFrameStep))); }

    // The client's display drawn as its machine draws it, read back.
    std::vector<Piece> draw(NetRole& role)
    {
        NetRole::Scope scope(&role);
        const size_t from = rig.device.calls.size();
        hudOf(role).render();
        return piecesSince(from);
    }
    std::vector<Piece> piecesSince(size_t from)
    {
        std::vector<Piece> out;
        for (size_t i = from; i < rig.device.calls.size(); ++i) {
            const Call& d = rig.device.calls[i];
            if (d.kind != Call::DRAW || d.vertices.empty())
                continue;
            Piece p;
            const auto named = names.find(d.state.texture);
            p.what = named != names.end() ? named->second : "texture " + std::to_string(d.state.texture);
            p.colour = d.state.textureFactor;
            const auto& m = d.state.world;
            p.left = p.bottom = 1e9f;
            p.right = p.top = -1e9f;
            float uLeft = 1e9f;
            for (const auto& v : d.vertices) {
                const float x = v.x * m[0] + v.y * m[4] + m[12], y = v.x * m[1] + v.y * m[5] + m[13];
                p.left = std::min(p.left, x);
                p.right = std::max(p.right, x);
                p.bottom = std::min(p.bottom, y);
                p.top = std::max(p.top, y);
                uLeft = std::min(uLeft, v.u);
            }
            const auto glyph = glyphs.find({d.state.texture, std::lround(uLeft * 4096.0f)});
            if (glyph == glyphs.end()) {
                out.push_back(p);
                continue;
            }
            // A glyph carries on the text before it: the same font, colour
            // and line, starting where that one ended (spaces leave a gap).
            Piece* last = out.empty() ? nullptr : &out.back();
            const float gap = last ? p.left - last->right : 0.0f;
            if (last && !last->text.empty() && last->what == p.what && last->colour == p.colour &&
                last->bottom == p.bottom && gap >= 0.0f && gap <= 12.0f) {
                if (gap > 1.5f)
                    last->text += L' ';
                last->text += glyph->second;
                last->right = p.right;
                last->top = std::max(last->top, p.top);
                continue;
            }
            p.text = glyph->second;
            out.push_back(p);
        }
        return out;
    }
    static std::vector<std::string> saidOf(const std::vector<Piece>& pieces)
    {
        std::vector<std::string> out;
        for (const Piece& p : pieces)
            out.push_back(p.said());
        return out;
    }
    static std::vector<const Piece*> piecesOf(const std::vector<Piece>& pieces, const std::string& what)
    {
        std::vector<const Piece*> out;
        for (const Piece& p : pieces)
            if (p.what == what)
                out.push_back(&p);
        return out;
    }
    // The pointers point into `pieces`: a drawing that goes away takes them along.
    static std::vector<const Piece*> piecesOf(std::vector<Piece>&& pieces, const std::string& what) = delete;
    // The first text after the sprite `after` (the panel it belongs to).
    static const Piece* textAfter(const std::vector<Piece>& pieces, const std::string& after)
    {
        bool bSeen = false;
        for (const Piece& p : pieces) {
            if (bSeen && !p.text.empty())
                return &p;
            bSeen = bSeen || p.what == after;
        }
        return nullptr;
    }
};

struct TwoViewsDrawingTest : HudDrawingTest {
    TwoViewsDrawingTest() { bTwoViews = true; }
};

} // namespace

TEST_F(HudDrawingTest, EveryPartIsDrawnInItsOrderWithWhatItShows)
{
    PlayerInfo* ann = serverPlayer(0x101);
    PlayerInfo* bob = serverPlayer(0x102);
    ASSERT_TRUE(ann && bob);
    onServer([&] {
        ann->addPoints(1200);
        ann->setLives(7);
        ann->setMissiles(3);
        ann->setFood(12);
    });
    run(1.5); // the score's ease and more, inside the scoreboard's first column
    // Everything the display can show, on Ann's machine alone: the wave's
    // progress in a boss wave, the destruction meter with damage dealt, the
    // touch buttons with the fire button and the finger-steered crosshair,
    // the debug lines. No frame runs after this.
    GameController& gc = controllerOf(first);
    GameHud& hud = hudOf(first);
    gc.OvxBase::state = GameController::STATE_WAVE_RUNNING;
    gc.bBossWave = true;
    gc.waveStats.enemyHealthSpawned = 400;
    gc.waveStats.enemyHealthDestroyed = 100;
    gc.unlockables[16] = true;
    config.firingMode = 2;
    config.controlMethod = 0;
    touch.inputMode = OvxInput::INPUT_TOUCH;
    engine.pOvxInput = &touch;
    engine.debugLevel = 0x100;
    {
        NetRole::Scope scope(&first);
        rootOf(first).findLocalPlayerInfo()->bPointerActive = true;
        hud.tickContents(10.0 * testFrameStep, testFrameStep);
        hud.addDamageSample(1000, 10.0 * testFrameStep); // 4000 a second
    }
    ASSERT_EQ(hud.shown.scoreboardColumn, 0);
    const int power = ann->getShip() ? ann->getShip()->getPowerLevel() : 0;

    std::vector<std::string> want = {
        "hud:0",
        "fontSmallOutline '1,200'",
        "hudHeat", "hudHeat", "hudHeat", "hudHeat", "hudHeat",
        "hudDestruction", "hudDestruction",
        "fontTiny '" + std::string(1, '\x04') + "4000'",
        "progressBoss", "progressBoss",
        "fontTiny '25.00%'",
        "hud:1",
        "fontTiny '7'", "fontTiny '3'", "fontTiny '" + std::to_string(power) + "'", "fontTiny '12'",
        "gui-game-scoreboard:0",
        "fontTiny '" + wideToUtf8(language->getString(1011)) + "'",
        "fontTiny 'Ann'", "fontTiny '1,200'",
        "fontTiny 'Bob'", "fontTiny '0'",
        "hud-touchscreen:1", "hud-touchscreen:3", "hud-touchscreen:4", "crosshair:0",
    };
    for (const std::wstring& line : GameHud::debugLines(gc))
        want.push_back("fontTiny '" + wideToUtf8(line) + "'");
    EXPECT_EQ(saidOf(draw(first)), want);
}

TEST_F(TwoViewsDrawingTest, TheCountersAndTheScoreStandBesideTheirPanelsOnEitherSide)
{
    PlayerInfo* ann = serverPlayer(0x101);
    PlayerInfo* bob = serverPlayer(0x102);
    ASSERT_TRUE(ann && bob);
    onServer([&] {
        ann->addPoints(25000);
        ann->setLives(4);
        ann->setMissiles(2);
        ann->setFood(130);
        bob->addPoints(700);
        bob->setLives(9);
        bob->setMissiles(0);
        bob->setFood(5);
        bob->getShip()->setWeapon(bob->getShip()->getWeaponType(), 3);
    });
    run(1.5);
    struct Case {
        PipeClient* client;
        PlayerInfo* player;
        float side; // the panels' side: the first view's on the left
        const char* counterPanel;
    };
    const Case cases[] = {{&first, ann, -1.0f, "hud:1"}, {&second, bob, 1.0f, "hud:2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.player->name));
        ASSERT_EQ(static_cast<float>(hudOf(*c.client).side), c.side);
        const std::vector<Piece> pieces = draw(*c.client);

        // The score, aligned away from the edge 92 units in from it.
        const Piece* score = textAfter(pieces, "hud:0");
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score->what, "fontSmallOutline");
        EXPECT_EQ(score->text, formatNumberGrouped(c.player->score));
        EXPECT_EQ(score->colour, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(c.side < 0 ? score->right : score->left, c.side * (HW - 92.0f));
        EXPECT_FLOAT_EQ(score->middle(), HH - 16.0f);

        // Lives, missiles, power and food, 92 units in from the panel at
        // the bottom corner, in the panel's order upwards.
        const auto panel = piecesOf(pieces, c.counterPanel);
        ASSERT_EQ(panel.size(), 1u);
        EXPECT_FLOAT_EQ((panel[0]->left + panel[0]->right) / 2.0f, c.side * (HW + 66.0f));
        const int32_t counters[] = {c.player->lives, c.player->missiles, c.player->getShip()->getPowerLevel(),
                                    c.player->food};
        const float heights[] = {14.0f, 40.0f, 80.0f, 120.0f};
        const char* counterNames[] = {"lives", "missiles", "power", "food"};
        const Piece* p = panel[0];
        for (int i = 0; i < GameHud::NUM_COUNTERS; ++i) {
            SCOPED_TRACE(counterNames[i]);
            ++p;
            ASSERT_LT(p, pieces.data() + pieces.size());
            EXPECT_EQ(p->what, "fontTiny");
            EXPECT_EQ(p->text, std::to_wstring(counters[i]));
            EXPECT_EQ(p->colour, 0xC0FFFFFFu);
            EXPECT_FLOAT_EQ(c.side < 0 ? p->left : p->right, c.side * (HW + 66.0f - 92.0f));
            EXPECT_FLOAT_EQ(p->middle(), -HH + heights[i]);
        }
    }
    EXPECT_EQ(bob->getShip()->getPowerLevel(), 3) << "a power level of its own";
}

TEST_F(HudDrawingTest, TheScoreCountsUpBelowThePlayersAndThenShowsIt)
{
    PlayerInfo* ann = serverPlayer(0x101);
    ASSERT_NE(ann, nullptr);
    onServer([&] { ann->addPoints(5000); });
    // The ease takes 0.8 s from the frame the points arrive in.
    const int easeFrames = static_cast<int>(std::ceil(1.0 / (GameHud::SHOWN_SCORE_RATE * testFrameStep)));
    int last = 0, between = 0;
    for (int i = 0; i < easeFrames + 10; ++i) {
        frame();
        const std::vector<Piece> pieces = draw(first);
        const Piece* score = textAfter(pieces, "hud:0");
        ASSERT_NE(score, nullptr) << i;
        std::wstring digits;
        for (wchar_t c : score->text)
            if (c != L',')
                digits += c;
        const int shown = std::stoi(digits);
        SCOPED_TRACE(testing::Message() << "frame " << i << " of the ease, " << shown << " shown");
        EXPECT_LE(shown, ann->score);
        EXPECT_GE(shown, last);
        if (i > easeFrames) {
            EXPECT_EQ(shown, ann->score) << "the ease is over";
        }
        between += shown > 0 && shown < ann->score;
        last = shown;
    }
    EXPECT_GT(between, easeFrames / 2) << "it counts up";
}

TEST_F(HudDrawingTest, TheHeatGaugeIsGreyWhileTheShipIsOverheatedAndWhiteOtherwise)
{
    PlayerInfo* ann = serverPlayer(0x101);
    ASSERT_NE(ann, nullptr);
    PlayerObject* ship = ann->getShip();
    ASSERT_NE(ship, nullptr);
    run(3.0); // the warp-in, which starts with a full gauge
    onServer([&] { ship->setHeat(0.0f); });
    // The server finds the gauge spent in its next frame; the clients hear
    // of it in the one after.
    frames(3);
    struct Moment {
        const char* name;
        double after; // seconds more
        bool bOverheated;
        uint32_t colour;
    };
    // The gauge refills at 0.35 a second: full, and cool again, after 2.9 s.
    const Moment moments[] = {{"spent", 0.0, true, 0xFF808080u},
                              {"refilling", 1.0, true, 0xFF808080u},
                              {"full again", 2.5, false, 0xFFFFFFFFu}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        run(m.after);
        ASSERT_EQ(ship->isOverheated(), m.bOverheated);
        const std::vector<Piece> drawn = draw(first);
        const auto bars = piecesOf(drawn, "hudHeat");
        ASSERT_EQ(bars.size(), 5u);
        for (const Piece* bar : bars)
            EXPECT_EQ(bar->colour, m.colour);
    }
}
