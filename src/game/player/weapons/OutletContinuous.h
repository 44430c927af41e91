#pragma once
// The emitter of a continuous beam weapon: an invisible damage source fixed
// to the ship at an offset (its own position, in the ship's frame: forward,
// side) and pointing along the ship's heading plus angleOffset. While fire is
// held it is active: on the server each of its weapon's shots picks the
// nearest enemy inside a wedge `spread` wide ahead of it and damages it;
// every machine learns the target through a message and draws the beam to
// it (or to the play field's edge), with two flares and a looping hit or
// miss sound. The visuals and the sound exist on clients only.
#include "engine/core/ObjectRef.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/SoundEmitter.h"
#include "game/player/Outlet.h"

class BeamVisual;
class Renderable;
class Sound;

class OutletContinuous : public Outlet {
    OVX_DECLARE_CLASS();

public:
    OutletContinuous();
    // The loop sound fades out over 0.25 s.
    ~OutletContinuous() override;

    // Every machine: the heading follows the ship; clients then place the
    // beam, the flares and the sound.
    void tick(double time, double dt) override;
    // The ordinary drawing; with the engine's debug bit 0x100 a client also
    // draws the targeting wedge, 400 units long.
    void render() override;
    static constexpr int DEBUG_WEDGE = 0x100;
    // GameObject's part, angleOffset, spread (16-bit floats), bActive (one
    // bit), damage (signed varint), intensity (16-bit float).
    void netReplicate(Packet& packet) override;

    // Server: one targeting pass; with bDamage the target is hit and one shot
    // is counted.
    virtual void server_onFire(bool bDamage);
    // Every machine: the set-up. `position` is the offset in the ship's frame.
    virtual void local_launch(PlayerInfo* owner, const Vector3& position, float angleOffset, float spread,
                              int damage, float intensity);
    virtual void local_setTarget(CollisionShape* shape);
    virtual void local_setActive(bool active);
    // Clients: the shot the server counted.
    void local_countShot();

    // Remote senders: every machine runs the body with the values the
    // message carries.
    void launch(PlayerInfo* owner, const Vector3& position, float angleOffset, float spread, int damage,
                float intensity);
    void setTarget(CollisionShape* shape);
    void setActive(bool active);

    CollisionShape* getTarget() const;
    // The candidate of `targets` inside the wedge (apex `origin`, direction
    // `aim`, full opening `spread`, radians) whose circle edge is nearest the
    // origin; the first of equals. Null for none.
    static CollisionShape* nearestInWedge(OvxBase& targets, const Vector3& origin, float aim, float spread);
    // |centre - origin| - radius, never below 0: a shape over the origin is
    // met at the origin.
    static float surfaceDistance(const CollisionShape& shape, const Vector3& origin);

    // Client visuals, children of the outlet (null on the server, and where
    // the data set lacks their pictures).
    BeamVisual* beamVisual = nullptr;
    Renderable* muzzleFlare = nullptr;
    Renderable* endFlare = nullptr;
    Sound* missSound = nullptr;
    Sound* hitSound = nullptr;
    float widthFactor = 1.0f;
    float thicknessFromIntensity = 1.0f;
    float intensity = 0.0f;
    InterpolatedValue wobble{20.0f, 1, true, false};
    ObjectRef target{this};
    SoundEmitter loopSound;
    Sound* loopPlaying = nullptr; // what loopSound plays; null when it is quiet
    float angleOffset = 0.0f; // radians
    float spread = 0.0f;      // radians, the wedge's full opening
    bool bActive = false;

protected:
    // The kinds' look, from their constructors: the sounds and, on clients,
    // the beam visual and the two flares.
    void setLook(const wchar_t* missKey, const wchar_t* hitKey, BeamVisual* (*makeBeam)(), const wchar_t* flareKey);
    // The kinds' hit: the base's, then on clients at High detail a glint
    // burst of `colour` at the point in the effects layer.
    void hitWithGlints(CollisionShape* shape, const Vector3& point, uint32_t colour);

private:
    void playLoop(Sound* sound);
};
