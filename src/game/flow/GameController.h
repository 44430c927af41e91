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
#include "game/objects/GameControllerFace.h"

#include <cstdint>
#include <string>

class ContextBlender;
class GameBackdrop;
class GameHud;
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
    void onStateChange() override;
    // The play-field rectangles and enemy counters, then (server) the
    // pending objects, then the timed state and the children.
    void tickContents(double time, double dt) override;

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
    double nextKeyTime = 0.0; // controller seconds
};
