#include <string>
#include <vector>

// The classes of this suite's program that travel, sorted by registered name:
// the library's (game classes register as "_" and their id) and the suite's
// own test classes.
extern const std::vector<std::wstring> travellingClasses;
const std::vector<std::wstring> travellingClasses{
    // tests/support and this suite
    L"Drone", L"FlyingProbe", L"ObjectHolder", L"ProbeEnemy", L"TestEnemy", L"TestGameRoot", L"TestPickup", L"TestPlane", L"TestRoot",
    L"_019b9540", // MoverOnPath
    L"_04f73d02", // the chick stand-in
    L"_051ea89e", // Enemy
    L"_0702f9cb", // the key stand-in
    L"_097f367f", // MoverRandomBezier
    L"_1e4237d9", // the chick boss stand-in
    L"_1e47c99d", // MoverAttack
    L"_1fba92f5", // the chicken stand-in
    L"_1fc03a7f", // MoverOnPathIndexed
    L"_3f2858d4", // MoverWait
    L"_405bf20b", // EnemyGroup
    L"_427d8f3e", // MoverAlongPath
    L"_42d74159", // the player record (the suite's stand-in)
    L"_459503f4", // MoverSpin
    L"_483a8b4d", // MoverPoint
    L"_5134f380", // MoverLissajous
    L"_5f0520b1", // MoverRemove
    L"_65285ca8", // PathObject
    L"_6f7d6266", // MoverBezierWobble
    L"_75138ce4", // Mover
    L"_7aa0cb6b", // MoverController
    L"_80b4ba39", // the chicken shooter stand-in
    L"_819f3222", // KeyCarrierGlow
    L"_85762a96", // EnemyGroupSplitting
    L"_9284f496", // the infinite chick stand-in
    L"_972b4fde", // EnemyGroupDamageStage
    L"_988f6700", // CollisionShape
    L"_9de66903", // EnemyGroupCappedRelease
    L"_a78b27bc", // EnemyGroupTimedRelease
    L"_a8918f41", // the astronaut stand-in
    L"_bc40355d", // MoverProgress
    L"_becee491", // EnemyDamageStage
    L"_c52aa418", // EnemyGroupKillLimit
    L"_e0b1b0de", // MoverLinear
    L"_e3238798", // the infinite chick B stand-in
    L"_e47bb6ff", // MoverBezier
    L"_e688050a", // the super chick B stand-in
    L"_e689333a", // the chick boss A stand-in
    L"_e75df90b", // the coin stand-in
    L"_e75f9eea", // the food stand-in
    L"_e76010ac", // the gift stand-in
    L"_efb68bc8", // the super chick stand-in
    L"_f8477391", // GameObject
    L"_f87cd314", // the power-up stand-in
    L"_fc110939", // MoverToPoint
};
