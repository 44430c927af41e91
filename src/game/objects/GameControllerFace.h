#pragma once
// The game controller as the objects see it: the fields they read and write
// and the services they call. Game flow's `GameController` derives from it
// (as well as from its engine base); the objects reach it through the root
// face (GameFaces.h). Later libraries extend this face - a field or a virtual
// function with a harmless default - instead of declaring a parallel one.
#include "engine/core/OvxBase.h"
#include "game/objects/PlayfieldRect.h"
#include "game/objects/WaveStatistics.h"

#include <cstdint>

class Camera;

class GameControllerFace {
public:
    // The game's unlockable switches, as the server set them for this game.
    static constexpr int NUM_UNLOCKABLES = 20;
    static constexpr int UNLOCKABLE_DAMAGE_INDICATOR = 1;
    static constexpr int UNLOCKABLE_POINTS_INDICATOR = 2;
    static constexpr int UNLOCKABLE_FORK_WEAPON = 4;
    static constexpr int UNLOCKABLE_ALTERNATIVE_SUPER = 5; // mines instead of missiles
    static constexpr int UNLOCKABLE_PLASMA_WEAPON = 6;
    static constexpr int UNLOCKABLE_GATLING_WEAPON = 7;
    static constexpr int UNLOCKABLE_HENSOLO_SPACESHIP = 12;
    static constexpr int UNLOCKABLE_WEAPONS_RUSH = 13;

    GameControllerFace() = default;
    virtual ~GameControllerFace() = default;
    GameControllerFace(const GameControllerFace&) = delete;
    GameControllerFace& operator=(const GameControllerFace&) = delete;

    // The play-field rectangle of the view factor:
    // (-(w/2) f, (h/2) f, (w/2) f, -(h/2) f) with w and h the logical screen
    // halved by integer division.
    PlayfieldRect getPlayfieldBounds() const;

    // Asked only by an enemy's tick on the server: whether this enemy
    // becomes a key carrier.
    virtual bool rollKeyCarrier() { return false; }
    // The layers: dropped pick-ups, key-carrier glows, popups (drawn last).
    // Null where the controller has none.
    virtual OvxBase* getPickupLayer() { return nullptr; }
    virtual OvxBase* getGlowLayer() { return nullptr; }
    virtual OvxBase* getPopupLayer() { return nullptr; }
    // This machine's own show of the play (rings, flashes, particle bursts),
    // drawn over the play; null where the controller has none, and then
    // nothing is shown.
    virtual OvxBase* getEffectsLayer() { return nullptr; }
    // The camera of the blending layer; sounds pan by its depth. Null for
    // the usual camera (z = -400).
    virtual Camera* getBlendingCamera() { return nullptr; }
    // The camera of the second background layer; popups scale by its depth.
    // Null for the usual camera (z = -400).
    virtual Camera* getBackgroundCamera() { return nullptr; }
    // The layer of the players' ships; null where the controller has none
    // (the ship is then linked nowhere and only its player reaches it).
    virtual OvxBase* getShipLayer() { return nullptr; }
    // Shows a message only on the machine whose host UID is `hostUID`.
    virtual void setMessageForHost(uint32_t hostUID, int messengerKind, int textId, float duration)
    {
        (void)hostUID;
        (void)messengerKind;
        (void)textId;
        (void)duration;
    }
    // This client's death shake of the background cameras (amplitude in
    // radians, duration in seconds); local to the machine.
    virtual void shakeBackground(float amplitude, float duration)
    {
        (void)amplitude;
        (void)duration;
    }
    // Whether the game runs over a network (a game type other than local).
    virtual bool isNetworkGame() { return false; }
    // World units per logical pixel of the game layer as shown this frame:
    // the game camera's distance / half the screen width / viewZoom. Here
    // the camera stands at the play-field scale.
    virtual float getViewScale() { return viewZoom != 0.0f ? viewFactor / viewZoom : viewFactor; }

    int32_t difficulty = 0; // 0, 1 or 2
    int32_t planet = 0;     // 0 to 11; 12 once the campaign is done
    int32_t wave = 0;
    bool bBossWave = false;
    int32_t state = 0; // 7 while a wave runs
    static constexpr int STATE_WAVE_RUNNING = 7;
    float scrollDirection = 1.5707964f; // radians; ships take it as their heading
    WaveStatistics waveStats;
    // Raised by enemies' ticks in the current frame, cleared by the
    // controller once a frame.
    int32_t numEssential = 0;
    int32_t numNonEssential = 0;
    double timeWithoutEssential = 0.0; // seconds
    // Entries (ObjectRefHolder) referring to the shapes of enemies and
    // hazards, read in list order by the crash test.
    OvxBase crashTargets;
    // Entries referring to the shapes of the ships and their items.
    OvxBase playerShapes;
    // The current play field, recomputed by the controller every frame from
    // its camera; shapes and movers read it.
    PlayfieldRect playfield;
    // Where a ship may fly, and that grown by 5 on every side; a warping-in
    // ship enters across both. Recomputed by the controller every frame.
    PlayfieldRect shipRect;
    PlayfieldRect shipRectOuter;
    float viewFactor = 1.0f; // the scroll-speed setting
    float viewZoom = 1.0f;   // 1.0 or 2.0
    float popupScaleDivisor = 1.0f;
    bool unlockables[NUM_UNLOCKABLES] = {};

    // The play-field layers, in drawing order (getLayer's argument).
    enum Layer {
        LAYER_BACK,        // boss parts, zone labels: behind the enemies
        LAYER_WORLD,       // pick-ups and dropped objects
        LAYER_BULLET,      // enemy projectiles
        LAYER_WAVE,        // further objects of the current wave
        LAYER_PLAY,        // enemies and hazards
        LAYER_PLAYER_SHOT, // the players' weapon shots
        LAYER_PARTICLE,    // bursts each machine adds by itself
        LAYER_WINGMAN,
        LAYER_SATELLITE,
        LAYER_SHIP,
        LAYER_EFFECT, // drawn last
        NUM_LAYERS
    };
    // Null where the controller has none.
    virtual OvxBase* getLayer(int layer)
    {
        (void)layer;
        return nullptr;
    }
    // Server code during collision handling: the object (registered, set up)
    // joins the play layer at the next server frame, intangible until then.
    // Without a controller that queues, nothing.
    virtual void addPendingObject(OvxBase* object) { (void)object; }
    // Server only: a screen-wide blast that hits every tangible enemy on
    // screen once.
    virtual void damageAllEnemies(OvxBase* source, int amount, int damageFlags, float x, float y, float z)
    {
        (void)source;
        (void)amount;
        (void)damageFlags;
        (void)x;
        (void)y;
        (void)z;
    }
    // The view grown by a tenth (culling); recomputed with `playfield`.
    PlayfieldRect cullRect;
    int32_t waveInPlanet = 0; // 0 to 9
    int32_t cheatCount = 0;   // cheat keys used in this mission
};
