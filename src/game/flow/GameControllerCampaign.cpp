// The campaign as a timed state machine. Each state's entry action runs on
// every machine in the same order (the server's countdown sends the state
// and the state-changed call; a change made at once runs where it is made),
// so the objects made here get the same ids everywhere. Career bookkeeping
// and saving are the server's; sound, music and fading the clients'.
//
//   1 -> 2 -> 3 -> 4 -> 5 -> 6 -> 7 -> 8 -> 9 -> 5      waves of a planet
//   8 -> 10 -> 9 -> 11 -> 12 -> 2                     the next chapter
//   8 -> 9 -> 15 -> 16 -> 18                          the campaign won
//   7, 8 or 10 -> 13 -> 14 -> 17 -> 18                every player out
//
// A wave number whose class is not built ends the mission in state 5.
#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/OvxInput.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundStream.h"
#include "game/app/ContextManager.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/ScreenFader.h"
#include "game/flow/GameBackdrop.h"
#include "game/flow/GameController.h"
#include "game/flow/GameOptions.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"
#include "game/flow/PlanetData.h"
#include "game/flow/TextFill.h"
#include "game/flow/Wave.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"

#include <algorithm>

namespace {

constexpr int TEXT_MOUSE_BUTTON0 = 549;
constexpr int TEXT_PLANET_NAME0 = 1014;
constexpr int TEXT_CHAPTER = 1462;         // "Chapter %d"
constexpr int TEXT_SYSTEM_CLEAR = 1558;
constexpr int TEXT_PREPARE_FOR_WARP = 1559;
constexpr int TEXT_BRILLIANT = 1560;
constexpr int TEXT_GAME_OVER = 1561;
constexpr int TEXT_DOMINANT_SPECIES = 1565;
constexpr int TEXT_TURKEYS_AHEAD = 1588;
constexpr int TEXT_PRESS_TO_CHAT = 1598;   // the chat key
constexpr int TEXT_FLY_AROUND = 1599;      // up, down, left, right
constexpr int TEXT_OPEN_FIRE = 1600;       // mouse button, fire key
constexpr int TEXT_FIRING_METHOD0 = 1691;  // + the touch firing method

// Star speeds in the backdrop's units; rates per second (a change takes
// 1 / rate seconds); fades in seconds.
constexpr float STAR_SPEED_BRIEFING = 25.0f;
constexpr float STAR_SPEED_HYPERSPACE = 3000.0f;
constexpr float MUSIC_FADE = 2.0f;

// Only the first "%d" is replaced, and text without one comes back unchanged; for example "Chapter
// %d" with 3 gives "Chapter 3".
std::wstring withNumber(std::wstring text, int n)
{
    const size_t at = text.find(L"%d");
    if (at != std::wstring::npos)
        text.replace(at, 2, std::to_wstring(n));
    return text;
}

// Null when no configuration function is installed, so callers below fall back to defaults or skip
// the help that needs key names.
GameConfiguration* options()
{
    return GameOptions::configuration ? GameOptions::configuration() : nullptr;
}

OvxInput* input()
{
    return ovx ? ovx->pOvxInput : nullptr;
}

// An empty name when there is no input service; the filled text then shows an empty key name.
std::wstring controlName(int code)
{
    OvxInput* in = input();
    return in ? in->getControlName(code) : std::wstring();
}

std::wstring playerOneKey(const GameConfiguration& config, int action)
{
    return controlName(config.keys[GameConfiguration::keySlot(action, 0)]);
}

// A stored setting: a button outside the three names names none.
std::wstring mouseButtonName(int button)
{
    return button >= 0 && button <= 2 ? languageText(TEXT_MOUSE_BUTTON0 + button) : std::wstring();
}

// Null when there is no resource manager, when nothing has that name, or when the resource found
// is of another kind, so soundNamed and streamNamed simply stay silent.
template <class T>
T* resourceNamed(const wchar_t* name)
{
    return ovx && ovx->pResourceManager ? dynamic_cast<T*>(ovx->pResourceManager->find(false, name)) : nullptr;
}

void soundNamed(const wchar_t* name)
{
    if (Sound* sound = resourceNamed<Sound>(name))
        playSound(sound, 1.0f);
}

void streamNamed(const wchar_t* name)
{
    if (SoundStream* stream = resourceNamed<SoundStream>(name))
        playStream(stream);
}

// Clients: the screen fades to black.
void fadeOut()
{
    // Only the target is set; the fader moves toward black over later frames, and the two seconds
    // the caller waits before the next state give it time.
    if (ClientOnlyBlock block; !block.bSkip) {
        GlobalGame* game = getGlobalGame();
        if (ScreenFader* fader = game && game->contextManager ? game->contextManager->screenFader : nullptr)
            fader->target = 1.0f;
    }
}

// Null when there is no role, or when its root is not the game's root object; forEachPlayer and
// showStoryScenes then do nothing.
MyRootObject* gameRoot()
{
    NetRole* role = THEROLE;
    return role ? dynamic_cast<MyRootObject*>(role->root) : nullptr;
}

template <class Fn>
void forEachPlayer(Fn&& fn)
{
    MyRootObject* root = gameRoot();
    OvxBase* list = root ? root->getPlayerInfoList() : nullptr;
    if (!list)
        return;
    // Children that are not PlayerInfo, and players marked dead, are skipped, so bonuses and
    // points go only to live players.
    for (BasicLink* c = list->firstChild; c; c = c->next)
        if (auto* player = dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c)); player && !player->bDead)
            fn(*player);
}

// The call whose execute runs the entry action of the state just entered; its class id comes from
// the string given to the define macro.
class StateChangedCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    StateChangedCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &GameController::classRecord; }
    void execute() override { static_cast<GameController*>(target)->local_onStateChange(); }
};
OVX_DEFINE_CLASS_RAW_ID(StateChangedCall, RPC, classIdOf(L"GameController::local_onStateChange"))

} // namespace

void GameController::onStateChange()
{
    // The face copy is updated first, so code reading the face's state sees the new value even on
    // machines that return early.
    GameControllerFace::state = OvxBase::state;
    // A client's own frame has nothing to tell: its states come from the
    // server (its countdown never runs out first).
    NetRole* role = THEROLE;
    if (!role || (!role->isServer && !role->bExecutesOnServer))
        return;
    // The state value goes out before the call, so each machine has the new state when its
    // local_onStateChange reads it.
    netSetStateValue(OvxBase::state);
    StateChangedCall m;
    m.call(this);
}

void GameController::showStoryScenes(int kind)
{
    MyRootObject* root = gameRoot();
    if (!root)
        return;
    // The stack is made on each machine in the same order, so it gets the same id everywhere; the
    // post-replicate and post-spawn steps run here by hand.
    auto* stack = new OverlayStack;
    THEROLE->registerObject(stack, 0);
    stack->setKind(kind);
    stack->netPostReplicateAll();
    stack->netPostSpawnAll();
    // While it is shown the controller does not tick: the next state's
    // delay counts from the end of the scenes.
    root->setContextOverlay(stack);
}

bool GameController::makeCurrentWave()
{
    // The reference is cleared before the old wave is destroyed, so currentWave never points at a
    // destroyed wave.
    if (OvxBase* old = currentWave.target) {
        currentWave.set(nullptr);
        old->destroy();
    }
    Wave* made = createWaveObject();
    if (!made) {
        // Not built yet: the mission ends here on every machine, as the
        // player quitting would end it. The WAVE save written after the
        // last wave stays and points at this one.
        consoleLine(L"GameController::local_onStateChange",
                    format(L"Wave %d is not in this game yet: the mission ends.", wave));
        if (NetRole* role = THEROLE)
            role->quitReason = NetRole::QUIT_USERQUIT;
        return false;
    }
    currentWave.set(made);
    // The boss flag, scroll angle, scale, star speed and music are read only after callStart has
    // run on the new wave.
    made->callStart();
    bBossWave = made->bBoss;
    // The wave's scroll-speed value is the play-field scale.
    setScrollDirection(made->scrollAngle, WAVE_RATE);
    setPlayfieldScale(made->playfieldScale, WAVE_RATE);
    if (GameBackdrop* sky = getBackdrop())
        sky->setStarSpeed(made->starSpeed, false);
    // A music number of 0 leaves the music that is already playing.
    if (made->music != 0)
        setMusic(made->music);
    return true;
}

void GameController::local_onStateChange()
{
    GameControllerFace::state = OvxBase::state;
    NetRole* role = THEROLE;
    const int gameType = role ? role->gameType : NetRole::GAME_LOCAL;
    GameConfiguration* config = options();
    switch (OvxBase::state) {
    case STATE_START:
        // The short delay still sends the move through the timed state, so the next entry action
        // comes from the countdown like every other state's.
        setState(STATE_CHAPTER_START, 0.001);
        break;

    case STATE_CHAPTER_START:
        // A planet index from 0 to 11 gives story kind planet + 1; for example, planet 0 shows
        // kind 1. Any other index shows kind 0.
        showStoryScenes(planet >= 0 && planet < NUMPLANETS ? planet + 1 : 0);
        destroyWingman();
        if (OvxBase* shots = getLayer(LAYER_PLAYER_SHOT))
            shots->netDeleteChildren();
        // CHAPTER_RATE is 0.25 per second, so the zoom back to 1 and the turn to HALF_PI each take
        // 4 seconds.
        setPlayfieldScale(1.0f, CHAPTER_RATE);
        setScrollDirection(InterpolatedValue::HALF_PI, CHAPTER_RATE);
        if (GameBackdrop* sky = getBackdrop())
            sky->setStarfieldStyle(PlanetData::getStarfieldStyle(planet));
        setState(STATE_BRIEFING, 1.0);
        break;

    case STATE_BRIEFING:
        if (GameBackdrop* sky = getBackdrop())
            sky->setStarSpeed(STAR_SPEED_BRIEFING, false);
        // Help is given only at the first planet: the chat key in a network game, or in a local
        // game a control hint while in-game help is on or there is no configuration.
        if (planet == 0) {
            if (gameType == MyRootObject::GAME_NETWORK_SERVER || gameType == MyRootObject::GAME_NETWORK_CLIENT) {
                const std::wstring key = config ? controlName(config->keys[GameConfiguration::KEY_CHAT]) : L"";
                setMessage(9, 0, 4.0f, fillText(languageText(TEXT_PRESS_TO_CHAT), {key}));
            } else if (gameType == NetRole::GAME_LOCAL && (!config || config->bInGameHelp)) {
                const int mode = input() ? input()->inputMode : 0;
                if (mode == OvxInput::INPUT_TOUCH) {
                    // The hint text follows the firing mode; for example, mode 2 shows text
                    // TEXT_FIRING_METHOD0 + 2. Without a configuration, mode 0 is used.
                    showHint(TEXT_FIRING_METHOD0 + (config ? config->firingMode : 0), std::wstring(), 5.0f);
                } else if (mode == OvxInput::INPUT_MOUSE && config) {
                    showHint(0,
                             fillText(languageText(TEXT_FLY_AROUND),
                                  {playerOneKey(*config, GameConfiguration::KEY_UP),
                                   playerOneKey(*config, GameConfiguration::KEY_DOWN),
                                   playerOneKey(*config, GameConfiguration::KEY_LEFT),
                                   playerOneKey(*config, GameConfiguration::KEY_RIGHT)}),
                             3.0f);
                }
            }
        }
        // When the planet just left had entered hyperspace, the engine sound that started in state
        // 11 is matched here by its stopping sound.
        if (planet >= 1 && planet <= NUMPLANETS && PlanetData::enterHyperspace(planet - 1))
            soundNamed(L"hyperspaceEngineStop");
        setState(STATE_CHAPTER_TITLE, 3.0);
        break;

    case STATE_CHAPTER_TITLE:
        setMessage(1, 0, 3.0f, withNumber(languageText(TEXT_CHAPTER), planet + 1));
        setMessage(2, TEXT_PLANET_NAME0 + planet, 3.0f, std::wstring());
        if (planet >= 0 && planet < NUMPLANETS)
            setMusic(PlanetData::getPlanetMusic(planet));
        // The open-fire hint appears only at the start of a fresh game, not one resumed from a
        // save, and only in mouse input mode with help on.
        if (planet == 0 && gameType == NetRole::GAME_LOCAL && config && config->bInGameHelp && !bResumedFromSave &&
            input() && input()->inputMode == OvxInput::INPUT_MOUSE)
            showHint(0,
                     fillText(languageText(TEXT_OPEN_FIRE),
                          {mouseButtonName(config->mouseButtons[GameConfiguration::MOUSE_FIRE]),
                           playerOneKey(*config, GameConfiguration::KEY_FIRE)}),
                     3.0f);
        // The speech plays only when the wingman is enabled, but createWingman is called at planet
        // 1 either way.
        if (planet == 1) {
            if (bWingmanEnabled)
                showPlayerSpeech(TEXT_TURKEYS_AHEAD, std::wstring(), 3.0f);
            createWingman();
        }
        setState(STATE_WAVE_CREATION, 4.0);
        break;

    case STATE_WAVE_CREATION:
        // On failure no next state is set: the machine stays in state 5 while the quit reason ends
        // the mission.
        if (!makeCurrentWave())
            break;
        topUpPowerups();
        setState(STATE_WAVE_BUILDING, 3.0);
        break;

    case STATE_WAVE_BUILDING:
        // The counter is reset before the wave's enemies are made, so each wave starts counting
        // from zero.
        timeWithoutEssential = 0.0;
        if (auto* w = static_cast<Wave*>(currentWave.target))
            w->createWave();
        setState(STATE_WAVE_RUNNING, 0.1);
        break;

    case STATE_WAVE_OVER: {
        auto* w = static_cast<Wave*>(currentWave.target);
        if (w)
            w->clearPlayfield();
        // The clean-sweep bonus needs a sweep that was offered, not lost, and every spawned enemy
        // killed; for example, 30 spawned and 30 killed gives each live player bonus 9 with the
        // value 30.
        if (w && w->bCleanSweepOffered && !w->bCleanSweepLost &&
            waveStats.enemiesSpawned == waveStats.enemiesKilled) {
            const int killed = waveStats.enemiesKilled;
            forEachPlayer([&](PlayerInfo& p) { p.giveBonus(BONUS_CLEAN_SWEEP, killed); });
        }
        // From here on, wave, planet and waveInPlanet describe the next wave; for example, after
        // wave 9, setWave(10) gives planet 1 and waveInPlanet 0.
        setWave(wave + 1);
        consoleLine(L"GameController::local_onStateChange", format(L"Wave is now %d", wave));
        waveTally.wavesFlown += 1;
        // planet 12 means the wave after the last one was reached. Each life left is worth 25000
        // points and each missile 10000, so 3 lives and 2 missiles add 95000.
        if (planet == NUMPLANETS) {
            forEachPlayer([](PlayerInfo& p) {
                p.addPoints(p.lives * POINTS_PER_LIFE_LEFT);
                p.addPoints(p.missiles * POINTS_PER_MISSILE_LEFT);
            });
            stopMusic(MUSIC_FADE);
            setState(STATE_RESULTS, 3.0);
        } else if (waveInPlanet == 0) {
            stopMusic(MUSIC_FADE);
            setState(STATE_PLANET_CLEARED, 3.0);
        } else if (waveInPlanet == WAVES_PER_PLANET - 1) {
            stopMusic(MUSIC_FADE);
            setState(STATE_RESULTS, 3.0);
        } else {
            setState(STATE_RESULTS, 1.5);
        }
        break;
    }

    case STATE_PLANET_CLEARED: {
        streamNamed(L"soundMinorWin");
        // planet has already moved on, so planet - 1 is the planet just cleared. Clearing planet 0
        // brings the speech, and a negative index is raised to 0.
        int left = planet - 1;
        if (left <= 0) {
            showPlayerSpeech(TEXT_DOMINANT_SPECIES, std::wstring(), 4.0f);
            left = 0;
        }
        setMessage(2, TEXT_SYSTEM_CLEAR, 3.0f, std::wstring());
        if (left < NUMPLANETS && PlanetData::enterHyperspace(left))
            setMessage(3, TEXT_PREPARE_FOR_WARP, 3.0f, std::wstring());
        setState(STATE_RESULTS, 3.0);
        break;
    }

    case STATE_RESULTS: {
        // Both tests use the values setWave left in state 8, so they describe the wave that
        // follows the one just flown.
        const bool bPlanetDone = waveInPlanet == 0;
        const bool bGameWon = planet == NUMPLANETS;
        // wave was advanced in state 8, so wave - 1 is the wave just flown.
        mergeWaveResults(wave - 1);
        // Any cheat use in this game blocks every award.
        if (cheatCount == 0)
            giveAwards(bPlanetDone, bGameWon);
        // The planet's record is reset only after it has been merged and awarded, so the planet's
        // medals still see the finished planet.
        resetWaveStats();
        if (bPlanetDone)
            planetStats.reset();
        if (bGameWon) {
            finalizeGame(true);
        } else {
            // Only the server of a local game writes (writeSavedMission
            // checks); a failed write leaves the older file and play goes on.
            writeSavedMission(SAVE_WAVE);
            if (bPlanetDone)
                writeSavedMission(SAVE_PLANET);
        }
        // The user data is saved after every wave's results, whether or not a mission file was
        // written.
        if (ServerOnlyBlock block; !block.bSkip)
            if (GlobalGame* game = getGlobalGame())
                game->saveUserData();
        // The campaign-won test comes first: after the last wave, waveInPlanet is also 0, but the
        // game ends instead of jumping to hyperspace.
        setState(bGameWon ? STATE_CAMPAIGN_WON : bPlanetDone ? STATE_HYPERSPACE : STATE_WAVE_CREATION, 1.0);
        break;
    }

    case STATE_HYPERSPACE: {
        // The planet just left is clamped to 0..11 before the lookups, so an index out of range
        // still finds a tip and a hyperspace flag.
        const int left = std::clamp(planet - 1, 0, NUMPLANETS - 1);
        const std::wstring tip = PlanetData::getPlanetTip(left);
        if (!tip.empty())
            showHint(0, tip, 5.0f);
        // A jump to hyperspace also resets the zoom and speeds up the stars, and takes 7 seconds;
        // otherwise only the scroll turns, over 5 seconds.
        if (PlanetData::enterHyperspace(left)) {
            setPlayfieldScale(1.0f, CHAPTER_RATE);
            setScrollDirection(InterpolatedValue::HALF_PI, CHAPTER_RATE);
            if (GameBackdrop* sky = getBackdrop())
                sky->setStarSpeed(STAR_SPEED_HYPERSPACE, true);
            soundNamed(L"hyperspaceEngine");
            setState(STATE_NEXT_CHAPTER, 7.0);
        } else {
            setScrollDirection(InterpolatedValue::HALF_PI, CHAPTER_RATE);
            setState(STATE_NEXT_CHAPTER, 5.0);
        }
        break;
    }

    case STATE_NEXT_CHAPTER:
        fadeOut();
        setState(STATE_CHAPTER_START, 2.0);
        break;

    case STATE_ALL_OUT:
        // The lost game is booked before the music stops and before the 3-second wait for the
        // game-over message.
        finalizeGame(false);
        stopMusic(MUSIC_FADE);
        setState(STATE_GAME_OVER, 3.0);
        break;

    case STATE_GAME_OVER: {
        setMessage(2, TEXT_GAME_OVER, 7.0f, std::wstring());
        streamNamed(L"soundGameOver");
        // The tip depends on where the players fell: the planet and the wave within it.
        const std::wstring tip = PlanetData::getGameOverTip(planet, waveInPlanet);
        if (!tip.empty())
            showHint(0, tip, 5.0f);
        setState(STATE_GAME_OVER_FADE, 10.0);
        break;
    }

    case STATE_CAMPAIGN_WON:
        streamNamed(L"soundMinorWin");
        setMessage(2, TEXT_BRILLIANT, 6.0f, std::wstring());
        setState(STATE_ENDING, 10.0);
        break;

    case STATE_ENDING:
        showStoryScenes(OverlayStack::KIND_ENDING);
        // The overlay stops the controller's ticking while the ending plays, so the short delay to
        // state 18 counts from the end of the scenes.
        setState(STATE_END, 0.001);
        break;

    case STATE_GAME_OVER_FADE:
        fadeOut();
        setState(STATE_END, 2.0);
        break;

    case STATE_END:
        // No next state is set: the quit reason ends the mission, and the controller stays in
        // state 18.
        if (role)
            role->quitReason = NetRole::QUIT_GAMEOVER;
        break;

    default: // 0 and any other value: no entry action
        break;
    }
}
