#include <algorithm>
#include <string>
#include <vector>

// The classes of this suite's program that travel: the lists of the game
// libraries it links (tests/support/travelling, one per library; game classes
// register as "_" and their id) and the suite's own test classes, sorted by
// registered name.
extern const std::vector<std::wstring> travellingClasses;
const std::vector<std::wstring> travellingClasses = [] {
    std::vector<std::wstring> names{
#include "support/travelling/objects.inc"
#include "support/travelling/player.inc"
    // tests/support and this suite
    L"AfterShipHook", L"Drone", L"ObjectHolder", L"PlayerTestRoot", L"TargetEnemy", L"TestBolt", L"TestGun", L"TestRoot",
    L"TestSatellite",
    L"_0e5957eb", // Shockwave
    };
    std::sort(names.begin(), names.end());
    return names;
}();
