#pragma once
// The enemies' shots in the miniature game: a networked bullet layer under
// the root (the controller's hostile layer on every machine), a local back
// layer per machine, the shots' sheets as plain frames, stand-in ships (an
// enemy whose shapes are listed as the players' shapes on every machine),
// and a firer that runs on the server only, as the enemies' attacks do.
#include "ShotWorld.h"

#include "engine/net/NetRole.h"
#include "game/player/weapons/BulletRules.h"

#include <functional>
#include <memory>
#include <vector>

class Camera;
class DamageSource;

struct HostileFixture : ShotFixture {
    // Sheet name, frames: the data set's counts.
    std::vector<std::unique_ptr<Texture>> sheets;
    OvxBase* bulletLayer = nullptr; // the server's
    std::map<const NetRole*, std::unique_ptr<OvxBase>> backLayers;
    Camera* (*savedCamera)() = nullptr;
    int lastFired = 0; // the id of the latest bullet fire() made

    void SetUp() override;
    void TearDown() override;

    OvxBase* bulletLayerOn(NetRole& role) { return role.lookupObject(bulletLayer->objectUID); }
    std::vector<DamageSource*> shotsOn(NetRole& role);
    // A stand-in ship: an enemy with `health`, one shape of `radius` at `at`,
    // listed among the players' shapes on every machine.
    TargetEnemy* makeShip(const Vector3& at, float radius, int health = 100);

    // Server code inside the next frame makes a `Bullet`, registers it, runs
    // `launch` on it and links it into the bullet layer; the clients learn of
    // it by the spawn. That frame runs. The server's bullet, which a hit or
    // the off-screen rule may already have removed in that frame: read its
    // id from `lastFired`. `into` another layer than the bullet layer (the
    // server's).
    template <class Bullet>
    Bullet* fire(std::function<void(Bullet&)> launch, OvxBase* into = nullptr)
    {
        Bullet* made = nullptr;
        lastFired = server.nextObjectUID;
        pending = [&made, launch, into, this] {
            NetRole::Scope scope(&server);
            made = new Bullet;
            bullets::registerBullet(made);
            launch(*made);
            bullets::finishFiring(made, into ? into : bulletLayer);
        };
        frame();
        return made;
    }
};
