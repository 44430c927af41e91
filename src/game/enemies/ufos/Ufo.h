#pragma once
// A flying saucer with a pilot under a glass dome: two damage stages (the
// dome shatters at half health), a sway that grows fourfold once it has,
// an engine loop on the clients and, shot down, an empty saucer thrown off
// (through the pending container) by every kind. The kinds give the pilot,
// the health, the points and the attack.
#include "engine/present/Renderable.h"
#include "game/objects/EnemyDamageStage.h"

#include <memory>

class Skin;
class SoundEmitter;
class Texture;

class Ufo : public EnemyDamageStage {
    OVX_DECLARE_CLASS();

public:
    static constexpr float SHAPE_RADIUS = 25.0f;
    static constexpr float SAUCER_PUSH = 100.0f; // units per second

    Ufo();
    ~Ufo() override;

    // The path, the sway, the clients' saucer frame and engine loop, then
    // Enemy's tick.
    void tick(double time, double dt) override;
    // The pilot, then the saucer over it.
    void render() override;
    // The sheet its frames come from beside the skin, the saucer's and both pilot pictures'.
    void appendTextures(std::vector<Texture*>& out) override;
    // One circle; the kinds then set their health.
    void local_init() override;
    void local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled) override;
    // Points and drops; the server throws the empty saucer off.
    void local_onKilled(GameObject* killer) override;
    void updateDamageStageSkin() override;
    void onDamageStageChanged() override;

    // Radians either side: 0.02 intact, 0.08 once the dome has shattered.
    static float swayAmplitude(int stage);
    // The saucer's push for a UFO turned by `rotationZ`.
    static Vector3 saucerVelocity(float rotationZ);
    // The planet the controller is on (0 outside a game).
    static int currentPlanet();

    Skin* pilotSkins[2] = {nullptr, nullptr};
    Texture* saucerSheet = nullptr;
    std::unique_ptr<SoundEmitter> engineSound;
    Renderable saucerBody;
    float animPhase = 0.0f;

protected:
    // The kinds' constructors: frames of the sheet "ufoPilot".
    void setPilots(int intact, int damaged);
    // The drop table of the kinds with a crew (gunners and the bomber).
    void setCrewDrops();
    // The kinds' local_init: health for this planet.
    void setUfoHealth(int health);
    // Server: the pilot (registered, initialised) bails out from the UFO's
    // local point (0, 10) on a wandering leg, through the pending container.
    void bailOut(Enemy* pilot, bool bChicken);

private:
    void startEngine(const wchar_t* sound);
};
