#pragma once
// What the enemies' timed beams (the electricity arcs and the tapering beams)
// share: the kind's sprite and looping sound, the anchor whose death ends the
// beam, the rate of its life, the launch steps, the skin it builds, the hit
// of the first ship it meets and the end of its sound when the hold ends. A
// base in code only: each beam class is registered as a damage source.
#include "game/objects/SoundEmitter.h"
#include "game/player/DamageSource.h"

#include <functional>
#include <memory>

class Quad;
class Sound;

class HostileBeam : public DamageSource {
public:
    HostileBeam();
    ~HostileBeam() override;

    Sound* sound = nullptr;             // the kind's loop
    Quad* classprop_pRefQuad = nullptr; // the kind's sprite; none in the bases
    SoundEmitter soundEmitter;
    ObjectRef anchor{this};
    double rate = 0.0;    // progress per second
    int launchFrame = -1; // the engine frame of the launch or copy (not ticked then)

protected:
    void useKind(const wchar_t* soundKey, const wchar_t* quadKey);
    // The launch body's common steps on every machine: no owner, the
    // anchor, the position, heading and z rotation, the uniform scale.
    void startBeam(OvxBase* anchor, const Vector3& at, float heading, float uniformScale);
    // A beam made inside a server frame after its layer was walked, and a
    // copy at the start of a client's frame, runs its life from the next
    // frame on, on every machine alike. True in that first frame.
    bool inLaunchFrame() const;
    // After a copy arrives (or the firer posts the beam).
    void notePosted();
    // Whether the kind has its sprite. The game's own code never fires one
    // without (fatal on the server); a copy of one from the network stays
    // inert, with a log line naming `what`.
    bool hasPicture(const wchar_t* what);
    // The built skin becomes the drawn skin, owned by the beam.
    void adoptSkin(std::unique_ptr<Quad> skin);
    Quad* getSkin() const { return ownSkin.get(); }
    // Server: hits the first candidate player shape that `meets` and stops.
    void hitFirstShip(const std::function<bool(CollisionShape&)>& meets);
    // Server: marks the beam dead when its life is over (progress 1) or its
    // anchor is gone. True when it was.
    bool endIfOver(float progress);
    // Client: when the progress passes `holdEnd` between `before` and `now`
    // the loop ends over `fade` seconds (0: at once).
    void endSoundAfterHold(float before, float now, float holdEnd, float fade);

private:
    std::unique_ptr<Quad> ownSkin;
};
