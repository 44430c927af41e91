#pragma once
// Reading a resource's file under the file manager's mode of the time the
// resource was made (textures, sounds and music streams).
#include <string>

class FileManager;

// The engine's file manager, or null.
FileManager* audioFileManager();

// Sets the file manager's bForceDisk while it lives, then puts it back.
class ForceDiskScope {
public:
    explicit ForceDiskScope(bool bForceDisk);
    ~ForceDiskScope();
    ForceDiskScope(const ForceDiskScope&) = delete;
    ForceDiskScope& operator=(const ForceDiskScope&) = delete;

private:
    FileManager* fm;
    bool bSaved = false;
};

// Returns only when the file exists (through the file manager when there is
// one, else straight from disk).
void verifyAudioFile(const std::wstring& fileName);
