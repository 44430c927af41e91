#pragma once
// One player profile: name, the identifier that names the player's saved
// missions, career statistics, medals, keys, extras, the chosen difficulty,
// the saved-mission flags and the lives and power level a restored mission
// may give back at most. A slot whose name is empty is free.
#include "engine/core/FixedUTF8String.h"
#include "game/app/GameStatistics.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ProfileData {
public:
    // Stored form (little-endian):
    //   offset  size  field
    //        0   256  name, UTF-8 ended by a zero byte
    //      256     4  profileId
    //      260     4  productCrc
    //      264   264  lifetimeStats
    //      528 95832  waveStats (363 records)
    //    96360     4  keys
    //    96364    60  medals
    //    96424    20  bUnlocked
    //    96444    80  enabled
    //    96524     4  difficulty
    //    96528     2  bHasSavedGame
    //    96530     2  zero
    //    96532     4  carriedLives
    //    96536     4  carriedPowerLevel
    //    96540     4  zero
    // The files of versions 4.03at to 4.15at have a 16-byte name field and
    // end after difficulty with 16 bytes that are not read.
    static constexpr size_t STORED_SIZE = 96544;
    static constexpr size_t OLD_STORED_SIZE = 96304;

    static constexpr int NUMDIFFICULTIES = 3;
    static constexpr int NUMWAVES = 121; // 120 waves and the final merge of a won game
    static constexpr int NUMWAVESTATS = NUMDIFFICULTIES * NUMWAVES;
    static constexpr int NUMMEDALS = 15;
    static constexpr int NUMUNLOCKABLES = 20;
    // The three engine colours, of which at most one is switched on.
    static constexpr int FIRST_SHIP_COLOR = 17;
    static constexpr int MAX_NAME_CHARACTERS = 16;

    // Saved-mission kinds.
    enum { SAVEGAME_WAVE = 0, SAVEGAME_PLANET = 1, NUMSAVEGAMEKINDS = 2 };

    // A free slot: every field zero.
    ProfileData();

    // A fresh profile: empty name, a new profileId, the product's CRC, every
    // other field zero.
    void reset();
    // Draws a new profileId from the private generator.
    void drawProfileId();

    bool isFree() const { return name.bytes[0] == 0; }
    std::wstring getName() const { return name.toWide(); }
    // Stores the name cut to fit its field (255 bytes of UTF-8, whole
    // characters only); the bytes after it are cleared.
    void setName(const std::wstring& text);

    void write(uint8_t* out) const;   // STORED_SIZE bytes
    void read(const uint8_t* in);     // STORED_SIZE bytes
    void readOld(const uint8_t* in);  // OLD_STORED_SIZE bytes of 4.03at-4.15at
    // Brings every field into its domain; logs each change with the slot.
    // Returns how many fields changed.
    int validate(int slot);

    // Saved missions. The content is the game's save packet, opaque here:
    // the saver passes the packet's written bytes (its whole content when it
    // is not writing); the loader builds a packet for reading from the
    // returned bytes. The packet's reader must treat every field as outside
    // input (weapon type, power level, counters, object references) and, on
    // any bad value, drop the save with a log line and start a fresh mission.
    //
    // The saved-mission file of a kind: the profile file's path, then
    // ".W%08x" (wave) or ".P%08x" (planet) with the profileId. Any other
    // kind is a program error.
    std::wstring getSavegameFile(int kind) const;
    // Stores the save packet's bytes as the mission of that kind and sets
    // its flag. The flag is set only when the file was written; a failed
    // write leaves the older file and the flag as they were.
    bool saveSavegamePacket(int kind, const uint8_t* packet, size_t count);
    // The bytes of the saved mission of that kind, or none when there is no
    // usable one (the flag is clear, the file is gone, short or altered).
    // Discarding uses nothing: the file and the flag stay.
    [[nodiscard]] std::optional<std::vector<uint8_t>> loadSavegamePacket(int kind) const;
    // Removes both saved-mission files (when the profile is deleted).
    void deleteSavegameFiles() const;

    FixedUTF8String<256> name;
    uint32_t profileId = 0;
    uint32_t productCrc = 0; // CRC-32 of the product code in UTF-8
    GameStatistics lifetimeStats;
    // Index difficulty * NUMWAVES + wave.
    std::vector<GameStatistics> waveStats;
    int32_t keys = 0; // collected and not yet spent
    int32_t medals[NUMMEDALS] = {};
    bool bUnlocked[NUMUNLOCKABLES] = {};
    int32_t enabled[NUMUNLOCKABLES] = {}; // 1 switched on, 0 off
    int32_t difficulty = 0;               // 0 Rookie, 1 Veteran, 2 Superstar Hero
    bool bHasSavedGame[NUMSAVEGAMEKINDS] = {};
    int32_t carriedLives = 0;
    int32_t carriedPowerLevel = 0;
    int32_t reserved = 0;
};
