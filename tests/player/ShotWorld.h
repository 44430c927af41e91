#pragma once
// The game in miniature with the player-shot, particle and effects layers
// the projectile weapons need: a networked holder under the root (ticked
// before the ships, as the controller's shot layer is) and a local layer of
// each kind per machine; the bullets' pictures as plain rectangles; enemies
// to shoot; and a call that launches a streak on every machine.
#include "FiringWorld.h"
#include "GameFixture.h"

#include "engine/present/Texture.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class BulletFast;
class FlashSprite;
class RuntimeClass;

struct ShotFixture : GameFixture {
    static constexpr float MACHINE_GUN_LENGTH = 24.0f; // the data set's picture
    static constexpr float GATLING_LENGTH = 16.0f;

    Quad pictures[8];
    std::unique_ptr<Texture> flareSheet; // "flareSmall", one frame
    OvxBase* shotLayer = nullptr; // the server's
    std::map<const NetRole*, std::unique_ptr<OvxBase>> particles;
    std::map<const NetRole*, std::unique_ptr<OvxBase>> effects;
    std::function<void()> pending;
    double savedFrameStep = 0.0;

    void SetUp() override;
    void TearDown() override;
    void beforeFrame() override;

    // Every machine's copy of the server's shot layer.
    OvxBase* shotLayerOn(NetRole& role) { return role.lookupObject(shotLayer->objectUID); }
    std::vector<BulletFast*> bulletsOn(NetRole& role);
    std::vector<FlashSprite*> flashesOn(NetRole& role);
    // An enemy with `health` whose one shape of `radius` sits at `at`.
    TargetEnemy* makeEnemy(const Vector3& at, float radius, int health);
    // Every machine launches a streak of `cls` (a BulletFast class) at
    // the start of the next frame; that frame runs. The server's bullet.
    BulletFast* launch(const RuntimeClass* cls, OvxBase* owner, const Vector3& at, float heading, float speed);
    // The ship of a joined, free player, armed with `type` at `level`.
    PlayerInfo* armed(int type, int level);
};
