#include <algorithm>
#include <string>
#include <vector>

// The classes of this suite's program that travel: the objects library's list
// (tests/support/travelling; game classes register as "_" and their id) and
// the suite's own test classes, sorted by registered name.
extern const std::vector<std::wstring> travellingClasses;
const std::vector<std::wstring> travellingClasses = [] {
    std::vector<std::wstring> names{
#include "support/travelling/objects.inc"
    // tests/support and this suite
    L"Drone", L"FlyingProbe", L"ObjectHolder", L"ProbeEnemy", L"StageGroupProbe", L"TestEnemy", L"TestGameRoot", L"TestPickup", L"TestPlane", L"TestRoot",
    L"_04f73d02", // the
    L"_0702f9cb", // the
    L"_1e4237d9", // the
    L"_1fba92f5", // the
    L"_42d74159", // the
    L"_80b4ba39", // the
    L"_9284f496", // the
    L"_a8918f41", // the
    L"_e3238798", // the
    L"_e688050a", // the
    L"_e689333a", // the
    L"_e75df90b", // the
    L"_e75f9eea", // the
    L"_e76010ac", // the
    L"_efb68bc8", // the
    L"_f87cd314", // the
    };
    std::sort(names.begin(), names.end());
    return names;
}();
