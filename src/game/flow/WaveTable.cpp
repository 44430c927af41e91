#include "game/flow/WaveTable.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"

namespace WaveTable {

namespace {

// Class id and variant by wave number. Seven ids are not the hash of the
// class name in the comment: the wave classes register under these.
constexpr Entry TABLE[NUM_WAVES] = {
    {0x475f212f, 0}, // 0 WaveClassicFlag
    {0x6bc6225c, 0}, // 1 WaveCircus
    {0x90c85843, 0}, // 2 WaveSector
    {0x6245c760, 0}, // 3 WaveEggShellIntroduction
    {0xad958d81, 0}, // 4 WaveOnslaught360
    {0xb8f6865e, 0}, // 5 WaveChickensNChicks
    {0x9192a5be, 0}, // 6 WaveSpiral
    {0x7ae6c88b, 0}, // 7 WaveChickenRings
    {0x3e909cfd, 0}, // 8 WaveSafeboxTargetPractice
    {0x6de4bdbc, 0}, // 9 WaveBossSuperchickA
    {0xc38aaa90, 0}, // 10 WaveClassicWobble
    {0x4b30de1c, 0}, // 11 WaveBarrierIntroduction
    {0x5b56d25e, 0}, // 12 WaveSwimming
    {0xf4ff0a9b, 0}, // 13 WaveSurroundMorph
    {0x920eea28, 0}, // 14 WaveSweep1
    {0x6a14a7c7, 0}, // 15 WaveDescendingFencePairs
    {0x47545672, 0}, // 16 WaveClassic2x2A
    {0xc7aabc93, 0}, // 17 WaveVendingMachine
    {0xa0ac96bb, 0}, // 18 WaveSafebox
    {0xb4b0fbe3, 0}, // 19 WaveBossCrabA
    {0xb3473d2a, 0}, // 20 WaveClassicCircular
    {0x4c84047f, 0}, // 21 WaveUfoIntroduction
    {0x6862ba6e, 0}, // 22 WaveGyroscopeMalfunction
    {0x01bfeaa6, 0}, // 23 WaveRecursiveBall
    {0x6ae860c1, 0}, // 24 WaveDescendingBarriers
    {0x475d8a56, 0}, // 25 WaveClassicComb
    {0x16f368d1, 0}, // 26 WaveEggShells
    {0x257f2419, 0}, // 27 WaveEnemyCrossing
    {0xa0ac96bb, 0}, // 28 WaveSafebox
    {0x30ef4aa8, 0}, // 29 WaveBossMotherHen4
    {0x506500d9, 0}, // 30 WaveFeatherBelt
    {0x506500d9, 1}, // 31 WaveFeatherBelt
    {0xfbdece32, 2}, // 32 WaveFeatherAmbush
    {0x506500d9, 3}, // 33 WaveFeatherBelt
    {0x506500d9, 4}, // 34 WaveFeatherBelt
    {0xfbdece32, 5}, // 35 WaveFeatherAmbush
    {0x506500d9, 6}, // 36 WaveFeatherBelt
    {0x506500d9, 7}, // 37 WaveFeatherBelt
    {0xa0ac96bb, 0}, // 38 WaveSafebox
    {0x6243b149, 0}, // 39 WaveBossInfinichick
    {0x3434cacd, 0}, // 40 WaveClassicSwoop
    {0x54dc94ca, 0}, // 41 WaveBulletSpray
    {0x661324bb, 0}, // 42 WaveFenceBarrier
    {0x47545673, 0}, // 43 WaveClassic2x2B
    {0x25e2627b, 0}, // 44 WaveShootAndScoot
    {0x2d9f52c9, 0}, // 45 WaveVendingRows
    {0x9a33369c, 0}, // 46 WaveRecursiveSquare
    {0x83d4e3c9, 0}, // 47 WaveSurroundFences
    {0xa0ac96bb, 0}, // 48 WaveSafebox
    {0xb4b0fbe4, 0}, // 49 WaveBossCrabB
    {0xf2a12288, 0}, // 50 WaveClassicInterleaved
    {0x232ab307, 0}, // 51 WaveRoulette
    {0x920eea29, 0}, // 52 WaveSweep2
    {0xa82aab7a, 0}, // 53 WaveFenceGrid
    {0xbafa8b04, 0}, // 54 WaveFortification
    {0xd1ea3f68, 0}, // 55 WaveSurroundFootball
    {0x976538be, 0}, // 56 WaveBubbleBath
    {0x08d25e00, 0}, // 57 WaveCyclone
    {0xa0ac96bb, 0}, // 58 WaveSafebox
    {0x25878816, 0}, // 59 WaveBossEggCity
    {0x896d490f, 0}, // 60 WaveInvaders
    {0x9f0832a2, 0}, // 61 WaveInvaderFlyby
    {0xb0c24284, 0}, // 62 WaveInvaderCrossing
    {0x896d490f, 1}, // 63 WaveInvaders
    {0x9f0832a2, 1}, // 64 WaveInvaderFlyby
    {0xb0c24284, 1}, // 65 WaveInvaderCrossing
    {0x896d490f, 2}, // 66 WaveInvaders
    {0x9f0832a2, 2}, // 67 WaveInvaderFlyby
    {0xb0c24284, 2}, // 68 WaveInvaderCrossing
    {0x6ae46333, 0}, // 69 WaveBossInvader
    {0xf6391796, 0}, // 70 WaveSupernova
    {0xf6391796, 1}, // 71 WaveSupernova
    {0xf6391796, 2}, // 72 WaveSupernova
    {0xf6391796, 3}, // 73 WaveSupernova
    {0xf6391796, 4}, // 74 WaveSupernova
    {0xf6391796, 5}, // 75 WaveSupernova
    {0xf6391796, 6}, // 76 WaveSupernova
    {0xf6391796, 7}, // 77 WaveSupernova
    {0xd3a0dfbe, 0}, // 78 WaveSupernovaSafebox
    {0x35f4e605, 0}, // 79 WaveBossAppleCore
    {0x909d80ad, 0}, // 80 WaveClassicAttack
    {0x01bfeaa6, 1}, // 81 WaveRecursiveBall
    {0x47545674, 0}, // 82 WaveClassic2x2C
    {0x25e2627b, 1}, // 83 WaveShootAndScoot
    {0x920eea28, 1}, // 84 WaveSweep1
    {0xa82aab7a, 1}, // 85 WaveFenceGrid
    {0xb9a2eb05, 0}, // 86 WaveRollingBall
    {0xf4ff0a9b, 1}, // 87 WaveSurroundMorph
    {0xa0ac96bb, 0}, // 88 WaveSafebox
    {0xb4b0fbe5, 0}, // 89 WaveBossCrabC
    {0xbb5fa7af, 0}, // 90 WaveDroidHorizontal
    {0xe3248247, 0}, // 91 WaveDroidSurround
    {0x2a8bdd7d, 1}, // 92 WaveDroidAttack
    {0x484d2fe5, 0}, // 93 WaveDroidsPath
    {0x1976ae30, 0}, // 94 WaveDroidRows
    {0xbb5fa7af, 1}, // 95 WaveDroidHorizontal
    {0xe3248247, 1}, // 96 WaveDroidSurround
    {0x484d2fe5, 1}, // 97 WaveDroidsPath
    {0xa0ac96bb, 0}, // 98 WaveSafebox
    {0x5acee560, 0}, // 99 WaveBossChef
    {0xc38aaa90, 1}, // 100 WaveClassicWobble
    {0x6ae860c1, 1}, // 101 WaveDescendingBarriers
    {0xdd5e4a3e, 0}, // 102 WaveOverlappingSquares
    {0x08d25e00, 1}, // 103 WaveCyclone
    {0x6a14a7c7, 1}, // 104 WaveDescendingFencePairs
    {0xd7c75250, 0}, // 105 WaveChickensNChicks2
    {0x2d9f52c9, 1}, // 106 WaveVendingRows
    {0x9a33369c, 1}, // 107 WaveRecursiveSquare
    {0xa0ac96bb, 1}, // 108 WaveSafebox
    {0x0ae97293, 0}, // 109 WaveBossMultiplicity
    {0xf2a12288, 1}, // 110 WaveClassicInterleaved
    {0xd1ea3f68, 1}, // 111 WaveSurroundFootball
    {0x232ab307, 1}, // 112 WaveRoulette
    {0x7ae6c88b, 1}, // 113 WaveChickenRings
    {0xbafa8b04, 1}, // 114 WaveFortification
    {0xc7aabc93, 1}, // 115 WaveVendingMachine
    {0x920eea29, 1}, // 116 WaveSweep2
    {0xf0cd7624, 0}, // 117 WaveThreeRingCircus
    {0xa0ac96bb, 2}, // 118 WaveSafebox
    {0xa4f5b73a, 0}, // 119 WaveBossEggCannon
};

} // namespace

Entry lookup(int wave)
{
    if (static_cast<unsigned>(wave) >= static_cast<unsigned>(NUM_WAVES))
        OVX_FAIL(L"Unknown wave.");
    return TABLE[wave];
}

} // namespace WaveTable
