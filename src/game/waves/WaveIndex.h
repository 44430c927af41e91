/*
 * Holds the campaign's wave-class table as constexpr data, with lookups by name and by id that
 * work in constant expressions and at run time. indexOf and indexOfId scan CLASSES in order and
 * return -1 on a miss; find and findById turn those indexes into pointers for run-time callers.
 * messageOf maps a WaveSlot to one of a row's four message-id fields, and messageAgrees accepts
 * any id where that field is 0.
 */
#pragma once
// Every wave class of the campaign, one row each: its registered id, the
// wave numbers (and variants) the wave table makes it for, the banner texts
// and clean-sweep offer its constructor sets, the start it shares with
// others, and the ids of its message classes. The rows are data: a wave
// class registers with DEFINE_WAVE_CLASS (WaveClass.h), which takes the id
// from here, and its constructor takes the texts from here
// (applyIndexedSettings). A zero text, message id or an Unlisted start is one
// this table does not hold yet: the class's own file gives it.
#include <cstdint>
#include <string_view>

// The start operations several classes share (WaveStarts.h); Unlisted: the
// class's own, or Wave's when the class overrides none.
enum class WaveStart : int8_t {
    // Unlisted is enumerator 0, so a value-initialized WaveStart reads as Unlisted.
    Unlisted,
    Base,       // Wave::start
    Boss,       // boss flag, Wave::start
    EggCannon,  // boss flag, music 6, Wave::start, scroll angle 0, scale 3
    WideBoss,   // boss flag, Wave::start, scale 2
    WideVariant, // Wave::start, scale 1.5 for variant 1
    Wide,       // Wave::start, scale 1.5
    SafeZone,   // Wave::start, a safe label of radius 100 at the centre
    WiderSecondVariant,         // as WideVariant
    WiderSecondVariantSafeZone, // WideVariant, then the safe label
    Circus,     // Wave::start, scale 1.5, a danger label of radius 250 x scale
    PlainOwn,   // an own start entry that only runs Wave::start
    Supernova,  // the supernova classes' own
};

// The remote operations a wave class may override, one message class each.
enum class WaveSlot { Start, CreateWave, OnStateChange, ClearPlayfield };

// One appearance of a class in the campaign: a wave number and the variant given for it. A class
// that repeats lists several; WaveSafebox, for example, appears at seven waves from 18 to 98 with
// variant 0, then at 108 with variant 1 and 118 with variant 2.
struct WaveUse {
    // int8_t cannot hold numbers above 127; the build check requires each one to be 0 to 119.
    int8_t wave;
    // The build check requires 0 to 7.
    int8_t variant;
};

// Rows in CLASSES are aggregate-initialized by position, so adding or reordering a field means
// rewriting every row.
struct WaveClassInfo {
    // indexOf compares it with the class name as DEFINE_WAVE_CLASS stringizes it, e.g.
    // L"WaveClassicFlag".
    const wchar_t* name;
    // The build checks that no two rows share an id; findById matches it exactly.
    uint32_t classId;
    // Group 3 rows also limit which variants a wave of that class may be given.
    int8_t group;   // 1 to 3
    // Checked both ways at build time: a true flag needs classIdOf(name) to equal classId, and a
    // false one, as for WaveBossInfinichick, needs them to differ.
    bool bNameHash; // classId is the hash of the name (else the listed id holds)
    // How many entries of uses are filled, 0 to 9; 0 marks a class the campaign never schedules,
    // such as the WaveUnused rows.
    int8_t numUses;
    WaveUse uses[9];
    // Text ids may repeat across rows: WaveChickensNChicks and WaveChickensNChicks2 share title
    // 1482, and both Safebox rows share 1535 and 1536.
    int32_t preTitleText;
    int32_t titleText;
    int32_t subtitleText;
    bool bCleanSweepOffered;
    // Several rows share one value: WaveBossChef, WaveBossCrabA and WaveBossCrabB all use Boss,
    // while WaveBossCrabC's is Unlisted.
    WaveStart start;
    // messageOf reads these four fields; a 0 lets DEFINE_WAVE_MESSAGE register any id for that
    // slot.
    uint32_t createWaveMessage;
    uint32_t startMessage;
    uint32_t stateChangeMessage;
    uint32_t clearPlayfieldMessage;
};

namespace WaveIndex {

// Groups 1 and 2 by their class names, then group 3.
inline constexpr WaveClassInfo CLASSES[] = {
    {L"WaveUnused1", 0xd20e8054u, 1, false, 0, {}, 0, 0, 0, false, WaveStart::Unlisted, 0x353c78feu, 0x109119c5u, 0, 0},
    {L"WaveBarrierIntroduction", 0x4b30de1cu, 1, true, 1, {{11, 0}}, 0, 1480, 0, true, WaveStart::Unlisted, 0xa1f70e46u, 0, 0, 0},
    {L"WaveBossAppleCore", 0x35f4e605u, 1, true, 1, {{79, 0}}, 0, 1473, 0, true, WaveStart::Unlisted, 0x3113778fu, 0x103edab6u, 0, 0},
    {L"WaveBossChef", 0x5acee560u, 1, true, 1, {{99, 0}}, 0, 1474, 0, false, WaveStart::Boss, 0x7a18398au, 0x55219ed1u, 0, 0},
    {L"WaveBossCrabA", 0xb4b0fbe3u, 1, true, 1, {{19, 0}}, 0, 1465, 0, false, WaveStart::Boss, 0xed91d4adu, 0x970c8b14u, 0, 0},
    {L"WaveBossCrabB", 0xb4b0fbe4u, 1, true, 1, {{49, 0}}, 0, 1470, 0, false, WaveStart::Boss, 0x1e85320eu, 0x3a53f8d5u, 0, 0},
    {L"WaveBossCrabC", 0xb4b0fbe5u, 1, true, 1, {{89, 0}}, 0, 1475, 0, false, WaveStart::Unlisted, 0x4f788f6fu, 0xdd9b6696u, 0, 0},
    {L"WaveBossEggCannon", 0xa4f5b73au, 1, true, 1, {{119, 0}}, 0, 1477, 0, false, WaveStart::EggCannon, 0x11b1fda4u, 0xdda324abu, 0, 0},
    {L"WaveBossEggCity", 0x25878816u, 1, true, 1, {{59, 0}}, 0, 1471, 0, false, WaveStart::Unlisted, 0xa9e62400u, 0x0e5ffd87u, 0, 0},
    {L"WaveBossInfinichick", 0x6243b149u, 1, false, 1, {{39, 0}}, 0, 1469, 0, false, WaveStart::WideBoss, 0x14b05953u, 0x1a2795fau, 0, 0},
    {L"WaveBossInvader", 0x6ae46333u, 1, true, 1, {{69, 0}}, 0, 1472, 0, false, WaveStart::Boss, 0x1a35b2fdu, 0x1eb78764u, 0, 0},
    {L"WaveBossMotherHen4", 0x30ef4aa8u, 1, true, 1, {{29, 0}}, 0, 1466, 0, false, WaveStart::EggCannon, 0x02c61cd2u, 0x37501d19u, 0x6714c5cfu, 0},
    {L"WaveBossMultiplicity", 0x0ae97293u, 1, true, 1, {{109, 0}}, 0, 1476, 0, false, WaveStart::WideBoss, 0x4343e4ddu, 0x705eed44u, 0, 0x924d9dddu},
    {L"WaveBossSuperchickA", 0x6de4bdbcu, 1, false, 1, {{9, 0}}, 0, 1464, 0, false, WaveStart::Unlisted, 0x5f64d7e6u, 0x1dc3efadu, 0x4d889863u, 0},
    {L"WaveBubbleBath", 0x976538beu, 1, true, 1, {{56, 0}}, 0, 1478, 0, false, WaveStart::Unlisted, 0xff317f28u, 0, 0, 0},
    {L"WaveUnused2", 0x8421ef62u, 1, false, 0, {}, 0, 0, 0, false, WaveStart::Unlisted, 0xe711e3ccu, 0, 0, 0},
    {L"WaveBulletSpray", 0x54dc94cau, 1, true, 1, {{41, 0}}, 0, 1479, 0, false, WaveStart::Base, 0x4d995834u, 0, 0, 0},
    {L"WaveChickenRings", 0x7ae6c88bu, 1, true, 2, {{7, 0}, {113, 1}}, 0, 1481, 0, false, WaveStart::WideVariant, 0x50043dd5u, 0x75e8433cu, 0, 0},
    {L"WaveChickensNChicks", 0xb8f6865eu, 1, true, 1, {{5, 0}}, 0, 1482, 0, false, WaveStart::Base, 0x18cab748u, 0, 0, 0},
    {L"WaveChickensNChicks2", 0xd7c75250u, 1, true, 1, {{105, 0}}, 0, 1482, 0, false, WaveStart::Wide, 0x4e04547au, 0xc05313c1u, 0, 0},
    {L"WaveCircus", 0x6bc6225cu, 1, true, 1, {{1, 0}}, 0, 1483, 0, true, WaveStart::Base, 0xce379806u, 0, 0, 0},
    {L"WaveUnused3", 0x644c948bu, 1, false, 0, {}, 0, 0, 0, false, WaveStart::Unlisted, 0x2c436f55u, 0, 0, 0},
    {L"WaveClassic2x2A", 0x47545672u, 1, true, 1, {{16, 0}}, 0, 1484, 0, false, WaveStart::Base, 0x00cbc0dcu, 0, 0, 0},
    {L"WaveClassic2x2B", 0x47545673u, 1, true, 1, {{43, 0}}, 0, 1485, 0, false, WaveStart::Base, 0x31bf1e3du, 0, 0, 0},
    {L"WaveClassic2x2C", 0x47545674u, 1, true, 1, {{82, 0}}, 0, 1486, 0, false, WaveStart::Wide, 0x62b27b9eu, 0xd3b79865u, 0, 0},
    {L"WaveClassicAttack", 0x909d80adu, 1, true, 1, {{80, 0}}, 1487, 1488, 1489, false, WaveStart::Base, 0x189d1937u, 0, 0, 0},
    {L"WaveClassicCircular", 0xb3473d2au, 1, true, 1, {{20, 0}}, 0, 1490, 0, false, WaveStart::Unlisted, 0x076c1694u, 0xbec9d79bu, 0, 0},
    {L"WaveClassicComb", 0x475d8a56u, 1, true, 1, {{25, 0}}, 0, 1491, 0, false, WaveStart::Base, 0x5d8e3e40u, 0, 0, 0},
    {L"WaveClassicFlag", 0x475f212fu, 1, true, 1, {{0, 0}}, 0, 1492, 0, false, WaveStart::Base, 0xd1f03b79u, 0, 0, 0},
    {L"WaveClassicInterleaved", 0xf2a12288u, 1, true, 2, {{50, 0}, {110, 1}}, 0, 1493, 0, true, WaveStart::Base, 0x2a721ab2u, 0, 0, 0},
    {L"WaveClassicSwoop", 0x3434cacdu, 1, true, 1, {{40, 0}}, 0, 1494, 0, false, WaveStart::Base, 0x620b12d7u, 0, 0, 0},
    {L"WaveClassicWobble", 0xc38aaa90u, 1, true, 2, {{10, 0}, {100, 1}}, 0, 1495, 0, false, WaveStart::Unlisted, 0xdf2a6f3au, 0x96643681u, 0, 0},
    {L"WaveCyclone", 0x08d25e00u, 1, true, 2, {{57, 0}, {103, 1}}, 0, 1496, 0, false, WaveStart::Unlisted, 0xb53021aau, 0, 0, 0},
    {L"WaveDescendingBarriers", 0x6ae860c1u, 1, true, 2, {{24, 0}, {101, 1}}, 0, 1497, 0, true, WaveStart::Unlisted, 0x5f26634bu, 0, 0, 0},
    {L"WaveDescendingFencePairs", 0x6a14a7c7u, 2, true, 2, {{15, 0}, {104, 1}}, 0, 1498, 0, true, WaveStart::WideVariant, 0x060c4391u, 0xd2153f78u, 0, 0},
    {L"WaveDroidAttack", 0x2a8bdd7du, 2, true, 1, {{92, 1}}, 0, 1499, 1500, true, WaveStart::Unlisted, 0x8455eb07u, 0xf3923b2eu, 0, 0},
    {L"WaveDroidHorizontal", 0xbb5fa7afu, 2, true, 2, {{90, 0}, {95, 1}}, 0, 1501, 0, true, WaveStart::Unlisted, 0x039dc3f9u, 0x786fc6e0u, 0, 0x791a0979u},
    {L"WaveDroidRows", 0x1976ae30u, 2, true, 1, {{94, 0}}, 0, 1504, 0, false, WaveStart::Unlisted, 0x9d575cdau, 0x375dc021u, 0, 0},
    {L"WaveDroidsPath", 0x484d2fe5u, 2, false, 2, {{93, 0}, {97, 1}}, 0, 1502, 0, true, WaveStart::Unlisted, 0x35e44fefu, 0x19b55716u, 0, 0},
    {L"WaveDroidSurround", 0xe3248247u, 2, true, 2, {{91, 0}, {96, 1}}, 0, 1503, 0, true, WaveStart::Unlisted, 0xce87a691u, 0x42f9c278u, 0, 0},
    {L"WaveEggShellIntroduction", 0x6245c760u, 2, false, 1, {{3, 0}}, 0, 1505, 0, false, WaveStart::SafeZone, 0x975ed18au, 0x080136d1u, 0, 0},
    {L"WaveEggShells", 0x16f368d1u, 2, false, 1, {{26, 0}}, 0, 1506, 0, false, WaveStart::Unlisted, 0x503990dbu, 0, 0, 0},
    {L"WaveEnemyCrossing", 0x257f2419u, 2, true, 1, {{27, 0}}, 0, 1507, 0, true, WaveStart::Unlisted, 0xd9fe4123u, 0, 0, 0},
    {L"WaveFeatherAmbush", 0xfbdece32u, 2, true, 2, {{32, 2}, {35, 5}}, 0, 1513, 1514, true, WaveStart::Unlisted, 0xfac3c99cu, 0xe8ed0da3u, 0, 0},
    {L"WaveFeatherBelt", 0x506500d9u, 2, true, 6, {{30, 0}, {31, 1}, {33, 3}, {34, 4}, {36, 6}, {37, 7}}, 0, 0, 0, true, WaveStart::Unlisted, 0x8dc8bce3u, 0x52d80f8au, 0, 0},
    {L"WaveFenceBarrier", 0x661324bbu, 2, true, 1, {{42, 0}}, 0, 1515, 0, true, WaveStart::Unlisted, 0x0ae09c05u, 0xc6ea336cu, 0, 0},
    {L"WaveFenceGrid", 0xa82aab7au, 2, true, 2, {{53, 0}, {85, 1}}, 0, 1516, 0, true, WaveStart::WideVariant, 0x5fcc37e4u, 0xcd6e36ebu, 0, 0},
    {L"WaveFortification", 0xbafa8b04u, 2, true, 2, {{54, 0}, {114, 1}}, 0, 1517, 1518, true, WaveStart::Unlisted, 0x13349f2eu, 0, 0, 0},
    {L"WaveGyroscopeMalfunction", 0x6862ba6eu, 2, true, 1, {{22, 0}}, 0, 1519, 0, false, WaveStart::Unlisted, 0xc2ecffd8u, 0x4a336a5fu, 0, 0},
    {L"WaveInvaderCrossing", 0xb0c24284u, 2, true, 3, {{62, 0}, {65, 1}, {68, 2}}, 1521, 1522, 0, true, WaveStart::Unlisted, 0xb868cfaeu, 0x03c63275u, 0, 0},
    {L"WaveInvaderFlyby", 0x9f0832a2u, 2, true, 3, {{61, 0}, {64, 1}, {67, 2}}, 0, 1524, 0, true, WaveStart::Unlisted, 0x280ccb8cu, 0xfea60993u, 0, 0},
    {L"WaveInvaders", 0x896d490fu, 2, true, 3, {{60, 0}, {63, 1}, {66, 2}}, 0, 1520, 0, true, WaveStart::Unlisted, 0x1d6f91d9u, 0, 0, 0},
    {L"WaveOnslaught360", 0xad958d81u, 2, true, 1, {{4, 0}}, 0, 1528, 1529, true, WaveStart::Base, 0x174c3d0bu, 0, 0, 0},
    {L"WaveOverlappingSquares", 0xdd5e4a3eu, 2, true, 1, {{102, 0}}, 0, 1530, 0, false, WaveStart::Wide, 0xa54d44a8u, 0xb64f3d2fu, 0, 0},
    {L"WaveRecursiveBall", 0x01bfeaa6u, 2, true, 2, {{23, 0}, {81, 1}}, 0, 1531, 0, true, WaveStart::WideVariant, 0xbe81b590u, 0xf0ece517u, 0, 0},
    {L"WaveRecursiveSquare", 0x9a33369cu, 3, true, 2, {{46, 0}, {107, 1}}, 0, 1532, 0, false, WaveStart::Base, 0x67aa04c6u, 0, 0, 0},
    {L"WaveRollingBall", 0xb9a2eb05u, 3, true, 1, {{86, 0}}, 0, 1533, 0, false, WaveStart::Base, 0x7414738fu, 0, 0, 0},
    {L"WaveRoulette", 0x232ab307u, 3, true, 2, {{51, 0}, {112, 1}}, 0, 1534, 0, true, WaveStart::SafeZone, 0x441bd0d1u, 0xd738c4b8u, 0, 0},
    {L"WaveSafebox", 0xa0ac96bbu, 3, true, 9, {{18, 0}, {28, 0}, {38, 0}, {48, 0}, {58, 0}, {88, 0}, {98, 0}, {108, 1}, {118, 2}}, 1535, 1536, 0, false, WaveStart::Base, 0x6efc8f85u, 0, 0, 0},
    {L"WaveSafeboxTargetPractice", 0x3e909cfdu, 3, false, 1, {{8, 0}}, 1535, 1536, 0, false, WaveStart::Base, 0x01291e87u, 0, 0xef876764u, 0},
    {L"WaveSector", 0x90c85843u, 3, true, 1, {{2, 0}}, 0, 1537, 0, false, WaveStart::Base, 0x1be7ef8du, 0, 0, 0},
    {L"WaveShootAndScoot", 0x25e2627bu, 3, true, 2, {{44, 0}, {83, 1}}, 0, 1538, 0, true, WaveStart::WiderSecondVariant, 0xa4487e45u, 0xb701edacu, 0, 0},
    {L"WaveSpiral", 0x9192a5beu, 3, true, 1, {{6, 0}}, 0, 1539, 0, true, WaveStart::SafeZone, 0x8275fa28u, 0xc5fe02afu, 0, 0},
    {L"WaveSupernova", 0xf6391796u, 3, true, 8, {{70, 0}, {71, 1}, {72, 2}, {73, 3}, {74, 4}, {75, 5}, {76, 6}, {77, 7}}, 0, 1541, 0, true, WaveStart::Supernova, 0x0f1d5a80u, 0x9a19a407u, 0, 0},
    {L"WaveSupernovaSafebox", 0xd3a0dfbeu, 3, true, 1, {{78, 0}}, 1540, 1545, 1546, false, WaveStart::Supernova, 0xa33de128u, 0x841089afu, 0, 0},
    {L"WaveSurroundFences", 0x83d4e3c9u, 3, true, 1, {{47, 0}}, 0, 1547, 0, false, WaveStart::Base, 0x5eb91f53u, 0, 0, 0},
    {L"WaveSurroundFootball", 0xd1ea3f68u, 3, true, 2, {{55, 0}, {111, 1}}, 0, 1548, 0, true, WaveStart::SafeZone, 0x5329e292u, 0x3d430ad9u, 0, 0},
    {L"WaveSurroundMorph", 0xf4ff0a9bu, 3, true, 2, {{13, 0}, {87, 1}}, 0, 1549, 0, true, WaveStart::WiderSecondVariantSafeZone, 0x1d97d265u, 0x10124dccu, 0, 0},
    {L"WaveSweep1", 0x920eea28u, 3, true, 2, {{14, 0}, {84, 1}}, 0, 1550, 0, false, WaveStart::WiderSecondVariantSafeZone, 0xa7046852u, 0x8434b899u, 0, 0},
    {L"WaveSweep2", 0x920eea29u, 3, true, 2, {{52, 0}, {116, 1}}, 0, 1551, 0, false, WaveStart::WiderSecondVariantSafeZone, 0xd7f7c5b3u, 0x277c265au, 0, 0},
    {L"WaveSwimming", 0x5b56d25eu, 3, true, 1, {{12, 0}}, 0, 1552, 0, true, WaveStart::Base, 0xa3cb4bc8u, 0, 0, 0},
    {L"WaveThreeRingCircus", 0xf0cd7624u, 3, true, 1, {{117, 0}}, 0, 1553, 0, true, WaveStart::Circus, 0x0f487f4eu, 0x42933e15u, 0, 0},
    {L"WaveUnused4", 0x885b313bu, 3, false, 0, {}, 0, 0, 0, false, WaveStart::PlainOwn, 0xe8807105u, 0x28f5e86cu, 0, 0},
    {L"WaveUfoIntroduction", 0x4c84047fu, 3, false, 1, {{21, 0}}, 0, 1554, 0, true, WaveStart::Base, 0x518c7ec9u, 0, 0, 0},
    {L"WaveVendingMachine", 0xc7aabc93u, 3, true, 2, {{17, 0}, {115, 1}}, 0, 1555, 0, true, WaveStart::Base, 0x6a3fa5ddu, 0, 0, 0},
    {L"WaveVendingRows", 0x2d9f52c9u, 3, true, 2, {{45, 0}, {106, 1}}, 0, 1556, 0, true, WaveStart::Base, 0x5775f8d3u, 0, 0, 0},
};
// Counted from the array, so a new row raises it; the build check in WaveIndex.cpp pins it to 76.
inline constexpr int NUM_CLASSES = static_cast<int>(sizeof(CLASSES) / sizeof(CLASSES[0]));

// Rows by index, so that the build can check them (-1: no row). Compile-time
// checks compare indexes, never pointers: the sanitizer build cannot fold a
// pointer compared with null.
constexpr int indexOf(std::wstring_view name)
{
    // Scans in order and the first match wins; every step is constexpr, so static_assert can use
    // it.
    for (int i = 0; i < NUM_CLASSES; ++i)
        if (name == CLASSES[i].name)
            return i;
    // A miss gives -1, which the first static_assert of DEFINE_WAVE_CLASS turns into a build
    // error.
    return -1;
}

constexpr int indexOfId(uint32_t id)
{
    // The ids are unique by the build check, so at most one row can match.
    for (int i = 0; i < NUM_CLASSES; ++i)
        if (CLASSES[i].classId == id)
            return i;
    return -1;
}

// Returns a pointer into the static table, valid for the program's whole life, or nullptr for an
// unknown name.
inline const WaveClassInfo* find(std::wstring_view name)
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &CLASSES[i];
}

// applyIndexedSettings and the group-3 variant check call this with the wave's runtime class id;
// on nullptr the first leaves the wave's settings as they are and the second accepts any variant.
inline const WaveClassInfo* findById(uint32_t id)
{
    const int i = indexOfId(id);
    return i < 0 ? nullptr : &CLASSES[i];
}

// Example: for the WaveClassicFlag row, CreateWave gives its createWaveMessage and Start gives 0,
// because that row holds no start message.
constexpr uint32_t messageOf(const WaveClassInfo& c, WaveSlot slot)
{
    switch (slot) {
    case WaveSlot::Start:
        return c.startMessage;
    case WaveSlot::CreateWave:
        return c.createWaveMessage;
    case WaveSlot::OnStateChange:
        return c.stateChangeMessage;
    case WaveSlot::ClearPlayfield:
        return c.clearPlayfieldMessage;
    }
    // Reached only for a WaveSlot value outside the four enumerators, such as one made by a cast;
    // 0 then reads as no listed id.
    return 0;
}

// The class is listed, and a message id the row holds is `id`.
constexpr bool messageAgrees(std::wstring_view name, WaveSlot slot, uint32_t id)
{
    // Example: DEFINE_WAVE_MESSAGE(WaveClassicFlag, CreateWave, id) passes only when id equals the
    // row's createWaveMessage. The same line for Start passes with any id, since that field is 0.
    // A class with no row fails for every slot.
    const int i = indexOf(name);
    return i >= 0 && (messageOf(CLASSES[i], slot) == 0 || messageOf(CLASSES[i], slot) == id);
}

} // namespace WaveIndex
