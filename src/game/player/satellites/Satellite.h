#pragma once
// A weapon pod dropped on the play field: it floats for 15 s, drifting at 100
// to 200 units a second and turned back by the server at the play-field
// edges, until a ship's dock catches it. Docked, it glides to its mount in a
// second and rides it, pushed back along the ship's heading by its recoil;
// when the ship dies it drifts away again with a fresh 15 s. Every change
// reaches every machine as a remote call; the server decides on bounces,
// expiry and docking.
//
// A docked satellite belongs to its dock (which destroys it with itself); its
// own reference to the dock is weak.
#include "engine/core/ObjectRef.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/InterpolatedVector.h"
#include "game/objects/GameObject.h"

#include <memory>

class CoronaGlow;
class Dock;
class PlayerObject;

class Satellite : public GameObject {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_TYPES = 4; // Microgun, Barbequer, Bird-Flu Gun, ICBM
    static constexpr double LIFETIME = 15.0;   // seconds of floating
    static constexpr float MIN_SPEED = 100.0f; // units per second
    static constexpr float SPEED_RANGE = 100.0f;
    static constexpr uint32_t COLOUR = 0xFFFF4000u;

    Satellite();
    ~Satellite() override;

    static bool isType(int type) { return type >= 0 && type < NUM_TYPES; }
    // A new satellite weapon of `type`, not registered. Another type is the
    // fatal "Unknown Satellite type.".
    static Satellite* createByType(int type);
    // Server code (a dropper's): creates a satellite of `type`, registers
    // it, spawns it at `at`, post-replicates and post-spawns it, and floats
    // it in the controller's satellite layer. Null (nothing made) without a
    // satellite layer.
    static Satellite* drop(int type, const Vector3& at);

    void tick(double time, double dt) override;
    // The glow under a floating satellite, then the satellite.
    void render() override;
    void appendTextures(std::vector<Texture*>& out) override;
    // GameObject's part, the timed state, the dock, the approach, the drift.
    void netReplicate(Packet& packet) override;

    // Remote senders: every machine runs the body. The server's own run uses
    // the numbers as the clients read them back.
    void spawn(const Vector3& at);
    // Draws the drift from the replicated generator: direction, then speed.
    virtual void local_spawn(const Vector3& at);
    // Docks's only: docks on `dock`, or lets go with null.
    void install(Dock* dock);
    void local_install(Dock* dock);
    void setMotion(const Vector3& at, const Vector3& drift);
    void local_setMotion(const Vector3& at, const Vector3& drift);
    void setRecoil(float value, float rate);
    void local_setRecoil(float value, float rate);
    void vanish();
    void local_vanish();

    Dock* getDock() const;
    bool isFloating() const { return dock.target == nullptr; }
    // The ship of the owning player; null without one.
    PlayerObject* ownerShip() const;

    int32_t sizeClass = 0; // a dock takes only satellites of its own class
    int32_t type = 0;
    ObjectRef dock{this};
    // Quadratic ease-out over a second from where it was caught to its mount.
    InterpolatedVector dockApproach{2, 1.0f};
    // Units along the ship's heading, kicked by each shot, easing back to 0.
    InterpolatedValue recoil{1.0f, 2, true, false};
    Vector3 velocity; // units per second while floating
    double lifetime = LIFETIME;
    // The engine frame whose spawn or motion call placed it: no machine
    // moves it in that frame, so a call the server makes inside its frame and
    // the clients run at the start of theirs leave it in the same place.
    int32_t motionFrame = -1;
    // Clients, when the data set has its sprite.
    std::unique_ptr<CoronaGlow> glow;

private:
    void floatOn(double time, double dt);
    void rideDock(double time, double dt);
};
