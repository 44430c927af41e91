#include <string>
#include <vector>

// The classes of this suite's program that travel, sorted by registered name:
// the libraries' (game classes register as "_" and their id) and the suite's
// own test classes.
extern const std::vector<std::wstring> travellingClasses;
const std::vector<std::wstring> travellingClasses{
    // tests/support and this suite
    L"CampaignEnemy", L"Drone", L"ObjectHolder", L"TestRoot", L"TestTarget",
    L"_00272f21", // Dock
    L"_002c0669", // Mine
    L"_00316133", // Wave
    L"_019b9540", // MoverOnPath
    L"_01dd54e0", // BulletElectricityArcA
    L"_01dd54e1", // BulletElectricityArcB
    L"_02613118", // OverlayStack
    L"_0347b3a1", // BulletBossInvaderChunk
    L"_046c6690", // IonBlaster
    L"_04ad0335", // NeutronGun
    L"_051ea89e", // Enemy
    L"_05424628", // PlasmaRifle
    L"_097f367f", // MoverRandomBezier
    L"_12bf7080", // PauseOverlay
    L"_14d17f9f", // PlayfieldContext
    L"_16924bf2", // BulletBolt1LargeMagenta
    L"_16beec57", // BulletMachineGun0
    L"_16beec58", // BulletMachineGun1
    L"_16beec59", // BulletMachineGun2
    L"_17c765e1", // WarpInRing
    L"_1e2638e7", // Satellite
    L"_1e47c99d", // MoverAttack
    L"_1fc03a7f", // MoverOnPathIndexed
    L"_20f49e2c", // BulletTaperBlue
    L"_20f767aa", // BulletTaperGold
    L"_2493ce96", // Missile
    L"_250bec48", // BulletBolt4Red
    L"_28fe10b2", // BulletTaperElectro
    L"_2a8bdd7d", // TestDroidWave (under WaveDroidAttack's id)
    L"_322028f5", // PlayerMissileLauncher
    L"_38972a33", // BulletNeutron
    L"_38dfc6c1", // BeamWeapon
    L"_3d87f133", // BulletElectricityArcB2
    L"_3e909cfd", // CampaignWave8 (under WaveSafeboxTargetPractice's id)
    L"_3f2858d4", // MoverWait
    L"_3fe2d509", // BoronRailgun
    L"_405bf20b", // EnemyGroup
    L"_40a82987", // BulletTaperRings
    L"_427d8f3e", // MoverAlongPath
    L"_42d74159", // PlayerInfo
    L"_42d8d2e9", // PlayerList
    L"_433c85c5", // Outlet
    L"_4398517b", // GameHud
    L"_459503f4", // MoverSpin
    L"_475f212f", // TestWave (under WaveClassicFlag's id)
    L"_483a8b4d", // MoverPoint
    L"_49c615f0", // BulletRocket
    L"_4b7c70c4", // BulletNeutron1
    L"_4b7c70c5", // BulletNeutron2
    L"_4cab0862", // BulletSwarm0
    L"_4cab0863", // BulletSwarm1
    L"_50e6794b", // BulletLaunchFood
    L"_5134f380", // MoverLissajous
    L"_521c0428", // BulletBolt3Yellow
    L"_562c6bbe", // BulletDroppings
    L"_5a7f79ce", // LightningFryer
    L"_5c1a78f2", // TestWingman (under ShipEnemy's id)
    L"_5d25bcbf", // BulletElectricityArc
    L"_5f0520b1", // MoverRemove
    L"_60e2b9d9", // BulletBolt
    L"_60e4b0b6", // BulletFast
    L"_60e4ec1a", // BulletFork
    L"_60e6907f", // BulletIon1
    L"_6245c760", // CampaignWave3 (under WaveEggShellIntroduction's id)
    L"_62d4dd84", // PlayerObject
    L"_65285ca8", // PathObject
    L"_6900bc8c", // BulletMicrogun
    L"_6aa02e74", // OutletContinuous
    L"_6bc6225c", // CampaignWave1 (under WaveCircus's id)
    L"_6d7b6945", // BulletLaunchChick
    L"_6de4bdbc", // TestBossWave (under WaveBossSuperchickA's id)
    L"_6e8c776e", // FryingPan
    L"_6f7d6266", // MoverBezierWobble
    L"_75138ce4", // Mover
    L"_7aa0cb6b", // MoverController
    L"_7ae6c88b", // CampaignWave7 (under WaveChickenRings's id)
    L"_7d39f52a", // BulletBolt1
    L"_7d39f52b", // BulletBolt2
    L"_7d39f52c", // BulletBolt3
    L"_7d39f52d", // BulletBolt4
    L"_7d826f8b", // BulletFork1
    L"_7e71c9f2", // BulletSwarm
    L"_7e781044", // BulletTaper
    L"_7f0ebe8e", // BulletIon
    L"_80e9e278", // SatelliteFluGun
    L"_819f3222", // KeyCarrierGlow
    L"_85762a96", // EnemyGroupSplitting
    L"_904a2915", // BulletBolt1Large
    L"_90c85843", // CampaignWave2 (under WaveSector's id)
    L"_9192a5be", // CampaignWave6 (under WaveSpiral's id)
    L"_91f7945c", // UtensilPoker
    L"_924df21c", // BulletBolt2Green
    L"_960e0415", // TimedOverlay
    L"_96d74317", // PlayfieldLayer
    L"_972b4fde", // EnemyGroupDamageStage
    L"_988f6700", // CollisionShape
    L"_9d14cbcf", // SatelliteRocket
    L"_9de66903", // EnemyGroupCappedRelease
    L"_9edbca5e", // BulletGatling0
    L"_9edbca5f", // BulletGatling1
    L"_9edbca60", // BulletGatling2
    L"_a0bbd901", // MyRootObject
    L"_a276be48", // DamageSource
    L"_a4f5b73a", // CampaignWave119 (under WaveBossEggCannon's id)
    L"_a78b27bc", // EnemyGroupTimedRelease
    L"_a8089fb1", // SatelliteWeapon
    L"_ad958d81", // CampaignWave4 (under WaveOnslaught360's id)
    L"_b1b0670f", // BulletBolt2HugeRed
    L"_b82659f8", // BulletFlamethrower
    L"_b8f6865e", // CampaignWave5 (under WaveChickensNChicks's id)
    L"_b9fadbf8", // BulletLaunchChicken
    L"_bc40355d", // MoverProgress
    L"_becee491", // EnemyDamageStage
    L"_c38aaa90", // CampaignWave10 (under WaveClassicWobble's id)
    L"_c52aa418", // EnemyGroupKillLimit
    L"_c64b4735", // BulletBolt1Cyan
    L"_c6600d54", // BulletBolt2Huge
    L"_c8e3bb17", // SatelliteFlamethrower
    L"_cad4662b", // SatelliteMicrogun
    L"_cbb998e0", // GameBackdrop
    L"_ccb9d891", // BulletInvader
    L"_d0b53593", // PositronStream
    L"_d14f0981", // LaserCannon
    L"_d1d97a74", // PhotonSwarm
    L"_d24b958a", // Weapon
    L"_d2b266e8", // MissileLauncher
    L"_d70cd9fd", // ShipAttachment
    L"_d782c006", // OutletLaser1
    L"_d782c007", // OutletLaser2
    L"_d782c008", // OutletLaser3
    L"_dbfc589e", // EnergyPullOrbiter
    L"_e06a1570", // VulcanChaingun
    L"_e0b1b0de", // MoverLinear
    L"_e1009a01", // BulletFluGlop
    L"_e194cc5b", // OutletPlasma
    L"_e47bb6ff", // MoverBezier
    L"_e6e64166", // OutletCrazyBeam
    L"_e7801554", // OutletLaser
    L"_f7283721", // OutletLightning
    L"_f8477391", // GameObject
    L"_f87cd314", // TestAtom (under CollectiblePowerup's id)
    L"_f8ee8347", // BulletMachineGun
    L"_fc110939", // MoverToPoint
    L"_fc355045", // BulletMachineGunEnemy
    L"_ff6c9f1e", // GameController
};
