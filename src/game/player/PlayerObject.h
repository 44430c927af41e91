#pragma once
// A player's ship: five states (start, warp-in, alive, killed, out of lives),
// moved by the server to its player's target, protected while an attachment
// that protects it is held, killed by any hit while alive. Carries the heat
// gauge that limits firing, the weapon slot and the recoil along its heading.
#include "engine/core/NetRoleBase.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/GameObject.h"
#include "game/objects/OwningRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Dock;
class GameControllerFace;
class MissileLauncher;
class PlayerInfo;
class Satellite;
class ProfileData;
class SavePacket;
struct SavedPlayer;
class ShipPresentation;
class ShipWeapon;
class SpeechBubble;

class PlayerObject : public GameObject {
    OVX_DECLARE_CLASS();

public:
    enum State { START = 1, WARP_IN = 2, ALIVE = 3, KILLED = 4, OUT_OF_LIVES = 5 };
    static constexpr int32_t FULL_HEAT = 1000000;      // millionths of a gauge
    static constexpr int32_t HEAT_REFILL_RATE = 350000; // millionths per second
    static constexpr float SHAPE_RADIUS = 18.0f;
    static constexpr int CRASH_DAMAGE = 5000;
    static constexpr int START_WEAPON = 7;
    static constexpr int RECOIL_EASING = 2; // quadratic out (InterpolatedValue)
    static constexpr int OUT_OF_LIVES_TEXT = 1597;
    static constexpr int OUT_OF_LIVES_MESSENGER = 9;
    static constexpr int OVERHEAT_TEXT = 1057;

    PlayerObject();
    // Destroys the attachments, the docks, the weapon and the launcher.
    ~PlayerObject() override;

    // Made for `player` in its construction, on every machine alike: created,
    // registered, equipped, given the starting weapon and linked into the
    // controller's ship layer.
    static PlayerObject* createFor(PlayerInfo* player, GameControllerFace* gc);

    void tick(double time, double dt) override;
    void netReplicate(Packet& packet) override;
    void netPostReplicate() override;
    // In warp-in and alive only: the docks, the ship's own drawing, the
    // predictor mark, the items behind the ship, the weapon, the missile
    // launcher, the hull, the other items, the speech bubble.
    void render() override;
    int takeDamage(GameObject* source, int amount, uint32_t damageFlags, const Vector3& hitPosition,
                   CollisionShape* hitShape) override;
    void local_onStateChange() override;
    void local_onCrash(CollisionShape* own, CollisionShape* other) override;

    // The ship's save block after its player's, both directions over the
    // record: the ship's index in the packet's identity table, weapon type
    // and power, then each dock's block in order.
    void serializeSave(SavePacket& packet, SavedPlayer& block);
    // A block read: a weapon type of 0 to 9, a power not negative, one entry
    // per dock, and the satellites each a sound one for its dock and all
    // that the packet made. Refuses the packet otherwise.
    bool checkSave(SavePacket& packet, const SavedPlayer& block);
    // A checked block: the weapon, then each dock's satellite.
    void applySave(const SavedPlayer& block);

    // Remote senders, every machine.
    void equip(PlayerInfo* player);
    void local_equip(PlayerInfo* player);
    void setWeapon(int type, int power);
    void local_setWeapon(int type, int power);
    void setHeat(float gauge);
    void local_setHeat(float gauge);
    void setOverheated(bool b);
    void local_setOverheated(bool b);
    void recoil(float offset, float rate);
    void local_recoil(float offset, float rate);
    // Places the ship's target (and the ship) at the point.
    void setTargetPosition(float x, float y);
    void local_setTargetPosition(float x, float y);
    // The server's position update, to the clients only.
    void syncPosition(const Vector3& p, bool bStill);
    void local_syncPosition(const Vector3& p, bool bStill);

    // Clients: a text at the ship raised by `raise`, drifting up at 64
    // units a second (scaled to the game layer) in "fontSmallOutline", in
    // the controller's popup layer. Nothing without font or layer.
    void showDriftingText(const std::wstring& text, uint32_t colour, double life, float raise);
    // World units per screen pixel of the game layer, by the background
    // camera's depth and the popup divisor.
    static float gameLayerScale(GameControllerFace& gc);

    // Clients only: a line in the ship's speech bubble with the sound
    // "speechBeep": the language text `textId` when above 0, else `text`
    // (at most 256 characters); a duration of 0 or less is the bubble's own.
    void say(int textId, const std::wstring& text, float duration);
    void local_say(int textId, const std::wstring& text, float duration);
    // Clients: the bubble follows the ship, up and right of it, and runs
    // down its time; renderSpeech draws it, last of the ship's parts.
    void tickSpeech(double time, double dt);
    void renderSpeech();

    // Where the warp-in starts: behind the target against the heading, on
    // the controller's outer ship rectangle, then a quarter of the inner
    // one's half-diagonal forward.
    Vector3 warpInStart(const GameControllerFace& gc) const;
    // The point the warp-in's ray starts from: the target, held inside the
    // inner ship rectangle. The target may lie in the play field's margin
    // beyond both rectangles, where a ray from it would never leave them.
    Vector3 warpInOrigin(const GameControllerFace& gc) const;
    PlayerInfo* getPlayer() const;
    bool isInvulnerable() const;
    // The primary shape, the one that collects pick-ups; null without one.
    CollisionShape* getHitShape();
    int getOrientation() const;
    float getHeat() const { return static_cast<float>(heat) / 1e6f; }
    bool isOverheated() const { return bOverheated != 0; }
    int getWeaponType() const;
    int getPowerLevel() const;

    // The six mounts: offset (x forward, y to port), prerequisite mount
    // (1-based, 0 none) and the unlockable that opens it (-1 always open).
    struct DockPlace {
        float x, y;
        int prerequisite;
        int unlockable;
    };
    static const DockPlace DOCK_PLACES[6];
    static constexpr float CATCH_DISTANCE = 150.0f; // units from the nearest accepting mount
    // Every machine, every frame: the beacons of the mounts for the nearest
    // floating satellite; the server docks it once it lies inside the
    // target mount's beacon. One satellite a frame at most.
    void checkSatellitePickup();
    // The nearest mount that accepts the satellite (the first on a tie) and
    // its squared distance; null when none accepts it.
    Dock* findDockFor(Satellite& satellite, float& distanceSquared);
    // The mounts in order (empty before equipping).
    std::vector<Dock*> getDocks() const;
    bool hasSatellite() const;

    // The ship's parts, each owned through a weak reference: a part deleted
    // any other way (a delete over the network) leaves the ship without it,
    // never with a dangling pointer. The ship destroys those it still holds
    // with itself.
    ShipWeapon* getWeapon() const { return weaponRef.target ? weaponFace : nullptr; }
    OvxBase* getItems() const { return itemsRef.target; } // the attachments
    OvxBase* getDockHolder() const { return docksRef.target; } // the satellite docks
    MissileLauncher* getLauncher() const;
    OwningRef weaponRef{this}; // the weapon's object
    OwningRef itemsRef{this};
    OwningRef docksRef{this};
    OwningRef launcherRef{this};
    // Without a weapon maker the slot keeps only these.
    int32_t weaponType = START_WEAPON;
    int32_t powerLevel = 0;
    // Clients: made at the first line where the bubble's frames exist.
    std::unique_ptr<SpeechBubble> speechBubble;
    float target[3] = {};
    int32_t heat = FULL_HEAT; // 0 to FULL_HEAT
    int32_t heatRefillRate = HEAT_REFILL_RATE; // 0 or more
    int32_t bOverheated = 0;
    InterpolatedValue recoilOffset{1.0f, RECOIL_EASING, true, false};
    // How this client shows the ship; none on the server.
    std::unique_ptr<ShipPresentation> presentation;

private:
    // The weapon the ship holds while weaponRef names its object.
    ShipWeapon* weaponFace = nullptr;
    // This ship's tick reaching its weapon: a weapon made later in that turn
    // takes its tick when it is made.
    TurnStep weaponStep;
    // ... and stepping the gauge, after the weapon and the launcher.
    TurnStep heatStep;
    // The server's overheat decision, then the refill over dt seconds.
    void stepHeat(double dt);
    void setWeaponPart(ShipWeapon* made);
    void destroyWeapon();
    void placeFromTarget();
    void makeDocks(PlayerInfo* player);
};
