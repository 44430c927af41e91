#pragma once
// The ten player profiles and the index of the current one, stored together
// in the user data folder (product code + ".pro"). The application holds the
// manager for the whole run; the profile screens create, choose and delete
// profiles; the game reads and changes the current profile in place.
#include "game/app/ProfileData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class StoredRecordFile;

class ProfileManager {
public:
    static constexpr int NUMPROFILES = 10;
    // Stored form: currentProfile (int32), 4 zero bytes, then the ten
    // profiles. The files of 4.03at-4.15at begin with an unused int32 and
    // then currentProfile, and hold profiles of the old form.
    static constexpr size_t STORED_SIZE = 8 + NUMPROFILES * ProfileData::STORED_SIZE;
    static constexpr size_t OLD_STORED_SIZE = 8 + NUMPROFILES * ProfileData::OLD_STORED_SIZE;

    // A manager with every slot free and no file behind it.
    struct DetachedTag {};
    static constexpr DetachedTag DETACHED{};

    // Imports the profiles of an older version when there is no profile file
    // of this version, loads the file, then announces the current profile.
    ProfileManager();
    explicit ProfileManager(DetachedTag);
    // Saves (unless detached).
    ~ProfileManager();
    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    // A failed load leaves the profiles as they were; a file that is there
    // and does not load is set aside first.
    bool load();
    // False when nothing was written.
    bool save();

    void resetProfile(int i);
    // Takes the lowest free slot, makes it current and returns it; -1 (and
    // nothing changed) when all ten are named.
    int createProfile(const std::wstring& name);
    // Removes the profile of slot i and its saved missions, moves the later
    // profiles up one slot and frees slot 9. The current index keeps naming
    // the same player; when that player was deleted it names the profile
    // that moved into the slot, or slot 0 when none did.
    void deleteProfile(int i);
    int countProfiles() const;
    std::wstring getProfileName(int i) const;
    ProfileData& getCurrentProfile();
    const ProfileData& getCurrentProfile() const;

    // Cuts the current profile's name to MAX_NAME_CHARACTERS, logs the
    // change and clears the highlighted high-score row.
    void onCurrentProfileChanged();

    // Conversions of the older files' records (OLD_STORED_SIZE bytes for
    // 4.03at-4.15at, STORED_SIZE for 4.16at).
    void upgradeFrom403_415toCurrent(const uint8_t* old);
    void upgradeFrom416toCurrent(const uint8_t* old);

    std::vector<uint8_t> toBytes() const; // STORED_SIZE bytes
    void fromBytes(const uint8_t* bytes);
    // Brings every field of every profile into its domain. Returns how many
    // fields changed.
    int validate();

    int32_t currentProfile = 0; // 0 to 9
    ProfileData profiles[NUMPROFILES];
    // The application's highlighted high-score row, cleared on every change
    // of profile; null while the manager stands alone.
    int32_t* pHighlightedHighScore = nullptr;

private:
    void importOlderProfiles();
    void clearHighlight();

    std::unique_ptr<StoredRecordFile> file; // null when detached
};
