#include "sweep/RealPlay.h"

#include "sweep/SweepScript.h"
#include "sweep/WaveHolders.h"
#include "support/GameSession.h"

#include "engine/core/Ovx.h"
#include "game/app/GameConfiguration.h"
#include "game/app/ProfileData.h"
#include "game/flow/GameController.h"
#include "game/flow/GameOptions.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/WarpInRing.h"
#include "game/objects/Enemy.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

GameConfiguration* campaignConfig = nullptr;

// Seconds: a ring that has less left than this is followed by a new one, so
// that the server never ticks a ship between two rings.
constexpr double RING_OVERLAP = 0.5;

bool wearsRing(PlayerObject& ship)
{
    OvxBase* items = ship.getItems();
    for (BasicLink* c = items ? items->firstChild : nullptr; c; c = c->next)
        if (auto* ring = dynamic_cast<WarpInRing*>(static_cast<OvxBase*>(c));
            ring && !ring->bDead && ring->remaining > RING_OVERLAP)
            return true;
    return false;
}

// Server code: each living ship whose ring runs out gets a new one (the
// game's own protection, which the server ends after its duration).
void ringShipsOf(MyRootObject& root)
{
    for (BasicLink* p = root.getPlayerInfoList()->firstChild; p; p = p->next) {
        auto* player = static_cast<PlayerInfo*>(static_cast<OvxBase*>(p));
        PlayerObject* ship = player->getShip();
        OvxBase* items = ship ? ship->getItems() : nullptr;
        if (!items || ship->bDead || ship->OvxBase::state != PlayerObject::ALIVE || wearsRing(*ship))
            continue;
        auto* ring = new WarpInRing;
        NetRole::getCurrent()->registerObject(ring, 0);
        ring->setup(player, WarpInRing::DURATION);
        ring->netPostReplicateAll();
        ring->netPostSpawnAll();
        items->netAddChild(ring);
    }
}

} // namespace

NewPlayerCampaign::NewPlayerCampaign(ProfileData& profile)
    : config(std::make_unique<GameConfiguration>(GameConfiguration::DETACHED))
{
    profile.reset();
    profile.setName(L"Ada");
    profile.profileId = 0x00C0FFEE;
    campaignConfig = config.get();
    savedOptions = GameOptions::configuration;
    savedSettings = GameSettings::configuration;
    GameOptions::configuration = [] { return campaignConfig; };
    GameSettings::configuration = [] { return campaignConfig; };
}

NewPlayerCampaign::~NewPlayerCampaign()
{
    GameOptions::configuration = savedOptions;
    GameSettings::configuration = savedSettings;
    campaignConfig = nullptr;
}

void expectMissionsSavedAt(ProfileData& profile, int wave, int planet)
{
    for (int kind : {GameController::SAVE_WAVE, GameController::SAVE_PLANET}) {
        auto bytes = profile.loadSavegamePacket(kind);
        ASSERT_TRUE(bytes) << "save " << kind;
        ASSERT_GE(bytes->size(), 3u);
        EXPECT_EQ((*bytes)[0], wave) << "save " << kind << ": the wave";
        EXPECT_EQ((*bytes)[1], planet) << "save " << kind << ": the planet";
    }
}

uint32_t sweepSeed()
{
    const char* text = std::getenv("PV7_SWEEP_SEED");
    if (!text || !*text)
        return 1;
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
}

uint32_t drawFromSeed(uint32_t seed, uint32_t salt, uint32_t span)
{
    // splitmix32's finaliser over the pair.
    uint32_t z = seed * 0x9E3779B9u + salt * 0x85EBCA6Bu + 0x7F4A7C15u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    return span ? z % span : z;
}

RealPlayWorld::RealPlayWorld()
{
    bSessionsMustLast = true;
}

RealPlayWorld::~RealPlayWorld() = default;

void RealPlayWorld::SetUp()
{
    privateSeed = seed;
    for (uint32_t i = 0; i < 3; ++i)
        bots[i] = std::make_unique<BotPlayer>(drawFromSeed(seed, 0xB07 + i, 0));
    WaveWorld::SetUp();
    // The server's help runs inside each frame (beforeTurn).
    bServerCodeBetweenFrames = false;
}

void RealPlayWorld::TearDown()
{
    engine.pOvxInput = nullptr;
    WaveWorld::TearDown();
}

void RealPlayWorld::beforeTurn(NetRole& role)
{
    engine.pOvxInput = nullptr;
    if (&role == &server) {
        // Server code of this frame, counted as the game counts its frames:
        // what it makes is stamped with the frame every client receives it
        // in.
        onServer([&] { help.beforeFrame(controllerOf(server)); });
        return;
    }
    PipeClient* const own[3] = {&first, &second, &third};
    for (int i = 0; i < 3; ++i)
        if (&role == own[i] && own[i]->link && own[i]->link->state == PipeLink::CONNECTED)
            bots[i]->play(role, testFrameStep);
}

void RealPlayWorld::joinThird(const std::wstring& name)
{
    third.hostUID = 0x103;
    third.playerName = name;
    server.connect(third);
    clients.push_back(&third);
}

void GraceHelp::beforeFrame(GameController& gc)
{
    auto* root = dynamic_cast<MyRootObject*>(NetRole::getCurrent()->root);
    if (livesKept > 0 && root)
        for (BasicLink* c = root->getPlayerInfoList()->firstChild; c; c = c->next)
            if (auto* p = static_cast<PlayerInfo*>(static_cast<OvxBase*>(c)); !p->bOutOfLives && p->lives <= 1)
                p->setLives(livesKept);
    const bool bRunning = gc.OvxBase::state == GameController::STATE_WAVE_RUNNING;
    if (bRunning && !bWasRunning)
        fought = 0.0, frames = 0;
    bWasRunning = bRunning;
    if (!bRunning)
        return;
    fought += testFrameStep;
    if (fought < FIGHT_FIRST)
        return;
    // The kills let loose what the dead leave behind (a splitting boss's
    // brood fills the field): the help shields the ships while it kills, or
    // the bots lose their last lives and the game ends inside the wave.
    if (root && bRingsWorn)
        ringShipsOf(*root);
    else if (root)
        shieldShipsOf(*root);
    if (frames++ % SweepScript::GAP != 0)
        return;
    if (Enemy* e = firstHolder(gc.getLayer(GameControllerFace::LAYER_PLAY))) {
        e->kill(nullptr);
        ++kills;
    }
}

std::string RealPlayWorld::seedNote() const
{
    return "seed " + std::to_string(seed) + " (PV7_SWEEP_SEED)";
}
