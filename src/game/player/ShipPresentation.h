#pragma once
// How a client shows a ship: where it is drawn (the owner's machine where
// the server will have it one round trip later, the other machines gliding
// between the server's position updates), its hull set, bank and flame, and
// the predictor mark at the owner's input target in a network game. Made by
// the ship on clients only; the server decides and shows nothing.
#include "engine/present/Math3D.h"

#include <memory>

class PlayerObject;
class Renderable;
class SpaceshipSkin;

class ShipPresentation {
public:
    static constexpr float BANK_RATE = 4.0f; // per second
    static constexpr int UNLOCKED_SHIP_TYPE = 2;

    explicit ShipPresentation(PlayerObject& ship);
    ~ShipPresentation();
    ShipPresentation(const ShipPresentation&) = delete;
    ShipPresentation& operator=(const ShipPresentation&) = delete;

    // The copy has arrived: hull set and flame colour of the owner, and the
    // glide starts at the ship's target.
    void onReplicated();
    // The server's position update of the ship (p) and whether its owner
    // holds still.
    void onSync(const Vector3& p, bool bStill);
    // The glide stands at `p`.
    void resetGlide(const Vector3& p);
    // Client part of the ship's tick after its heading is set: places the
    // target, then banks, stretches the flame and moves the skin.
    void placeTarget(double dt);
    void tickSkin(double time, double dt);
    void renderPredictor();
    void renderSkin();

    // The share of the ship's sideways motion: the component of `delta`
    // across the heading for orientation 0 to 3.
    static float lateralOf(int orientation, const Vector3& delta);
    // The bank moves toward the side of the motion at BANK_RATE, back to 0
    // without one, within [-1, 1].
    static float nextBank(float bank, float lateral, double dt);
    // The hull frame of `frames` for a bank.
    static int hullFrame(float bank, int frames);
    // The flame factor: `base` stretched by the normalised velocity along
    // the heading and by the sideways speed.
    static float thrustOf(int orientation, float base, float nx, float ny);

    PlayerObject& ship;
    int shipType = 1;
    float bank = 0.0f;
    float thrust = 1.0f;
    // The glide of another player's ship between the server's updates.
    Vector3 glideFrom, glideTo, glideAt;
    float glideProgress = 1.0f;
    float glideRate = 20.0f; // per second: one network tick
    // Where the server last put the ship's target (its copy, a placement,
    // a position update): the ship's own `target` holds where it is drawn.
    Vector3 serverTarget;
    bool bShowsPredictor = false;
    Vector3 predictorAt;
    std::unique_ptr<SpaceshipSkin> skin;     // null without the hull sprites
    std::unique_ptr<Renderable> predictor;  // null without its sprite

private:
    bool isOwnShip() const;
};
