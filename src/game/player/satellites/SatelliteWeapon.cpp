/*
 * Runs a docked satellite's gun. On the server, tick turns the owner's button state into trigger
 * events and shots, and each is sent as a remote call whose execute runs the matching local_ body
 * on every machine. The fire and shots calls reject non-finite positions and negative counts
 * before they execute. shotsFired is the shared count: local_fire raises it, local_setShotsFired
 * and netReplicate overwrite it, and the gauge frame follows it on clients.
 */
#include "game/player/satellites/SatelliteWeapon.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/present/Texture.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/satellites/SatelliteSupport.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(SatelliteWeapon, Satellite, classIdOf(L"SatelliteWeapon"))

namespace {

class SatelliteWeaponCall : public RPC {
public:
    SatelliteWeaponCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &SatelliteWeapon::classRecord; }
    SatelliteWeapon* weapon() const { return static_cast<SatelliteWeapon*>(target); }
};

// Position x and y, angle, as 16-bit floats; z arrives as 0.
class SatelliteFireCall : public SatelliteWeaponCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(angle);
    }
    bool isAcceptable() const override
    {
        // A received call with a non-finite value is rejected before execute, so local_fire only
        // gets finite values.
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(angle);
    }
    void execute() override { weapon()->local_fire(Vector3(x, y, 0.0f), angle); }
    float x = 0.0f, y = 0.0f, angle = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SatelliteFireCall, RPC, classIdOf(L"SatelliteFireCall"))

class SatelliteShotsCall : public SatelliteWeaponCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(used);
    }
    // Negative counts are refused here, the same rule netReplicate applies.
    bool isAcceptable() const override { return RPC::isAcceptable() && used >= 0; }
    void execute() override { weapon()->local_setShotsFired(used); }
    int used = 0;
};
OVX_DEFINE_CLASS_RAW_ID(SatelliteShotsCall, RPC, classIdOf(L"SatelliteShotsCall"))

#define SATELLITE_HOOK_CALL(Name, Body)                                    \
    class Name : public SatelliteWeaponCall {                              \
        OVX_DECLARE_CLASS();                                               \
                                                                           \
    public:                                                                \
        void execute() override { weapon()->Body(); }                      \
    };                                                                     \
    OVX_DEFINE_CLASS_RAW_ID(Name, RPC, classIdOf(L"" #Name))

SATELLITE_HOOK_CALL(SatelliteTriggerPressedCall, local_onTriggerPressed)
SATELLITE_HOOK_CALL(SatelliteTriggerReleasedCall, local_onTriggerReleased)
SATELLITE_HOOK_CALL(SatelliteFiringStartedCall, local_onFiringStarted)
SATELLITE_HOOK_CALL(SatelliteFiringStoppedCall, local_onFiringStopped)

#undef SATELLITE_HOOK_CALL

template <class Call>
void send(SatelliteWeapon* w)
{
    // The hook calls carry no values; call sends this one to the weapon, and every machine runs
    // the named local_ body.
    Call m;
    m.call(w);
}

} // namespace

SatelliteWeapon::SatelliteWeapon()
{
    sizeClass = 1;
}

SatelliteWeapon::~SatelliteWeapon() = default;

bool SatelliteWeapon::mayFire() const
{
    // Firing stops when the satellite is undocked or was marked dead by its last shot. Otherwise
    // it needs the owning player's ship alive and the satellite-fire button held.
    if (!dock.target || bDead)
        return false;
    auto* player = dynamic_cast<PlayerInfo*>(getPlayerOwnerObject());
    PlayerObject* ship = player ? player->getShip() : nullptr;
    return ship && ship->state == PlayerObject::ALIVE && player->bAltFire;
}

void SatelliteWeapon::tick(double time, double dt)
{
    if (onServer()) {
        const bool wasFiring = firing;
        // firing is rebuilt each tick from the rules below, and the start and stop events come
        // from comparing it with wasFiring.
        firing = false;
        bool shoot = false;
        if (mayFire()) {
            // heldTime is 0 only on the first held tick, so the press event is sent once per
            // press.
            if (heldTime == 0.0)
                triggerPressed();
            heldTime += dt;
            if (heldTime >= spinUpTime) {
                if (!wasFiring) {
                    // A new burst waits restartGap after the last shot. Until that has passed,
                    // firing stays false and the check runs again next tick.
                    if (time >= lastFireTime + restartGap) {
                        firing = true;
                        shoot = true;
                        sinceFire = 0.0;
                    }
                } else {
                    sinceFire += dt;
                    firing = true;
                    // Example: with repeatInterval 1.0 and dt 0.25, one shot comes at the start,
                    // sinceFire reaches 1.0 four ticks later and it shoots again, giving one shot
                    // a second.
                    shoot = sinceFire >= repeatInterval;
                }
            }
        } else {
            // Releasing the button and losing permission both end the press, so the next press
            // starts spin-up again from 0.
            if (heldTime > 0.0)
                triggerReleased();
            heldTime = 0.0;
        }
        if (!wasFiring && firing)
            firingStarted();
        if (wasFiring && !firing)
            firingStopped();
        // lastFireTime feeds the restart gap, and resetting sinceFire restarts the repeat count
        // from this shot.
        if (shoot) {
            fire();
            lastFireTime = time;
            sinceFire = 0.0;
        }
    }
    Satellite::tick(time, dt);
}

void SatelliteWeapon::fire()
{
    SatelliteFireCall m;
    m.x = Packet::quantizeFloat(position.x);
    m.y = Packet::quantizeFloat(position.y);
    m.angle = Packet::quantizeFloat(heading);
    m.call(this);
}

void SatelliteWeapon::triggerPressed()
{
    send<SatelliteTriggerPressedCall>(this);
}

void SatelliteWeapon::triggerReleased()
{
    send<SatelliteTriggerReleasedCall>(this);
}

void SatelliteWeapon::firingStarted()
{
    send<SatelliteFiringStartedCall>(this);
}

void SatelliteWeapon::firingStopped()
{
    send<SatelliteFiringStoppedCall>(this);
}

void SatelliteWeapon::setShotsFired(int used)
{
    SatelliteShotsCall m;
    m.used = used;
    m.call(this);
}

void SatelliteWeapon::local_setShotsFired(int used)
{
    shotsFired = used;
    // Only clients have a gauge to redraw.
    if (ClientOnlyBlock block; !block.bSkip)
        refreshGauge();
}

void SatelliteWeapon::local_fire(const Vector3&, float)
{
    // This runs on every machine, so each one keeps the same count and the same wave statistic.
    ++shotsFired;
    if (GameControllerFace* gc = currentGameController())
        ++gc->waveStats.satelliteShotsFired;
    // Only the server removes the satellite. bDead stops a later shot from vanishing it again and
    // makes mayFire refuse any further shots.
    if (ServerOnlyBlock block; !block.bSkip && shotsFired >= ammo && !bDead) {
        vanish();
        bDead = true;
    }
}

OvxBase* SatelliteWeapon::shotLayer()
{
    GameControllerFace* gc = currentGameController();
    return gc ? gc->getLayer(GameControllerFace::LAYER_PLAYER_SHOT) : nullptr;
}

void SatelliteWeapon::makeGauge(const wchar_t* sheetName)
{
    // A missing sheet leaves gaugeSprite null; the gauge then gets a null skin, and renderGauge
    // draws nothing.
    gaugeSprite = sheetOrNull(sheetName);
    gauge = std::make_unique<Renderable>();
    gauge->bSkipVisibility = true;
    refreshGauge();
}

void SatelliteWeapon::refreshGauge()
{
    if (!gauge)
        return;
    // Example: a 4-frame sheet with ammo 3 and 2 shots used shows frame floor(2.67) = 2.
    const int frame = satellites::gaugeFrame(satellites::frameCount(gaugeSprite), shotsFired, ammo);
    gauge->setQuad(satellites::frameOf(gaugeSprite, frame));
}

void SatelliteWeapon::placeGauge()
{
    if (!gauge)
        return;
    gauge->position = position;
    gauge->rotation = rotation;
    gauge->update();
}

void SatelliteWeapon::renderGauge()
{
    if (gauge && gauge->pSkin)
        gauge->render();
}

void SatelliteWeapon::appendTextures(std::vector<Texture*>& out)
{
    Satellite::appendTextures(out);
    appendParts(out, {gauge.get()});
    appendSheets(out, {gaugeSprite});
}

void SatelliteWeapon::showFrame(const Texture* sheet, int frame)
{
    // An equal skin is skipped, which avoids an extra setQuad and update every frame.
    if (Skin* skin = satellites::frameOf(sheet, frame); skin && skin != pSkin) {
        setQuad(skin);
        update();
    }
}

void SatelliteWeapon::netReplicate(Packet& packet)
{
    Satellite::netReplicate(packet);
    int used = shotsFired;
    packet.doInt(used);
    // When writing, the current count is sent. On reading, only a packet without errors goes on to
    // the check and the store.
    if (packet.bWriting || packet.bError)
        return;
    // A negative count fails the whole packet and leaves shotsFired unchanged.
    if (used < 0) {
        OVX_LOG(L"a satellite with %d shots used refused", used);
        packet.fail();
        return;
    }
    shotsFired = used;
}
