/*
 * Keeps the table of NUMPROFILES player profiles and the index of the current one, and moves the
 * table to and from one record file in the user data folder. The constructor imports profiles from
 * an older version's folder only when no file of this version exists, then loads the current file
 * over them. Validation then packs the used profiles into the first slots. Creating, deleting and
 * switching profiles update currentProfile and clear the highlighted high score. The destructor
 * saves, unless the manager was made detached and so has no file.
 */
#include "game/app/ProfileManager.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Product.h"
#include "engine/core/SaveBlock.h"
#include "engine/core/SystemUtils.h"
#include "game/app/StoredBytes.h"
#include "game/app/StoredRecordFile.h"

#include <algorithm>
#include <utility>

namespace {

// The current slot is an int32 at offset 0; the profiles follow from offset 8, each
// ProfileData::STORED_SIZE bytes long.
constexpr size_t OFF_CURRENT_PROFILE = 0;
constexpr size_t OFF_PROFILES = 8;
constexpr size_t OLD_OFF_CURRENT_PROFILE = 4;

// The versions whose profiles are imported, newest first. Only 4.16at has
// the current form.
constexpr const wchar_t* OLDER_VERSIONS[] = {L"4.16at", L"4.15at", L"4.13at", L"4.12at", L"4.11at", L"4.10at",
                                             L"4.07at", L"4.06at", L"4.05at", L"4.04at", L"4.03at"};
constexpr const wchar_t* CURRENT_FORM_VERSION = L"4.16at";

std::wstring profileFileName()
{
    return getGameName() + L".pro";
}

} // namespace

ProfileManager::ProfileManager() : file(std::make_unique<StoredRecordFile>(getUserDataPath(), profileFileName()))
{
    // The import is only worth its reads when there is nothing of this
    // version to load over it.
    if (!file->exists())
        importOlderProfiles();
    // When no file of this version exists, load returns false and leaves the imported profiles, or
    // the default free slots, as they are. onCurrentProfileChanged then cuts the current name and
    // logs it.
    load();
    onCurrentProfileChanged();
}

// A detached manager has no file: load and save return false, and the destructor does not save.
ProfileManager::ProfileManager(DetachedTag) {}

ProfileManager::~ProfileManager()
{
    if (file)
        save();
}

bool ProfileManager::load()
{
    if (!file)
        return false;
    std::vector<uint8_t> bytes(STORED_SIZE);
    if (file->load(GAME_VERSION, bytes) != StoredRecordFile::LoadResult::LOADED)
        return false;
    fromBytes(bytes.data());
    // Loaded values are brought into range, and the slots packed, before anything reads them.
    validate();
    return true;
}

bool ProfileManager::save()
{
    if (!file)
        return false;
    return file->save(GAME_VERSION, toBytes());
}

void ProfileManager::importOlderProfiles()
{
    std::wstring folder = getUserDataPath();
    // The first version in the list whose file loads is used, and no older folder is read after
    // it.
    for (const wchar_t* version : OLDER_VERSIONS) {
        bool bCurrentForm = std::wstring(version) == CURRENT_FORM_VERSION;
        // The current form gets the manager's full table size; older forms get its old size, with
        // profiles ProfileData::OLD_STORED_SIZE bytes apart.
        std::vector<uint8_t> bytes(bCurrentForm ? STORED_SIZE : OLD_STORED_SIZE);
        // The save block adds the "/" between folder and name.
        if (!loadCompressedFile(folder + L"../" + version, profileFileName(), version, bytes.data(), bytes.size()))
            continue;
        if (bCurrentForm)
            upgradeFrom416toCurrent(bytes.data());
        else
            upgradeFrom403_415toCurrent(bytes.data());
        // Imported values pass through the same repair as loaded ones.
        validate();
        return;
    }
}

void ProfileManager::upgradeFrom416toCurrent(const uint8_t* old)
{
    fromBytes(old);
    OVX_LOG(L"Upgrade successful.");
}

void ProfileManager::upgradeFrom403_415toCurrent(const uint8_t* old)
{
    // In the old table the current slot sits at offset 4, while the profiles still start at offset
    // 8.
    currentProfile = stored::getI32(old, OLD_OFF_CURRENT_PROFILE);
    for (int i = 0; i < NUMPROFILES; ++i)
        profiles[i].readOld(old + OFF_PROFILES + i * ProfileData::OLD_STORED_SIZE);
    OVX_LOG(L"Upgrade successful.");
}

std::vector<uint8_t> ProfileManager::toBytes() const
{
    // The buffer is zero-filled, so bytes 4 to 7, between the current slot and the first profile,
    // stay zero.
    std::vector<uint8_t> bytes(STORED_SIZE, 0);
    stored::putI32(bytes.data(), OFF_CURRENT_PROFILE, currentProfile);
    for (int i = 0; i < NUMPROFILES; ++i)
        profiles[i].write(bytes.data() + OFF_PROFILES + i * ProfileData::STORED_SIZE);
    return bytes;
}

void ProfileManager::fromBytes(const uint8_t* bytes)
{
    currentProfile = stored::getI32(bytes, OFF_CURRENT_PROFILE);
    for (int i = 0; i < NUMPROFILES; ++i)
        profiles[i].read(bytes + OFF_PROFILES + i * ProfileData::STORED_SIZE);
}

int ProfileManager::validate()
{
    int changed = 0;
    if (currentProfile < 0 || currentProfile >= NUMPROFILES) {
        OVX_LOG(L"Stored current profile %d is no slot; using 0.", currentProfile);
        currentProfile = 0;
        ++changed;
    }
    for (int i = 0; i < NUMPROFILES; ++i)
        changed += profiles[i].validate(i);
    // The screens count on the used profiles filling slots 0 to count - 1:
    // a free slot between used ones is closed, and the current player stays
    // current.
    int used = 0;
    // For example, slots 0 to 2 holding used, free, used: slot 2 swaps into slot 1, and a current
    // index of 2 becomes 1. `used` counts the used slots seen so far.
    for (int i = 0; i < NUMPROFILES; ++i) {
        if (profiles[i].isFree())
            continue;
        if (i != used) {
            OVX_LOG(L"Profile in slot %d moves up to slot %d.", i, used);
            std::swap(profiles[used], profiles[i]);
            if (currentProfile == i)
                currentProfile = used;
            ++changed;
        }
        ++used;
    }
    return changed;
}

void ProfileManager::resetProfile(int i)
{
    OVX_ASSERT(i >= 0 && i < NUMPROFILES);
    ProfileData& p = profiles[i];
    p.reset();
    // Saved missions are found by the id: no two profiles share one.
    auto clashes = [&] {
        for (int k = 0; k < NUMPROFILES; ++k)
            if (k != i && !profiles[k].isFree() && profiles[k].profileId == p.profileId)
                return true;
        return false;
    };
    // Draws again until no other used slot has the same id. Free slots are skipped because they
    // have no saved missions.
    while (clashes())
        p.drawProfileId();
}

int ProfileManager::createProfile(const std::wstring& name)
{
    // The first free slot is taken; when every slot is used, -1 is returned and nothing changes.
    for (int i = 0; i < NUMPROFILES; ++i) {
        if (!profiles[i].isFree())
            continue;
        resetProfile(i);
        // setName only cuts the name to its byte field; the cut to MAX_NAME_CHARACTERS happens in
        // onCurrentProfileChanged.
        profiles[i].setName(name);
        currentProfile = i;
        onCurrentProfileChanged();
        return i;
    }
    return -1;
}

void ProfileManager::deleteProfile(int i)
{
    if (i < 0 || i >= NUMPROFILES) {
        OVX_LOG(L"There is no profile slot %d.", i);
        return;
    }
    // A free slot has no saved missions, and its id may be one nobody drew.
    if (!profiles[i].isFree())
        profiles[i].deleteSavegameFiles();
    // Later profiles move down one slot. The last slot gets a fresh profile with a new id, which
    // stays free because its name is empty.
    for (int k = i; k < NUMPROFILES - 1; ++k)
        profiles[k] = std::move(profiles[k + 1]);
    resetProfile(NUMPROFILES - 1);

    if (i < currentProfile) {
        // The same player, one slot lower.
        --currentProfile;
        clearHighlight();
    } else if (i == currentProfile) {
        // If no used profile followed the deleted one, slot i is now free and slot 0 becomes
        // current; otherwise the next player, now in slot i, becomes current.
        if (profiles[i].isFree())
            currentProfile = 0;
        onCurrentProfileChanged();
    } else {
        clearHighlight();
    }
}

int ProfileManager::countProfiles() const
{
    return static_cast<int>(std::count_if(std::begin(profiles), std::end(profiles),
                                          [](const ProfileData& p) { return !p.isFree(); }));
}

std::wstring ProfileManager::getProfileName(int i) const
{
    // A slot out of range gives an empty name, the same as a free slot.
    if (i < 0 || i >= NUMPROFILES)
        return std::wstring();
    return profiles[i].getName();
}

ProfileData& ProfileManager::getCurrentProfile()
{
    OVX_ASSERT(currentProfile >= 0 && currentProfile < NUMPROFILES);
    return profiles[currentProfile];
}

const ProfileData& ProfileManager::getCurrentProfile() const
{
    OVX_ASSERT(currentProfile >= 0 && currentProfile < NUMPROFILES);
    return profiles[currentProfile];
}

void ProfileManager::onCurrentProfileChanged()
{
    ProfileData& p = getCurrentProfile();
    std::wstring name = p.getName();
    // A longer name, such as a 20-character one, keeps its first 16 characters, and the shortened
    // name is stored back into the profile.
    if (name.size() > ProfileData::MAX_NAME_CHARACTERS)
        name.resize(ProfileData::MAX_NAME_CHARACTERS);
    p.setName(name);
    OVX_LOG(L"Changing profile to '%s'...", name.c_str());
    clearHighlight();
}

void ProfileManager::clearHighlight()
{
    if (pHighlightedHighScore)
        *pHighlightedHighScore = -1;
}
