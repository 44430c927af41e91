#include <string>
#include <vector>

// The classes of this suite's program that travel, sorted by registered name:
// the libraries' (game classes register as "_" and their id) and the suite's
// own test classes.
extern const std::vector<std::wstring> travellingClasses;
const std::vector<std::wstring> travellingClasses{
    // tests/support and this suite
    L"Drone", L"ObjectHolder", L"PlayerTestRoot", L"TargetEnemy", L"TestBolt", L"TestGun", L"TestRoot", L"TestSatellite",
    L"_00272f21", // Dock
    L"_019b9540", // MoverOnPath
    L"_0347b3a1", // BulletBossInvaderChunk
    L"_046c6690", // IonBlaster
    L"_04ad0335", // NeutronGun
    L"_051ea89e", // Enemy
    L"_097f367f", // MoverRandomBezier
    L"_0e5957eb", // Shockwave
    L"_16924bf2", // BulletBolt1LargeMagenta
    L"_16beec57", // BulletMachineGun0
    L"_16beec58", // BulletMachineGun1
    L"_16beec59", // BulletMachineGun2
    L"_17c765e1", // WarpInRing
    L"_1e2638e7", // Satellite
    L"_1e47c99d", // MoverAttack
    L"_1fc03a7f", // MoverOnPathIndexed
    L"_250bec48", // BulletBolt4Red
    L"_38972a33", // BulletNeutron
    L"_3f2858d4", // MoverWait
    L"_3fe2d509", // BoronRailgun
    L"_405bf20b", // EnemyGroup
    L"_427d8f3e", // MoverAlongPath
    L"_42d74159", // PlayerInfo
    L"_433c85c5", // Outlet
    L"_459503f4", // MoverSpin
    L"_483a8b4d", // MoverPoint
    L"_49c615f0", // BulletRocket
    L"_4b7c70c4", // BulletNeutron1
    L"_4b7c70c5", // BulletNeutron2
    L"_50e6794b", // BulletLaunchFood
    L"_5134f380", // MoverLissajous
    L"_521c0428", // BulletBolt3Yellow
    L"_562c6bbe", // BulletDroppings
    L"_5f0520b1", // MoverRemove
    L"_60e2b9d9", // BulletBolt
    L"_60e4b0b6", // BulletFast
    L"_60e4ec1a", // BulletFork
    L"_60e6907f", // BulletIon1
    L"_62d4dd84", // PlayerObject
    L"_65285ca8", // PathObject
    L"_6900bc8c", // BulletMicrogun
    L"_6d7b6945", // BulletLaunchChick
    L"_6e8c776e", // FryingPan
    L"_6f7d6266", // MoverBezierWobble
    L"_75138ce4", // Mover
    L"_7aa0cb6b", // MoverController
    L"_7d39f52a", // BulletBolt1
    L"_7d39f52b", // BulletBolt2
    L"_7d39f52c", // BulletBolt3
    L"_7d39f52d", // BulletBolt4
    L"_7d826f8b", // BulletFork1
    L"_7f0ebe8e", // BulletIon
    L"_80e9e278", // SatelliteFluGun
    L"_819f3222", // KeyCarrierGlow
    L"_85762a96", // EnemyGroupSplitting
    L"_904a2915", // BulletBolt1Large
    L"_91f7945c", // UtensilPoker
    L"_924df21c", // BulletBolt2Green
    L"_972b4fde", // EnemyGroupDamageStage
    L"_988f6700", // CollisionShape
    L"_9d14cbcf", // SatelliteRocket
    L"_9de66903", // EnemyGroupCappedRelease
    L"_9edbca5e", // BulletGatling0
    L"_9edbca5f", // BulletGatling1
    L"_9edbca60", // BulletGatling2
    L"_a276be48", // DamageSource
    L"_a78b27bc", // EnemyGroupTimedRelease
    L"_a8089fb1", // SatelliteWeapon
    L"_b1b0670f", // BulletBolt2HugeRed
    L"_b82659f8", // BulletFlamethrower
    L"_b9fadbf8", // BulletLaunchChicken
    L"_bc40355d", // MoverProgress
    L"_becee491", // EnemyDamageStage
    L"_c52aa418", // EnemyGroupKillLimit
    L"_c64b4735", // BulletBolt1Cyan
    L"_c6600d54", // BulletBolt2Huge
    L"_c8e3bb17", // SatelliteFlamethrower
    L"_cad4662b", // SatelliteMicrogun
    L"_ccb9d891", // BulletInvader
    L"_d24b958a", // Weapon
    L"_d70cd9fd", // ShipAttachment
    L"_dbfc589e", // EnergyPullOrbiter
    L"_e06a1570", // VulcanChaingun
    L"_e0b1b0de", // MoverLinear
    L"_e1009a01", // BulletFluGlop
    L"_e47bb6ff", // MoverBezier
    L"_f8477391", // GameObject
    L"_f8ee8347", // BulletMachineGun
    L"_fc110939", // MoverToPoint
};
