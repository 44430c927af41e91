#pragma once
// The beam weapons' and the Laser Cannon's game in miniature: a ship armed
// with one kind, enemies placed relative to its first outlet, and the
// outlets of every machine.
#include "ShotWorld.h"
#include "game/objects/CollisionShape.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/BeamWeapon.h"
#include "game/player/weapons/LaserCannon.h"
#include "game/player/weapons/OutletContinuous.h"
#include "game/player/weapons/OutletLaser.h"
#include "game/player/weapons/Volley.h"
#include "support/StripSheet.h"

#include <memory>
#include <string>
#include <vector>

struct BeamWeaponFixture : ShotFixture {
    PlayerInfo* p = nullptr;
    std::vector<std::unique_ptr<Texture>> sheets;

    // A sheet of `frames` pictures w x h in one row, registered as `name`
    // and "name:i".
    Texture* addSheet(const std::wstring& name, int frames, int w, int h)
    {
        return addStripSheet(resources, sheets, name, frames, w, h);
    }

    // Joins the player and arms its ship once; later calls change the gun.
    void arm(int type, int level)
    {
        if (!p)
            p = join();
        untilFree(p);
        onServer([&] { p->getShip()->setWeapon(type, level); });
        frame();
    }
    std::vector<OutletContinuous*> beamsOn(NetRole& r)
    {
        auto* w = dynamic_cast<BeamWeapon*>(shipOn(r, p)->getWeapon());
        return w ? w->outlets() : std::vector<OutletContinuous*>{};
    }
    std::vector<OutletLaser*> lasersOn(NetRole& r)
    {
        auto* w = dynamic_cast<LaserCannon*>(shipOn(r, p)->getWeapon());
        return w ? w->outlets() : std::vector<OutletLaser*>{};
    }
    // The server's ship heading and a point (forward, side) from `from` in
    // the ship's frame.
    Vector3 ahead(const Vector3& from, float forward, float side)
    {
        return volley::muzzlePoint(from, p->getShip()->heading, forward, side);
    }
    TargetEnemy* enemyAt(const Vector3& at, float radius, int health = 1000000)
    {
        TargetEnemy* e = makeEnemy(at, radius, health);
        enemyIds.push_back(e->objectUID);
        return e;
    }
    // Marks the enemies made so far dead on the server (those still there)
    // and lets the removal reach every machine.
    void clearEnemies(std::vector<TargetEnemy*>& enemies)
    {
        onServer([&] {
            for (int id : enemyIds)
                if (OvxBase* e = server.lookupObject(id))
                    e->bDead = true;
        });
        frame();
        frame();
        enemies.clear();
        enemyIds.clear();
    }
    std::vector<int> enemyIds;
    // The shape a machine's outlet holds, as the server's id (0 for none).
    static int targetId(OutletContinuous* o)
    {
        CollisionShape* s = o->getTarget();
        return s ? s->objectUID : 0;
    }
    static CollisionShape* shapeOf(GameObject* e)
    {
        return static_cast<CollisionShape*>(static_cast<OvxBase*>(e->shapes.firstChild));
    }
};
