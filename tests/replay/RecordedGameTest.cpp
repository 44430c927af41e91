// A game on this machine played from the main menu as a player plays it and
// recorded by its client, as the program's --record does: Save the World, a
// new mission, Next, the opening story skipped scene by scene with the fire
// key, then waves 0 to 2 with the fire key held. The server script that
// helps is fixed: the enemies' attacks are held, the ship dies once in wave
// 0, and every few frames the server kills what holds the wave open. When
// wave 2 is over the recording stops and the client's progress at that
// moment ("wave W, score S, lives L") is written beside it: the program's
// replay test plays the file back and expects that line. PV7_RECORDING names
// the recording; without it the files go into the test's user data folder.
#include "screens/NetManagerFixture.h"
#include "sweep/WaveHolders.h"
#include "waves/WaveTargets.h"

#include "engine/core/SystemUtils.h"
#include "engine/present/Math3D.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"
#include "game/objects/Enemy.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/screens/net/GameClient.h"
#include "game/screens/net/GameServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int GAP = 8;              // frames between two of the server's kills
constexpr int HIT_AFTER = 100;      // frames of wave 0 before the ship is hit
constexpr int LAST_WAVE = 2;        // the recording stops when this wave is over
constexpr double GAME_LIMIT = 90.0; // seconds of game before the run counts as stuck

MyRootObject* rootOf(NetRole* role)
{
    return role ? dynamic_cast<MyRootObject*>(role->root) : nullptr;
}

PlayerInfo* onlyPlayer(MyRootObject& root)
{
    OvxBase* list = root.getPlayerInfoList();
    return list ? dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(list->firstChild)) : nullptr;
}

struct RecordedGameTest : NetManagerFixture {
    std::wstring recordingPath() const
    {
        const char* named = std::getenv("PV7_RECORDING");
        return named && *named ? utf8ToWide(named) : dataPath + L"replay.net";
    }
};

// The server's part of a frame, as server code: the enemies hold their
// attacks, the ship is hit once in wave 0 (after the player has fired a
// while, when nothing protects it), and the holders of the wave die a few
// frames apart.
struct ServerScript {
    int runningFrames = 0;
    bool bShipHit = false;

    void frame(GameServer& server)
    {
        NetRole::Scope scope(&server);
        MyRootObject* root = rootOf(&server);
        GameController* gc = root ? root->getController() : nullptr;
        if (!gc || gc->OvxBase::state != GameController::STATE_WAVE_RUNNING)
            return;
        OvxBase* play = gc->getLayer(GameControllerFace::LAYER_PLAY);
        holdAttacksUnder(play);
        PlayerInfo* player = onlyPlayer(*root);
        PlayerObject* ship = player ? player->getShip() : nullptr;
        if (!bShipHit && gc->wave == 0 && runningFrames >= HIT_AFTER && ship && ship->state == PlayerObject::ALIVE &&
            !ship->isInvulnerable())
            bShipHit = ship->takeDamage(nullptr, 1, 0, Vector3(), nullptr) > 0;
        // Slow enough that the player's own shots take some of them.
        if (runningFrames++ % GAP == 0)
            if (Enemy* e = firstHolder(play))
                e->kill(nullptr);
    }
};

TEST_F(RecordedGameTest, ALocalGameFromTheMenuThroughWaveTwoIsRecordedWithItsEnd)
{
    const std::wstring recording = recordingPath();
    const std::filesystem::path endFile(wideToUtf8(recording + L".end"));
    std::filesystem::remove(endFile); // no end of an older recording
    app->launch.recordFile = recording;
    const int fire = app->config.getKey(GameConfiguration::KEY_FIRE, 0);
    ASSERT_NE(fire, 0);

    clickAt(0, -50);    // Save the World (no saved mission: a new one)
    clickAt(305, -200); // Next
    ContextNetManager* m = manager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->gametype, ContextNetManager::GAME_LOCAL);
    ASSERT_NE(m->client->getRecorder(), nullptr) << "the launch option made the client record";
    ASSERT_TRUE(reaches(ContextNetManager::PLAYING, 250));
    // The ship follows the pointer: under the middle of the formations.
    input->onMouseMove(400, 390);

    ServerScript script;
    int frames = 0, skips = 0;
    bool bOver = false;
    for (; frames < GAME_LIMIT / 0.02 && !bOver; ++frames) {
        MyRootObject* client = rootOf(m->client);
        ASSERT_NE(client, nullptr);
        // A story scene ends on a new press of the fire key: let go one
        // frame, press the next. In play the key stays down.
        const bool bStory = dynamic_cast<OverlayStack*>(client->getContextOverlay()) != nullptr;
        const bool bDown = !bStory || frames % 2 == 0;
        skips += bStory && bDown ? 1 : 0;
        keyboard->setKey(fire, bDown);
        script.frame(*m->server);
        run(*app);
        GameController* gc = rootOf(m->server)->getController();
        bOver = gc->wave == LAST_WAVE && gc->OvxBase::state == GameController::STATE_WAVE_OVER;
    }
    ASSERT_TRUE(bOver) << "wave " << LAST_WAVE << " not over after " << GAME_LIMIT << " s of game";
    m->client->deleteRecorder();
    const std::wstring end = rootOf(m->client)->describeProgress();
    {
        std::ofstream out(endFile, std::ios::trunc);
        out << wideToUtf8(end) << '\n';
        ASSERT_TRUE(out.good());
    }
    keyboard->setKey(fire, false);
    RecordProperty("game_seconds", std::to_string(frames * 0.02));
    RecordProperty("end", wideToUtf8(end));

    PlayerInfo* player = onlyPlayer(*rootOf(m->client));
    ASSERT_NE(player, nullptr);
    EXPECT_GT(skips, 0) << "the opening story played";
    EXPECT_TRUE(script.bShipHit);
    EXPECT_EQ(player->lives, PlayerInfo::START_LIVES - 1) << "one death";
    EXPECT_GT(player->score, 0) << "the player's shots hit";
    EXPECT_EQ(end, L"wave 2, score " + std::to_wstring(player->score) + L", lives 4");
    EXPECT_GT(std::filesystem::file_size(wideToUtf8(recording)), 10000u) << "the payloads of the game";

    m->client->quitReason = NetRole::QUIT_USERQUIT;
    run(*app);
    run(*app);
    EXPECT_EQ(top(), menu);
}

} // namespace
