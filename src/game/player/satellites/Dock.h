#pragma once
// One of a ship's six satellite mounts: an invisible point that rides with
// the ship at a fixed offset (x forward, y to port, in the ship's frame),
// holds at most one satellite, ticks and draws it, and shows a beacon while a
// floating satellite is about to be caught. A locked mount takes nothing; a
// mount with a prerequisite takes a satellite only once that mount holds one.
//
// The dock owns its satellite: it destroys it with itself on every machine.
#include "engine/core/ObjectRef.h"
#include "engine/present/Renderable.h"
#include "game/objects/OwningRef.h"

#include <cstdint>
#include <vector>

class Packet;
class RuntimeClass;
class SavePacket;
class PlayerInfo;
class Satellite;
class Texture;

class Dock : public Renderable {
    OVX_DECLARE_CLASS();

public:
    enum Highlight { NORMAL = 1, AVAILABLE = 2, TARGET = 3 };
    static constexpr float BEACON_TURN = 2.0f; // radians per second as the target

    Dock();
    ~Dock() override;

    void tick(double time, double dt) override;
    // The beacon (nothing while hidden), then the satellite.
    void render() override;
    void appendTextures(std::vector<Texture*>& out) override;
    // The base part, size class, player, prerequisite, offset x and y, the
    // satellite, the highlight, the locked bit.
    void netReplicate(Packet& packet) override;

    // The dock's save block: the dock in the packet's identity table, then
    // its satellite (inline at its first reference).
    void serializeSave(SavePacket& packet, OvxBase*& satellite);
    // Whether `read` (null: empty) may be this dock's satellite: a
    // satellite weapon the packet made, registered when written, claiming
    // no other dock, owned by nothing. Refuses the packet otherwise.
    bool acceptsSaved(SavePacket& packet, OvxBase* read) const;
    // Docks a checked satellite, already registered, on every machine with
    // the shots it had used.
    void restoreSatellite(OvxBase* read);
    // The classes a saved mission may make: the satellite weapons.
    static std::vector<const RuntimeClass*> savedClasses();

    // Remote senders, every machine runs the body.
    void setup(int sizeClass, PlayerInfo* player, Dock* prerequisite, const Vector3& offset);
    void local_setup(int sizeClass, PlayerInfo* player, Dock* prerequisite, const Vector3& offset);
    // Lets the current satellite float again, then docks `satellite` (null:
    // none) with the pick-up bonus.
    void setSatellite(Satellite* satellite);
    void local_setSatellite(Satellite* satellite);
    void setFlag(bool locked);
    void local_setFlag(bool locked);

    // This machine's look, set by the ship's pick-up step every frame:
    // NORMAL hides the beacon, AVAILABLE shows frame 0, TARGET frame 1.
    void setHighlight(int highlight);
    // Not locked, empty, of the satellite's size class, and its prerequisite
    // (if any) holds a satellite.
    bool accepts(const Satellite& satellite) const;
    // Strictly inside the beacon's collision circle (none without a beacon).
    bool catches(const Vector3& point);

    Satellite* getSatellite() const;
    PlayerInfo* getPlayer() const;
    Dock* getPrerequisite() const;

    Texture* beaconSprite = nullptr; // "dock"
    int32_t sizeClass = 1;
    ObjectRef player{this};
    ObjectRef prerequisite{this};
    Vector3 offset;
    OwningRef satellite{this};
    int32_t highlight = NORMAL;
    bool locked = false;

private:
    void release();
};
