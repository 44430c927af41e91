#pragma once
// Reads the engine's and the game's files, either loose on disk or as entries
// of registered resource archives. Archive mode (bUseWad set, bForceDisk
// clear) sees only archive entries, disk mode only disk files: there is no
// fallback between them. Callers that read files of their own set bForceDisk
// around their reads and put it back.
//
// Missing files and damaged archives are fatal: the game cannot run without
// its data. Test with exists() first for optional files.
#include "engine/core/OvxBase.h"
#include "engine/core/RuntimeObject.h"
#include "engine/core/WadEntry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class FileStream;
class MemoryBlock;
class Stream;
class WadFileHolder;

class FileManager : public RuntimeObject {
    OVX_DECLARE_CLASS();

public:
    // RECORD_ARCHIVES is the archive-building mode: archives are not read;
    // every file opened while bForceDisk is clear is recorded as an entry of
    // the archive last named to useWad, and the destructor writes the
    // recorded archives.
    enum Mode { READ_ARCHIVES, RECORD_ARCHIVES };

    FileManager();
    explicit FileManager(Mode mode);
    ~FileManager() override;
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    // Registers an archive: its path and its entries join the directory. The
    // first registration of a name wins, and an archive registered before is
    // not read again.
    void useWad(const std::wstring& wadPath);

    // A new stream at the file's first byte and the file's size, in the mode
    // in force.
    std::unique_ptr<Stream> open(const std::wstring& name, int32_t& size);
    bool exists(const std::wstring& name);
    // Returns only when the file exists.
    void verifyFile(const std::wstring& name);

    std::unique_ptr<FileStream> openDisk(const std::wstring& name, int32_t& size);
    std::unique_ptr<Stream> openWad(const std::wstring& name, int32_t& size);
    bool existsDisk(const std::wstring& name) const;
    bool existsWad(const std::wstring& name) const;
    void verifyFileDisk(const std::wstring& name) const;
    void verifyFileWad(const std::wstring& name) const;

    // Reads the whole file in the mode in force into `out`.
    void readFile(const std::wstring& name, MemoryBlock& out);
    // Reads `size` bytes of `stream` into `out`; a short read is fatal.
    static void readStream(Stream& stream, int32_t size, const std::wstring& name, MemoryBlock& out);

    bool isArchiveMode() const { return bUseWad && !bForceDisk; }
    const WadEntry* findEntry(const std::wstring& name) const;
    int32_t getNumOpenWads() const { return openWads.countChildren(); }

    // Disk names: a relative name is taken from the base folder, the program
    // folder unless set here (tests use a folder of their own); an absolute
    // name is used as given.
    void setDiskBaseFolder(const std::wstring& folderPath);
    std::wstring resolveDiskPath(const std::wstring& name) const;
    // Where recorded archives are written ("./" unless set).
    void setWadOutputFolder(const std::wstring& folderPath);

    // Archive recording: writes the recorded entries of one archive, then
    // every recorded archive uncompressed and compressed.
    void saveSubWad(const std::wstring& wadPath, bool bCompress);
    void writeRecordedWads();

    // The report texts of a disk file that does not open.
    static std::wstring openFailureText(const std::wstring& path, int err);
    static std::wstring verifyFailureText(const std::wstring& path, int err);

    bool bForceDisk = false;
    bool bCreateWad = false;
    bool bUseWad = true;

private:
    std::unordered_map<std::wstring, WadEntry> directory;
    std::wstring currentWadPath;
    // Its children are the WadFileHolder of every registered archive.
    OvxBase openWads;
    std::wstring diskBaseFolder; // empty: the program folder
    std::wstring wadOutputFolder = L"./";
};
