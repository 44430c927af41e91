// A saved mission comes back from the user's data folder: any bytes. The
// player suite's miniature game (a server with one client and one player
// whose ship has its six docks) reads them as the root does at the start of
// a local game: the controller's block, then the player's block into its
// record, checked whole, and only then applied; a few frames follow so that
// what was restored reaches the client.
//
// Input: one byte whose bit 0 picks the kind (0 WAVE, 1 PLANET), then the
// saved mission's content (after the file's digest).
//
// With PV7_FUZZ_SEEDS set to a folder, the target writes sound inputs there
// before it starts: files of both kinds laid out field by field, with a
// microgun on mount 1, and the files the program writes for the player.
#include "FuzzPlayerGame.h"
#include "SavedMissionLayout.h"
#include "engine/core/SavePacket.h"
#include "game/flow/GameController.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/SavedPlayer.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/SatelliteMicrogun.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

FuzzPlayerGame* game = nullptr;

void setUpOnce()
{
    if (game)
        return;
    game = makeFuzzPlayerGame<FuzzPlayerGame>();
    game->profile.carriedLives = 9;
    game->profile.carriedPowerLevel = 30;
}

// A server with one client and its player, the ship equipped.
struct World {
    PipeServer server;
    PipeClient client;
    PlayerInfo* player = nullptr;

    World()
    {
        server.start(new PlayerTestRoot);
        client.hostUID = 0x1111u;
        server.connect(client);
        frames(2);
        NetRole::Scope scope(&server);
        player = new PlayerInfo;
        server.registerObject(player, 0);
        server.root->netAddChild(player);
        player->construct(PlayerInfo::OWNER_GONE, 0, L"DummyPlayer");
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            ++game->engine.frameNumber;
            game->rig.frame(testFrameStep);
            server.tick(0, 0);
            client.tick(0, 0);
        }
    }
};

// The root's reading: true when the save was applied.
bool resume(World& world, int kind, const uint8_t* data, size_t size)
{
    NetRole::Scope scope(&world.server);
    SavePacket packet;
    packet.setContent(data, static_cast<int>(size));
    packet.creatableClasses = Dock::savedClasses();
    GameController::SavedBlock block;
    if (!GameController::readSavedBlock(kind, packet, block))
        return false;
    const bool bShort = kind == GameController::SAVE_PLANET;
    SavedPlayer saved;
    if (!world.player->readSave(packet, bShort, &game->profile, saved) || !packet.readCleanly())
        return false;
    world.player->applySave(packet, bShort, saved);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setUpOnce();
    if (size == 0)
        return 0;
    World world;
    world.frames(1);
    if (resume(world, data[0] & 1, data + 1, size - 1))
        world.frames(3);
    // The roles delete their trees and whatever they hold linked nowhere.
    return 0;
}

namespace {

// The input for a saved mission of `kind`.
std::vector<uint8_t> withKind(int kind, std::vector<uint8_t> content)
{
    content.insert(content.begin(), static_cast<uint8_t>(kind));
    return content;
}

void writeSeeds(const std::string& folder)
{
    setUpOnce();
    const layout::Player player = layout::samplePlayer(SatelliteMicrogun::classRecord.index);
    for (int kind : {0, 1}) {
        layout::Controller head;
        head.wave = kind == 0 ? 35 : 40;
        head.planet = head.wave / 10;
        head.waveInPlanet = head.wave % 10;
        writeSeed(folder, kind == 0 ? "seed-wave-satellite" : "seed-planet-satellite",
                  withKind(kind, layout::file(kind == 0, head, player)));
        // The program's own writer, after the same controller block.
        World world;
        SavePacket out;
        layout::serialize(out, kind == 0, head);
        world.player->writeSave(out, kind == 1, nullptr);
        writeSeed(folder, kind == 0 ? "seed-wave-written" : "seed-planet-written", withKind(kind, layout::bytesOf(out)));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("PV7_FUZZ_SEEDS"))
        writeSeeds(folder);
    return 0;
}
