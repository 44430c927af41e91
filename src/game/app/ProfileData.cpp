/*
 * Converts a profile to and from its fixed byte form and keeps its fields in range. Both stored
 * forms keep the shared fields in one order, and a ProfileLayout of offsets describes each.
 * readFields walks either layout, while write and read add the name and the fields that only the
 * current form has. readOld fills a fresh profile from an old record, and validate repairs values
 * after loading. The saved-mission helpers name each mission file by profileId and read or write
 * it through SavegameFile.
 */
#include "game/app/ProfileData.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/Product.h"
#include "engine/core/SystemUtils.h"
#include "game/app/SavegameFile.h"
#include "game/app/StoredBytes.h"
#include "platform/System.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace {

// Where the fields sit in the current and in the old stored form.
struct ProfileLayout {
    size_t nameWidth;
    size_t profileId;
    size_t productCrc;
    size_t lifetimeStats;
    size_t waveStats;
    size_t keys;
    size_t medals;
    size_t unlocked;
    size_t enabled;
    size_t difficulty;
};

// The old layout is the current one moved back by 240 bytes, the difference between the 256-byte
// and 16-byte name fields.
constexpr ProfileLayout CURRENT_LAYOUT{256, 256, 260, 264, 528, 96360, 96364, 96424, 96444, 96524};
constexpr ProfileLayout OLD_LAYOUT{16, 16, 20, 24, 288, 96120, 96124, 96184, 96204, 96284};
constexpr size_t OFF_HAS_SAVED_GAME = 96528;
constexpr size_t OFF_CARRIED_LIVES = 96532;
constexpr size_t OFF_CARRIED_POWER_LEVEL = 96536;
constexpr size_t OFF_RESERVED = 96540;

// True when each field starts where the one before it ends: for example, waveStats sits one record
// past lifetimeStats, and keys sits NUMWAVESTATS records past waveStats. The static_asserts stop
// the build if an offset is edited out of step with the sizes.
constexpr bool fieldsFollow(const ProfileLayout& l)
{
    return l.profileId == l.nameWidth && l.productCrc == l.profileId + 4 &&
           l.waveStats == l.lifetimeStats + GameStatistics::STORED_SIZE &&
           l.keys == l.waveStats + ProfileData::NUMWAVESTATS * GameStatistics::STORED_SIZE &&
           l.medals == l.keys + 4 && l.unlocked == l.medals + 4 * ProfileData::NUMMEDALS &&
           l.enabled == l.unlocked + ProfileData::NUMUNLOCKABLES &&
           l.difficulty == l.enabled + 4 * ProfileData::NUMUNLOCKABLES;
}
static_assert(fieldsFollow(CURRENT_LAYOUT) && fieldsFollow(OLD_LAYOUT));
static_assert(CURRENT_LAYOUT.difficulty + 4 == OFF_HAS_SAVED_GAME);
static_assert(OFF_RESERVED + 4 == ProfileData::STORED_SIZE);
static_assert(OLD_LAYOUT.difficulty + 4 + 16 == ProfileData::OLD_STORED_SIZE);

// Covers only the fields both forms share: the name (whose width differs) and the saved-mission
// fields (current form only) are left to the callers.
void readFields(ProfileData& p, const ProfileLayout& l, const uint8_t* in)
{
    p.profileId = stored::getU32(in, l.profileId);
    p.productCrc = stored::getU32(in, l.productCrc);
    p.lifetimeStats.read(in + l.lifetimeStats);
    for (int i = 0; i < ProfileData::NUMWAVESTATS; ++i)
        p.waveStats[i].read(in + l.waveStats + i * GameStatistics::STORED_SIZE);
    p.keys = stored::getI32(in, l.keys);
    for (int i = 0; i < ProfileData::NUMMEDALS; ++i)
        p.medals[i] = stored::getI32(in, l.medals + 4 * i);
    for (int i = 0; i < ProfileData::NUMUNLOCKABLES; ++i)
        p.bUnlocked[i] = stored::getU8(in, l.unlocked + i) != 0;
    for (int i = 0; i < ProfileData::NUMUNLOCKABLES; ++i)
        p.enabled[i] = stored::getI32(in, l.enabled + 4 * i);
    p.difficulty = stored::getI32(in, l.difficulty);
}

// zlib's CRC-32 of the game's name as UTF-8, seeded with the CRC of empty input.
uint32_t computeProductCrc()
{
    std::string code = wideToUtf8(getGameName());
    return static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(code.data()), static_cast<uInt>(code.size())));
}

// Returns true when it changed the value, so callers can add the result to their change count.
bool atLeastZero(int slot, const wchar_t* field, int32_t& v)
{
    if (v >= 0)
        return false;
    ovxLogFrom(L"ProfileData::validate", format(L"Profile %d: stored %s %d is negative; using 0.", slot, field, v));
    v = 0;
    return true;
}

} // namespace

ProfileData::ProfileData() : waveStats(NUMWAVESTATS) {}

void ProfileData::reset()
{
    *this = ProfileData();
    // The default assignment also empties the name, so after reset the slot still counts as free
    // until a name is set.
    drawProfileId();
    productCrc = computeProductCrc();
}

void ProfileData::drawProfileId()
{
    uint32_t x1 = privateRandomStep();
    uint32_t x2 = privateRandomStep();
    // Keeps the upper 16 bits of both draws: those of x2 become the id's upper half and those of
    // x1 its lower half.
    profileId = (x2 & 0xFFFF0000u) | (x1 >> 16);
}

namespace {

// A name holds whole characters: a UTF-16 half has no character of its own.
bool replaceSurrogates(std::wstring& text)
{
    bool bChanged = false;
    for (wchar_t& c : text) {
        // Every code unit in the surrogate range, paired or lone, becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
            bChanged = true;
        }
    }
    return bChanged;
}

} // namespace

void ProfileData::setName(const std::wstring& text)
{
    std::wstring whole = text;
    replaceSurrogates(whole);
    name = FixedUTF8String<256>();
    name = whole;
}

void ProfileData::write(uint8_t* out) const
{
    const ProfileLayout& l = CURRENT_LAYOUT;
    // Zeroing the whole record first fills the gaps the layout leaves, such as the two bytes after
    // bHasSavedGame.
    std::memset(out, 0, STORED_SIZE);
    stored::putText(out, 0, name);
    stored::putU32(out, l.profileId, profileId);
    stored::putU32(out, l.productCrc, productCrc);
    lifetimeStats.write(out + l.lifetimeStats);
    for (int i = 0; i < NUMWAVESTATS; ++i)
        waveStats[i].write(out + l.waveStats + i * GameStatistics::STORED_SIZE);
    stored::putI32(out, l.keys, keys);
    for (int i = 0; i < NUMMEDALS; ++i)
        stored::putI32(out, l.medals + 4 * i, medals[i]);
    for (int i = 0; i < NUMUNLOCKABLES; ++i)
        stored::putBool(out, l.unlocked + i, bUnlocked[i]);
    for (int i = 0; i < NUMUNLOCKABLES; ++i)
        stored::putI32(out, l.enabled + 4 * i, enabled[i]);
    stored::putI32(out, l.difficulty, difficulty);
    for (int k = 0; k < NUMSAVEGAMEKINDS; ++k)
        stored::putBool(out, OFF_HAS_SAVED_GAME + k, bHasSavedGame[k]);
    stored::putI32(out, OFF_CARRIED_LIVES, carriedLives);
    stored::putI32(out, OFF_CARRIED_POWER_LEVEL, carriedPowerLevel);
    stored::putI32(out, OFF_RESERVED, reserved);
}

void ProfileData::read(const uint8_t* in)
{
    stored::getText(in, 0, name);
    readFields(*this, CURRENT_LAYOUT, in);
    for (int k = 0; k < NUMSAVEGAMEKINDS; ++k)
        bHasSavedGame[k] = stored::getU8(in, OFF_HAS_SAVED_GAME + k) != 0;
    carriedLives = stored::getI32(in, OFF_CARRIED_LIVES);
    carriedPowerLevel = stored::getI32(in, OFF_CARRIED_POWER_LEVEL);
    reserved = stored::getI32(in, OFF_RESERVED);
}

void ProfileData::readOld(const uint8_t* in)
{
    *this = ProfileData();
    // The old 16-byte name need not end in a zero byte, so strnlen stops at the field's width.
    const auto* oldName = reinterpret_cast<const char*>(in);
    std::wstring text = utf8ToWide(oldName, strnlen(oldName, OLD_LAYOUT.nameWidth));
    if (text.size() > MAX_NAME_CHARACTERS)
        text.resize(MAX_NAME_CHARACTERS);
    // The saved-mission flags and carried values keep their zero defaults, because the old form
    // has none.
    setName(text);
    readFields(*this, OLD_LAYOUT, in);
}

int ProfileData::validate(int slot)
{
    int changed = stored::terminate(name);
    std::wstring text = getName();
    if (replaceSurrogates(text)) {
        OVX_LOG(L"Profile %d: the stored name holds a UTF-16 half; it is replaced.", slot);
        setName(text);
        ++changed;
    }
    // For example, a stored 5 becomes 2 and a stored -1 becomes 0.
    int32_t d = std::clamp(difficulty, 0, NUMDIFFICULTIES - 1);
    if (d != difficulty) {
        OVX_LOG(L"Profile %d: stored difficulty %d is out of range; using %d.", slot, difficulty, d);
        difficulty = d;
        ++changed;
    }
    changed += atLeastZero(slot, L"keys", keys);
    for (int32_t& m : medals)
        changed += atLeastZero(slot, L"medal count", m);
    changed += atLeastZero(slot, L"carriedLives", carriedLives);
    changed += atLeastZero(slot, L"carriedPowerLevel", carriedPowerLevel);
    for (int32_t& e : enabled) {
        // A nonzero value already reads as switched on, so any value other than 0 or 1 becomes 1;
        // for example, 7 becomes 1.
        if (e != 0 && e != 1) {
            e = 1;
            ++changed;
        }
    }
    bool bColorOn = false;
    // Among the engine colours (slots 17 to 19), only the first one switched on stays on. For
    // example, off, on, on becomes off, on, off.
    for (int i = FIRST_SHIP_COLOR; i < NUMUNLOCKABLES; ++i) {
        if (enabled[i] && bColorOn) {
            OVX_LOG(L"Profile %d: more than one engine colour on; extra %d switched off.", slot, i);
            enabled[i] = 0;
            ++changed;
        }
        bColorOn = bColorOn || enabled[i];
    }
    changed += lifetimeStats.validate();
    for (GameStatistics& s : waveStats)
        changed += s.validate();
    return changed;
}

std::wstring ProfileData::getSavegameFile(int kind) const
{
    const wchar_t* pattern = nullptr;
    switch (kind) {
    case SAVEGAME_WAVE:
        pattern = L"%s.W%08x";
        break;
    case SAVEGAME_PLANET:
        pattern = L"%s.P%08x";
        break;
    default:
        OVX_FAIL(L"Should not be here.");
    }
    // With profileId 0x1a2b, a wave save is "<game name>.pro.W00001a2b" in the user data folder.
    std::wstring profileFile = getUserDataPath() + getGameName() + L".pro";
    return format(pattern, profileFile.c_str(), static_cast<unsigned>(profileId));
}

bool ProfileData::saveSavegamePacket(int kind, const uint8_t* packet, size_t count)
{
    std::wstring path = getSavegameFile(kind);
    if (!SavegameFile::write(path, packet, count)) {
        OVX_LOG(L"Could not save the mission to '%s'; the previous save stays.", path.c_str());
        return false;
    }
    bHasSavedGame[kind] = true;
    return true;
}

std::optional<std::vector<uint8_t>> ProfileData::loadSavegamePacket(int kind) const
{
    std::wstring path = getSavegameFile(kind);
    // A clear flag answers at once, without touching the file.
    if (!bHasSavedGame[kind])
        return std::nullopt;
    std::vector<uint8_t> packet;
    SavegameFile::ReadResult result = SavegameFile::read(path, packet);
    // A missing file returns quietly, before the "Found saved game" line is logged.
    if (result == SavegameFile::ReadResult::MISSING)
        return std::nullopt;
    OVX_LOG(L"Found saved game. Loading...");
    switch (result) {
    case SavegameFile::ReadResult::OK:
        OVX_LOG(L"Done.");
        return packet;
    case SavegameFile::ReadResult::CORRUPTED:
        OVX_LOG(L"Corrupted saved game. Discarding.");
        return std::nullopt;
    default:
        OVX_LOG(L"Invalid saved game. Discarding.");
        return std::nullopt;
    }
}

void ProfileData::deleteSavegameFiles() const
{
    // Only the files are removed; the bHasSavedGame flags are left as they are.
    for (int kind = 0; kind < NUMSAVEGAMEKINDS; ++kind)
        platform::removeFile(wideToUtf8(getSavegameFile(kind)));
}
