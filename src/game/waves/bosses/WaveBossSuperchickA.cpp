/*
 * Runs a seven-state boss intro. local_createWave enters the astronaut state at once, and only the
 * server's tick ends it, once the play layer has no child. Each later entry in local_onStateChange
 * does its effects and books the next state with setState and a delay, ending in STATE_FIGHT.
 * enterAstronaut queues the astronaut's drop and wander. enterCry jolts the scroll, zooms, plays
 * the cry and may show the satellite tip, which tipShip limits to a local one-player game.
 */
#include "game/waves/bosses/WaveBossSuperchickA.h"

#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/ResourceManager.h"
#include "engine/net/NetRole.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundStream.h"
#include "game/bosses/chicks/BossSuperchickA.h"
#include "game/enemies/astronauts/Astronaut.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/FlightModes.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/safebox/SatelliteFireHint.h"

#include <cmath>
#include <string>

DEFINE_WAVE_CLASS(WaveBossSuperchickA)
DEFINE_WAVE_MESSAGE(WaveBossSuperchickA, Start, 0x1dc3efadu)
DEFINE_WAVE_MESSAGE(WaveBossSuperchickA, CreateWave, 0x5f64d7e6u)
DEFINE_WAVE_MESSAGE(WaveBossSuperchickA, OnStateChange, 0x4d889863u)

namespace {

constexpr int MUSIC_EGG_CANNON = 6;
constexpr int TEXT_EASY = 1563; // "Heh... Gobble-gobble this!"
constexpr int TEXT_GULP = 1564; // "Gulp!"

constexpr float FADE_SECONDS = 2.0f;
constexpr double FADE_TO_QUIP = 3.0;  // seconds
constexpr double QUIP_TO_CRY = 5.5;
constexpr double CRY_TO_BOSS = 3.0;
constexpr double BOSS_TO_MUSIC = 12.5;
constexpr float JOLT = 0.025f;
constexpr float JOLT_SECONDS = 2.0f;
constexpr float BOSS_SCALE = 2.0f;
constexpr float ZOOM_RATE = 0.25f; // per second: 4 s
constexpr float TIP_SECONDS = 5.0f;

// The astronaut: a drop from 1.5 half heights to half a half height, then
// random legs inside fractions of the half field, for as long as it lives.
constexpr float ASTRONAUT_SPEED = 200.0f; // units per second
constexpr float DROP_FROM = 1.5f;
constexpr float DROP_TO = 0.5f;
constexpr float DROP_TANGENT = 200.0f;
constexpr float WANDER_LEFT = -0.8f, WANDER_TOP = 0.8f, WANDER_RIGHT = 0.8f, WANDER_BOTTOM = -0.5f;
constexpr float WANDER_HANDLE = 200.0f;

GameController* controller()
{
    // Null when the current controller is not a GameController; enterCry relies on its only caller
    // having checked this.
    return dynamic_cast<GameController*>(currentGameController());
}

OvxBase* resourceNamed(const wchar_t* name)
{
    // Null when the engine object or its resource manager is absent, or when find yields nothing.
    return ovx && ovx->pResourceManager ? ovx->pResourceManager->find(false, name) : nullptr;
}

} // namespace

WaveBossSuperchickA::WaveBossSuperchickA()
{
    applyIndexedSettings(*this);
}

void WaveBossSuperchickA::start()
{
    // Both are set before Wave::start, which keeps a music already chosen, so music 6 survives the
    // base start.
    bBoss = true;
    music = MUSIC_EGG_CANNON;
    Wave::start();
}

void WaveBossSuperchickA::local_createWave()
{
    setState(STATE_ASTRONAUT, 0.0);
}

void WaveBossSuperchickA::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    // Only the server ends the astronaut state; other machines get the change through the
    // replicated state.
    if (!onServer() || state != STATE_ASTRONAUT)
        return;
    GameController* gc = controller();
    OvxBase* play = gc ? gc->getLayer(GameControllerFace::LAYER_PLAY) : nullptr;
    // A missing controller or layer gives a null play, which does not count as empty, so the state
    // holds.
    if (play && !play->firstChild)
        setState(STATE_FADE, 0.0);
}

void WaveBossSuperchickA::netReplicate(Packet& packet)
{
    Wave::netReplicate(packet);
    replicateTimedState(packet, STATE_FIGHT);
}

bool WaveBossSuperchickA::isFinished()
{
    return state == STATE_FIGHT && Wave::isFinished();
}

void WaveBossSuperchickA::local_onStateChange()
{
    GameController* gc = controller();
    if (!gc)
        return;
    switch (state) {
    case STATE_ASTRONAUT:
        enterAstronaut();
        break;
    case STATE_FADE:
        gc->stopMusic(FADE_SECONDS);
        // Counted from the fade: quip at 3 s, cry at 8.5 s, boss at 11.5 s, boss music at 24 s.
        setState(STATE_QUIP, FADE_TO_QUIP);
        break;
    case STATE_QUIP:
        gc->showPlayerSpeech(TEXT_EASY, std::wstring(), 0.0f);
        // A missing or mistyped resource only skips the sound; the next state is still booked.
        if (auto* stream = dynamic_cast<SoundStream*>(resourceNamed(L"soundMinorWinFail")))
            playStream(stream);
        setState(STATE_CRY, QUIP_TO_CRY);
        break;
    case STATE_CRY:
        enterCry();
        setState(STATE_BOSS, CRY_TO_BOSS);
        break;
    case STATE_BOSS: {
        gc->showPlayerSpeech(TEXT_GULP, std::wstring(), 0.0f);
        WaveScript s;
        s.spawnEnemy<BossSuperchickA>();
        setState(STATE_MUSIC, BOSS_TO_MUSIC);
        break;
    }
    case STATE_MUSIC:
        gc->setMusic(MUSIC_BOSS);
        // The fight follows at once; it has no case of its own.
        setState(STATE_FIGHT, 0.0);
        break;
    default:
        break;
    }
}

void WaveBossSuperchickA::enterAstronaut()
{
    WaveScript s;
    const float halfH = s.halfHeight();
    auto* astronaut = s.spawnEnemy<Astronaut>();
    s.setRotationMode(*astronaut, rotation::TILT_QUARTER);
    // Looping after the first mover lets the drop run once while the wander repeats.
    s.setLoop(*astronaut, loop::afterFirst(1));
    auto* drop = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(ASTRONAUT_SPEED, false); });
    // With halfH 300 the drop runs from y 450 down to y 150 on x 0, with both tangents pointing
    // down.
    drop->addKnot({0.0f, DROP_FROM * halfH, 0.0f}, {0.0f, -DROP_TANGENT, 0.0f});
    drop->addKnot({0.0f, DROP_TO * halfH, 0.0f}, {0.0f, -DROP_TANGENT, 0.0f});
    s.queue(*astronaut, *drop);
    auto* wander = s.make<MoverRandomBezier>([](MoverRandomBezier& m) {
        // The box spans -0.8 to 0.8 across and -0.5 to 0.8 up, in fractions of the half field.
        m.setup(ASTRONAUT_SPEED, false, WANDER_LEFT, WANDER_TOP, WANDER_RIGHT, WANDER_BOTTOM, WANDER_HANDLE);
    });
    s.queue(*astronaut, *wander);
}

void WaveBossSuperchickA::enterCry()
{
    GameController* gc = controller();
    // No null check here: local_onStateChange has already returned when there is no controller.
    gc->rampScrollSpeed(JOLT, JOLT_SECONDS);
    gc->setPlayfieldScale(BOSS_SCALE, ZOOM_RATE);
    if (auto* cry = dynamic_cast<Sound*>(resourceNamed(L"chickBossCry")))
        playSoundAt(cry, Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f);
    // The tip needs a ship carrying a satellite: between lives there is none.
    if (PlayerObject* ship = tipShip(); ship && ship->hasSatellite())
        showSatelliteFireHint(*gc, TEXT_SATELLITE_TIP, TIP_SECONDS);
}

PlayerObject* WaveBossSuperchickA::tipShip()
{
    NetRole* role = THEROLE;
    auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
    // A missing role or root, a network game, or any player count other than one gives null.
    if (!role || role->gameType != NetRole::GAME_LOCAL || !root || root->countPlayers() != 1)
        return nullptr;
    PlayerInfo* player = root->findSoloPlayerInfo();
    // The ship is null between lives, so no tip is shown then.
    return player ? player->getShip() : nullptr;
}
