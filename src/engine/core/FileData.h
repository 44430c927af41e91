#pragma once
// A named file's bytes held in memory, loaded at once or on first use.
#include "engine/core/MemoryBlock.h"
#include "engine/core/OvxBase.h"

#include <cstdint>
#include <string>

// Bytes held by every loaded FileData (the statistics' "memoryfiles").
extern int32_t memoryFileBytes;

// An engine object without a runtime class of its own.
class FileData : public OvxBase {
public:
    enum { DEFERRABLE = 1 };

    // Reads the file through the engine's file manager in its current mode
    // (straight from disk, the name as given, when there is none). With
    // DEFERRABLE while the engine defers loading, only checks that the file
    // exists; the bytes are read by unpurge.
    FileData(int flags, const std::wstring& fileName);
    ~FileData() override;
    FileData(const FileData&) = delete;
    FileData& operator=(const FileData&) = delete;

    // Loads the bytes unless loaded. A file that does not open or reads short
    // is fatal.
    void unpurge();
    // Frees the bytes; unpurge reads them again.
    void purge();

    bool isLoaded() const { return bLoaded; }
    const MemoryBlock& getMemoryBlock() const { return memoryBlock; }
    const uint8_t* getData() const { return memoryBlock.data(); }
    int32_t getSize() const { return memoryBlock.size(); }
    const std::wstring& getFileName() const { return fileName; }

private:
    MemoryBlock memoryBlock;
    std::wstring fileName;
    bool bLoaded = false;
};
