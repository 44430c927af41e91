#pragma once
// The one object that runs a mission: the play field (a play-field context
// whose camera shows the eleven object layers), where the campaign stands,
// and the services that waves, enemies, bosses, pick-ups and players call
// through GameControllerFace. The root object creates it on the server,
// registers it and builds it on every machine with its construct call; a
// client that joins later builds it from its copy.
//
// Face fields under their face names: viewFactor is the play-field scale
// (world units per logical unit the camera moves to), playfield the view
// rectangle, numEssential / numNonEssential / timeWithoutEssential the enemy
// counters.
#include "engine/core/ObjectRef.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Context.h"
#include "engine/present/InterpolatedValue.h"
#include "game/app/GameStatistics.h"
#include "game/objects/GameControllerFace.h"

#include <cstdint>
#include <string>
#include <vector>

class ContextBlender;
class GameBackdrop;
class GameHud;
class Packet;
class PlayerInfo;
class Wave;

class GameController : public Context, public GameControllerFace {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUMPLANETS = 12;
    static constexpr int NUMWAVES = 120; // the wave after the last one
    static constexpr int WAVES_PER_PLANET = 10;
    static constexpr int MAX_MUSIC = 8;
    static constexpr int STATE_START = 1;
    static constexpr float START_SCALE = 3.0f;

    GameController();
    // The wingman, the current wave and the pending container go first.
    ~GameController() override;

    // A joining client's copy; see the .cpp for the layout. Values that
    // would index a table (wave, difficulty, music) or scale the camera are
    // checked on arrival: a copy out of range fails the packet.
    void netReplicate(Packet& packet) override;
    // Places both cameras for the play-field scale.
    void netPostReplicate() override;
    // Every machine takes the new state, then runs local_onStateChange:
    // the server sends both when its countdown runs out; a change made at
    // once runs here on each machine that makes it.
    void onStateChange() override;
    // The play-field rectangles and enemy counters, the running wave, then
    // (server) the pending objects, the cheat keys and the end of the game,
    // then the timed state and the children, and (server) the end of the
    // wave.
    void tickContents(double time, double dt) override;
    // The children; with debug flag 0x100 also the collision shapes and (on
    // the server) the statistics. A second view draws only the display.
    void renderContents() override;

    // Remote senders (every machine runs the body).
    void construct();
    void setWave(int newWave);
    void createWingman();
    void destroyWingman();
    void addPendingObject(OvxBase* object) override;

    void local_construct();
    // Clamped to 0..120; the planet and the wave within it follow.
    void local_setWave(int newWave);
    void local_createWingman();
    void local_destroyWingman();
    void local_addPendingObject(OvxBase* object);

    // Server only: every tangible, active, on-screen crash target's owner
    // takes the damage, each owner once per run of consecutive shapes.
    // Elsewhere nothing.
    void damageAllEnemies(OvxBase* source, int amount, int damageFlags, float x, float y, float z) override;
    // Asked by an enemy on the server; see the .cpp.
    bool rollKeyCarrier() override;
    bool isProgressShown() const;

    // The view, ship, outer ship and cull rectangles from the play-field
    // camera's distance (logical units).
    void updatePlayfieldRects();
    // Both cameras' distances for the current play-field scale.
    void placeCameras();

    OvxBase* getLayer(int layer) override;
    OvxBase* getPickupLayer() override { return getLayer(LAYER_WORLD); }
    OvxBase* getGlowLayer() override { return getLayer(LAYER_WAVE); }
    OvxBase* getPopupLayer() override { return getLayer(LAYER_EFFECT); }
    OvxBase* getEffectsLayer() override { return getLayer(LAYER_EFFECT); }
    OvxBase* getShipLayer() override { return getLayer(LAYER_SHIP); }
    Camera* getBlendingCamera() override;
    Camera* getBackgroundCamera() override;
    bool isNetworkGame() override;
    // The play-field camera's distance / half the screen width / viewZoom.
    float getViewScale() override;

    // What a higher class fills: the wingman's construct entry is found by
    // this id (the wingman class registers under it).
    static constexpr uint32_t WINGMAN_CLASS_ID = classIdOf(L"ShipEnemy");

    // --- Waves, messages, music and scrolling ---------------------------
    // Every machine, in the campaign's wave-making state: the current wave's
    // class made through its class record (kind-checked against Wave),
    // registered, its variant set. Null (logged) while its class is not
    // registered. A wave outside 0..119 is fatal: "Unknown wave.".
    Wave* createWaveObject();
    // Kinds 1, 2, 3 and 9 fill message lines 1 to 4; a text id above 0 is
    // looked up on each machine, else `text` is shown.
    void setMessage(int kind, int textId, float duration, const std::wstring& text);
    void setMessageForHost(uint32_t hostUID, int kind, int textId, const std::wstring& text, float duration);
    void setMessageForHost(uint32_t hostUID, int messengerKind, int textId, float duration) override;
    // A local game with "In-game help" on: line 4; elsewhere nothing.
    void showHint(int textId, const std::wstring& text, float duration);
    // A local game of one player with a ship: its speech bubble.
    void showPlayerSpeech(int textId, const std::wstring& text, float duration);
    void setMusic(int music);
    void stopMusic(float fadeTime);
    // Rates are per second: the change takes 1 / rate seconds.
    void setPlayfieldScale(float scale, float rate);
    void setScrollDirection(float angle, float rate);
    // Rolls both background cameras by cos(32 t) (duration - t) amplitude.
    void rampScrollSpeed(float amplitude, float duration);
    // The same jolt on this machine only (client-only code).
    void shakeBackground(float amplitude, float duration) override;

    void local_setMessage(int kind, int textId, float duration, const std::wstring& text);
    void local_setMessageForHost(uint32_t hostUID, int kind, int textId, const std::wstring& text, float duration);
    void local_setMusic(int music);
    void local_stopMusic(float fadeTime);
    void local_setPlayfieldScale(float scale, float rate);
    void local_setScrollDirection(float angle, float rate);
    void local_rampScrollSpeed(float amplitude, float duration);
    GameBackdrop* getBackdrop() const;
    GameHud* getHud() const;
    // The stream of a music number (none for 0); a suite installs its own.
    static OvxBase* (*musicStreamOf)(int music);
    // ---------------------------------------------------------------------

    Context* backdrop = nullptr;             // owned through the child list
    ContextBlender* playfieldContext = nullptr; // parent of the layers
    Context* hud = nullptr;
    ObjectRef currentWave{this};
    OvxBase* layers[NUM_LAYERS] = {};
    ObjectRef pending{this}; // registered, linked nowhere
    ObjectRef wingman{this};
    bool bWingmanEnabled = false;
    bool bResumedFromSave = false;
    float waveProgress = 0.0f;
    float planetProgress = 0.0f;
    int32_t currentMusic = 0;
    InterpolatedValue scrollAngle{1.0f, 5, true, true};
    // The rates (per second) of the zoom and the scroll turn the state
    // machine starts: at a chapter's start and in hyperspace (4 seconds),
    // at a wave's start (3 seconds).
    static constexpr float CHAPTER_RATE = 0.25f;
    static constexpr float WAVE_RATE = 1.0f / 3.0f;
    double nextKeyTime = 0.0; // controller seconds

    // --- Career: statistics, awards, the end of a game, saved missions ---
    static constexpr int SAVE_WAVE = 0;
    static constexpr int SAVE_PLANET = 1;
    static constexpr int WAVES_PER_DIFFICULTY = 121; // profile wave records 0..120
    // The wave's record: the objects' counters and the controller's tallies.
    GameStatistics currentWaveRecord() const;
    void resetWaveStats();
    // After a wave: the planet and game records take the wave's; on the
    // server of a local game without cheats so does the profile's record of
    // (difficulty, flownWave).
    void mergeWaveResults(int flownWave);
    // Server of a local game: the medals the records earn go to the profile
    // and, counted, to the single player as a bonus.
    void giveAwards(bool bPlanetDone, bool bGameWon);
    // Every machine logs; the server of a local game books the mission, the
    // high score and clears the saved missions that no longer apply.
    void finalizeGame(bool bWon);
    // The controller's part of a saved mission, either direction. Reading
    // checks every field (a mission the campaign can reach) and fails the
    // packet on anything else; the values are then in `loaded`, not applied.
    struct SavedBlock {
        int32_t wave = 0, planet = 0, waveInPlanet = 0, difficulty = 0, cheatCount = 0;
        float waveProgress = 0.0f, planetProgress = 0.0f;
        GameStatistics planetStats, gameStats;
    };
    void saveGameBlock(int kind, Packet& packet);
    static bool readSavedBlock(int kind, Packet& packet, SavedBlock& loaded);
    void applySavedBlock(int kind, const SavedBlock& loaded);
    // Server of a local game: the controller's and the single player's
    // blocks into the profile's saved mission of that kind. False (logged)
    // when nothing was written; the older file then stays.
    bool writeSavedMission(int kind);
    GameStatistics planetStats;
    GameStatistics gameStats;
    GameStatistics waveTally; // wavesFlown and the missions of this wave

    // --- Frame: cheat keys and the end of a game (server) ---
    static constexpr int KEY_F5 = 63; // a life for everyone
    static constexpr int KEY_F6 = 64; // a missile for everyone
    static constexpr int KEY_F7 = 65; // an atom (debug: power and a gift)
    static constexpr int KEY_F8 = 66; // the wave ends
    static constexpr int STATE_WAVE_OVER = 8;
    static constexpr int STATE_PLANET_CLEARED = 10;
    static constexpr int STATE_ALL_OUT = 13;
    static constexpr int NUM_GIFT_KINDS = 10;
    // Server, each frame the controller ticks: the cheat keys, the end of
    // the game when every player is out of lives, the wave's time.
    void serverFrame(double dt);
    // Only with "Allow cheats", in game types 0 to 2; each use but the warp
    // counts in cheatCount.
    void tickCheatKeys();
    // The debug lock open: a digit 1-9 typed warps to the wave ten times it.
    void tickWarp();
    // At least one player, and every player out of lives.
    bool areAllPlayersOut();
    // Server: a pick-up made through its class record (nothing when the
    // class is not registered) at (x, top + 50), for no particular player.
    void spawnCheatPickup(uint32_t classId, float x, int type);
    // Cheat switches and the typed character the server machine reads;
    // by default the application's configuration and input service.
    static bool (*cheatsAllowed)();
    static bool (*debugUnlocked)();
    static int (*typedCharacter)();
    // The debug lock open: F1 held shows twice the play field (the
    // rectangles stay the game's).
    static constexpr int KEY_F1 = 59;
    void tickDebugZoom();
    // Entries of the crash-target and player-shape lists whose object is
    // gone are marked dead (their owners remove them).
    void markLostHolders();
    // Server, while a wave runs: it ends when it is finished and nothing is
    // pending. A running state without a wave is a fault of this program,
    // logged once; the state then waits.
    void endWaveWhenFinished();

    // --- Campaign state machine (every machine, in the same order) ---
    static constexpr int STATE_CHAPTER_START = 2;
    static constexpr int STATE_BRIEFING = 3;
    static constexpr int STATE_CHAPTER_TITLE = 4;
    static constexpr int STATE_WAVE_CREATION = 5;
    static constexpr int STATE_WAVE_BUILDING = 6;
    static constexpr int STATE_RESULTS = 9;
    static constexpr int STATE_HYPERSPACE = 11;
    static constexpr int STATE_NEXT_CHAPTER = 12;
    static constexpr int STATE_GAME_OVER = 14;
    static constexpr int STATE_CAMPAIGN_WON = 15;
    static constexpr int STATE_ENDING = 16;
    static constexpr int STATE_GAME_OVER_FADE = 17;
    static constexpr int STATE_END = 18;
    static constexpr int BONUS_CLEAN_SWEEP = 9;
    static constexpr int POINTS_PER_LIFE_LEFT = 25000;
    static constexpr int POINTS_PER_MISSILE_LEFT = 10000;
    // The entry action of the state just entered; see
    // GameControllerCampaign.cpp for each state.
    void local_onStateChange();
    // Every machine, state 5: the wave of the current number made, started
    // and set up; a number without a wave class ends the mission (quit
    // reason 1, nothing booked). False when the mission ends.
    bool makeCurrentWave();
    // An overlay stack of the kind shown as the root's overlay.
    void showStoryScenes(int kind);
    // "%s %s |   %s" with the role tag, the function and the message.
    static void consoleLine(const wchar_t* function, const std::wstring& message);
    bool bMissingWaveLogged = false;

    // --- Debug display (flag 0x100) ---
    static constexpr int DEBUG_SHAPES_AND_STATISTICS = 0x100;
    // The statistics rows: a label with the wave's value, then the planet's
    // and the game's values, top to bottom.
    struct DebugRow {
        std::wstring wave, planet, game;
    };
    std::vector<DebugRow> debugStatisticsRows() const;
    // Draws one debug text in white at (x, y) of the logical screen; by
    // default with the application's small font.
    static void (*drawDebugText)(float x, float y, const std::wstring& text);
    void renderDebugDisplay();

    // --- Power-up top-up (every machine, when a wave is made) ---
    static constexpr int BONUS_CHARITY = 7;
    // Every player whose ship's power is below (planet + 1) / 2 (+3 before
    // a boss) gets the difference in atoms from the top of the play field,
    // placed by the replicated generator, and the "Charity" bonus. A player
    // without a ship gets nothing; without a registered atom class no atom
    // is made.
    void topUpPowerups();
};
