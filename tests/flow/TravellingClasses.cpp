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
#include "support/travelling/flow.inc"
    // tests/support and this suite
    L"CampaignEnemy", L"Drone", L"HudTarget", L"ObjectHolder", L"TestRoot", L"TestTarget",
    L"_2a8bdd7d", // TestDroidWave
    L"_3e909cfd", // CampaignWave8
    L"_475f212f", // TestWave
    L"_5c1a78f2", // TestWingman
    L"_6245c760", // CampaignWave3
    L"_6bc6225c", // CampaignWave1
    L"_6de4bdbc", // TestBossWave
    L"_7ae6c88b", // CampaignWave7
    L"_90c85843", // CampaignWave2
    L"_9192a5be", // CampaignWave6
    L"_a4f5b73a", // CampaignWave119
    L"_ad958d81", // CampaignWave4
    L"_b4b0fbe3", // HudBossWave
    L"_b8f6865e", // CampaignWave5
    L"_c38aaa90", // CampaignWave10
    L"_f87cd314", // TestAtom
    };
    std::sort(names.begin(), names.end());
    return names;
}();
