#include <string>
#include <vector>

// The classes of this suite's program that travel, sorted by registered name:
// the library's (game classes register as "_" and their id) and the suite's
// own test classes.
extern const std::vector<std::wstring> travellingClasses;
const std::vector<std::wstring> travellingClasses{
    // tests/support and this suite
    L"Drone", L"TestEnemy", L"TestGameRoot", L"TestPickup", L"TestPlane", L"TestRoot",
    L"_051ea89e", // Enemy
    L"_42d74159", // the player record (the suite's stand-in)
    L"_483a8b4d", // MoverPoint
    L"_75138ce4", // Mover
    L"_7aa0cb6b", // MoverController
    L"_988f6700", // CollisionShape
    L"_f8477391", // GameObject
};
