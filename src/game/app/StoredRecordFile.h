#pragma once
// A record file of the user data folder, sealed as a compressed save block
// under a version tag. A file that is there but does not load (damaged, of
// another version or size, unreadable) is renamed aside before anything is
// written over it, so one bad byte never silently replaces the player's data
// with defaults.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class StoredRecordFile {
public:
    enum class LoadResult {
        LOADED,    // the record holds the stored bytes
        MISSING,   // no file: the record is untouched
        SET_ASIDE, // the file did not load and was renamed aside; untouched
        HELD,      // the file did not load and could not be renamed: it is
                   // kept where it is and never written over by save
    };

    // `folder` ends in "/".
    StoredRecordFile(std::wstring folder, std::wstring fileName);

    // Reads a block sealed under `tag` whose record is exactly record.size()
    // bytes long into `record`.
    [[nodiscard]] LoadResult load(const std::wstring& tag, std::vector<uint8_t>& record);
    // Replaces the file in one step. False when nothing was written (the
    // older file then stays as it was) and always after a HELD load.
    [[nodiscard]] bool save(const std::wstring& tag, const std::vector<uint8_t>& record);

    bool exists() const;
    std::wstring getPath() const { return folder + fileName; }
    // The name the file went to after SET_ASIDE ("" otherwise).
    const std::wstring& getSetAsidePath() const { return setAsidePath; }
    bool isHeld() const { return bHeld; }

private:
    bool setAside();

    std::wstring folder;
    std::wstring fileName;
    std::wstring setAsidePath;
    bool bHeld = false;
};
