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
#include "support/travelling/enemies.inc"
#include "support/travelling/bosses.inc"
    // tests/support, and the waves library's classes (no other suite links it)
    L"Drone", L"ObjectHolder", L"TestRoot",
    L"_01bfeaa6", // WaveRecursiveBall
    L"_08d25e00", // WaveCyclone
    L"_0ae97293", // WaveBossMultiplicity
    L"_16f368d1", // WaveEggShells
    L"_1976ae30", // WaveDroidRows
    L"_232ab307", // WaveRoulette
    L"_257f2419", // WaveEnemyCrossing
    L"_25878816", // WaveBossEggCity
    L"_25e2627b", // WaveShootAndScoot
    L"_2a8bdd7d", // WaveDroidAttack
    L"_2d9f52c9", // WaveVendingRows
    L"_30ef4aa8", // WaveBossMotherHen4
    L"_3434cacd", // WaveClassicSwoop
    L"_35f4e605", // WaveBossAppleCore
    L"_3e909cfd", // WaveSafeboxTargetPractice
    L"_47545672", // WaveClassic2x2A
    L"_47545673", // WaveClassic2x2B
    L"_47545674", // WaveClassic2x2C
    L"_475d8a56", // WaveClassicComb
    L"_475f212f", // WaveClassicFlag
    L"_484d2fe5", // WaveDroidsPath
    L"_4b30de1c", // WaveBarrierIntroduction
    L"_4c84047f", // WaveUfoIntroduction
    L"_506500d9", // WaveFeatherBelt
    L"_54dc94ca", // WaveBulletSpray
    L"_5b56d25e", // WaveSwimming
    L"_5acee560", // WaveBossChef
    L"_6243b149", // WaveBossInfinichick
    L"_6245c760", // WaveEggShellIntroduction
    L"_644c948b", // WaveUnused3
    L"_661324bb", // WaveFenceBarrier
    L"_6862ba6e", // WaveGyroscopeMalfunction
    L"_6a14a7c7", // WaveDescendingFencePairs
    L"_6ae46333", // WaveBossInvader
    L"_6ae860c1", // WaveDescendingBarriers
    L"_6bc6225c", // WaveCircus
    L"_6de4bdbc", // WaveBossSuperchickA
    L"_7ae6c88b", // WaveChickenRings
    L"_83d4e3c9", // WaveSurroundFences
    L"_8421ef62", // WaveUnused2
    L"_885b313b", // WaveUnused4
    L"_896d490f", // WaveInvaders
    L"_909d80ad", // WaveClassicAttack
    L"_90c85843", // WaveSector
    L"_9192a5be", // WaveSpiral
    L"_920eea28", // WaveSweep1
    L"_920eea29", // WaveSweep2
    L"_976538be", // WaveBubbleBath
    L"_9a33369c", // WaveRecursiveSquare
    L"_9f0832a2", // WaveInvaderFlyby
    L"_a0ac96bb", // WaveSafebox
    L"_a4f5b73a", // WaveBossEggCannon
    L"_a82aab7a", // WaveFenceGrid
    L"_ad958d81", // WaveOnslaught360
    L"_b0c24284", // WaveInvaderCrossing
    L"_b3473d2a", // WaveClassicCircular
    L"_b4b0fbe3", // WaveBossCrabA
    L"_b4b0fbe4", // WaveBossCrabB
    L"_b4b0fbe5", // WaveBossCrabC
    L"_b8f6865e", // WaveChickensNChicks
    L"_b9a2eb05", // WaveRollingBall
    L"_bafa8b04", // WaveFortification
    L"_bb5fa7af", // WaveDroidHorizontal
    L"_c38aaa90", // WaveClassicWobble
    L"_c7aabc93", // WaveVendingMachine
    L"_d1ea3f68", // WaveSurroundFootball
    L"_d20e8054", // WaveUnused1
    L"_d3a0dfbe", // WaveSupernovaSafebox
    L"_d7c75250", // WaveChickensNChicks2
    L"_dd5e4a3e", // WaveOverlappingSquares
    L"_e3248247", // WaveDroidSurround
    L"_f0cd7624", // WaveThreeRingCircus
    L"_f2a12288", // WaveClassicInterleaved
    L"_f4ff0a9b", // WaveSurroundMorph
    L"_f6391796", // WaveSupernova
    L"_fbdece32", // WaveFeatherAmbush
    };
    std::sort(names.begin(), names.end());
    return names;
}();
