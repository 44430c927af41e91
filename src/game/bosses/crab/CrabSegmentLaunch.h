#pragma once
// The launcher at the tip of a launch tentacle. It carries a cargo (a chick
// or a chicken, drawn at the tip) and hurls it as a projectile: on the
// server, as soon as the aimed player's ship enters the aim cone, or at the
// latest when its tentacle releases (bFireNow). After every launch the tip
// is empty.
//
// Cargo types: 0 empty, 1 and 2 a chick (256, 192 units per second), 3 and
// 4 a chicken (512, 320). A type outside 0..4 from a call or a copy is
// refused: logged, the tip stays empty.
#include "engine/present/Renderable.h"
#include "game/bosses/crab/CrabSegment.h"

#include <cstdint>

class CollisionShape;

class CrabSegmentLaunch : public CrabSegment {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_CARGO_TYPES = 5;
    static constexpr float CONE_WIDTH = 0.19634955f; // pi/16, the cone's full width
    static constexpr float SHAPE_X = -38.0f, SHAPE_Y = -2.0f, SHAPE_RADIUS = 24.0f;
    static constexpr float CARGO_X = 55.0f;

    CrabSegmentLaunch();

    // The segment's tick; the cargo hangs at the tip; the server's launch
    // test; the release flag cleared on every machine.
    void tick(double time, double dt) override;
    // The segment, then the cargo; with the debug display 0x100 the aim
    // cone.
    void render() override;
    void appendTextures(std::vector<Texture*>& out) override;
    // The segment's part, launchTarget, cargoType, bFireNow.
    void netReplicate(Packet& packet) override;
    // The crash targets; the cargo keeps its natural size at the end of the
    // scaled chain; the cargo's picture.
    void netPostReplicate() override;
    // The segment's part, then the shape (radius scaled by chainScale).
    void local_construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored) override;
    void construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored) override;
    // The cargo's picture by cargoType (none for 0).
    virtual void updateCargoSkin();

    static bool isCargoType(int type) { return type >= 0 && type < NUM_CARGO_TYPES; }
    // Units per second; 0 for an empty or unknown type.
    static float launchSpeedOf(int type);
    // The throw leaves a quarter turn from the tip's axis θ: θ - pi/2 on
    // the crab's right, θ + pi/2 on its left (mirrored).
    static float throwAngleFor(float theta, bool bMirrored);
    // The axis of the aim cone: the throw angle turned half a cone width
    // towards the tip's axis side of the throw.
    static float coneAxisFor(float throwAngle, bool bMirrored, float width);
    // The hit shape of `player`'s ship, or null (no player, no ship, a dead
    // ship or no shape): such a target is not aimed at.
    static CollisionShape* targetShapeOf(OvxBase* player);

    // Senders (every machine runs the local_ body).
    void setCargoType(int type);
    void setTarget(OvxBase* player);
    void setFireNow(bool b);
    // x, y and angle as 16-bit floats, z 0.
    void launch(const Vector3& at, float angle);

    void local_setCargoType(int type);
    void local_setTarget(OvxBase* player);
    void local_setFireNow(bool b);
    // The projectile of the current cargo, into the bullet layer (none for
    // an empty tip); then the tip is empty.
    void local_launch(const Vector3& at, float angle);

    // Where and how the tip throws now: the cargo's world position and the
    // throw angle.
    Vector3 apexPoint();
    float currentThrowAngle();

    float coneWidth = CONE_WIDTH;
    Renderable cargo;
    int32_t cargoType = 0;
    ObjectRef launchTarget{this}; // a PlayerInfo
    bool bFireNow = false;
};
