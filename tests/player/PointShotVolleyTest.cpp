// The weapons whose bullets take a point test, on a server and two clients:
// one volley per level at an enemy above the ship makes the level's bullets
// on every machine with the same ids (the lockstep comparer checks the ids,
// classes and positions every frame), kicks the ship back and takes the
// same health off the enemy everywhere, the shots counted once.
#include "ShotWorld.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/Weapon.h"
#include "game/player/weapons/BulletFork.h"
#include "game/player/weapons/BulletIon.h"
#include "game/player/weapons/BulletNeutron.h"
#include "game/player/weapons/IonBlaster.h"
#include "game/player/weapons/NeutronGun.h"
#include "game/player/weapons/UtensilPoker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

struct PointShotFixture : ShotFixture {
    // The shots registered from `firstId` on (the world has no screen edge:
    // earlier misses fly on).
    std::vector<OvxBase*> shotsOn(NetRole& r, int firstId)
    {
        std::vector<OvxBase*> out;
        for (BasicLink* c = shotLayerOn(r)->firstChild; c; c = c->next)
            if (static_cast<OvxBase*>(c)->objectUID >= firstId)
                out.push_back(static_cast<OvxBase*>(c));
        return out;
    }
};

} // namespace

TEST_F(PointShotFixture, OneVolleyPerLevelAtAnEnemyStaysInLockstep)
{
    struct Case {
        int type;
        std::function<size_t(int)> count;
        std::function<bool(OvxBase*)> isBullet;
        float recoil;
    };
    const Case cases[] = {
        {IonBlaster::TYPE, [](int l) { return IonBlaster::pattern(l).size(); },
         [](OvxBase* o) { return dynamic_cast<BulletIon*>(o) != nullptr; }, -16.0f},
        {NeutronGun::TYPE, [](int l) { return NeutronGun::pattern(l).size(); },
         [](OvxBase* o) { return dynamic_cast<BulletNeutron*>(o) != nullptr; }, -16.0f},
        {UtensilPoker::TYPE, [](int l) { return UtensilPoker::pattern(l, 0).size(); },
         [](OvxBase* o) { return dynamic_cast<BulletFork*>(o) != nullptr; }, -16.0f},
    };
    PlayerInfo* p = armed(IonBlaster::TYPE, 0);
    const Vector3 at = p->getShip()->position;
    TargetEnemy* e = makeEnemy({at.x, at.y + 150.0f, 0.0f}, TargetEnemy::RADIUS, 1000000);
    for (const Case& c : cases)
        for (int level : {-1, 0, 4, 8, 20}) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << level);
            onServer([&] { p->getShip()->setWeapon(c.type, std::max(level, 0)); });
            frame();
            if (level < 0)
                forEachRole([&](NetRole& r) { dynamic_cast<Weapon*>(shipOn(r, p)->getWeapon())->powerLevel = level; });
            const WaveStatistics before = controllerOf(server).waveStats;
            const int nextId = server.nextObjectUID;
            holdKey(GameConfiguration::KEY_FIRE, true);
            for (int i = 0; i < 6; ++i)
                frame();
            holdKey(GameConfiguration::KEY_FIRE, false);
            const size_t count = c.count(level);
            EXPECT_EQ(static_cast<size_t>(server.nextObjectUID - nextId), count) << "one volley";
            forEachRole([&](NetRole& r) {
                EXPECT_EQ(shotsOn(r, nextId).size(), count);
                for (OvxBase* s : shotsOn(r, nextId))
                    EXPECT_TRUE(c.isBullet(s));
                EXPECT_EQ(shipOn(r, p)->recoilOffset.from, c.recoil);
            });
            frames(1.5);
            EXPECT_EQ(controllerOf(server).waveStats.shotsFired - before.shotsFired, static_cast<int>(count));
            forEachRole([&](NetRole& r) {
                EXPECT_EQ(on<TargetEnemy>(r, e)->health, e->health);
                EXPECT_EQ(controllerOf(r).waveStats.shotsImpacted, controllerOf(server).waveStats.shotsImpacted);
            });
            frames(1.0);
        }
    EXPECT_LT(e->health, 1000000);
}
