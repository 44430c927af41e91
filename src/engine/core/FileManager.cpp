/*
 * Serves named files either as loose files under a base folder or as entries of registered
 * archives, with isArchiveMode choosing per call. useWad reads an archive's directory into a
 * shared name-to-entry map and hands a second stream on the archive to a WadFileHolder kept among
 * openWads. openWad and readFile look entries up in that map: stored entries are read through a
 * narrowed stream on the archive, and compressed ones are inflated with zlib. In recording mode,
 * openDisk instead adds each name it opens to the same map, under the archive last passed to
 * useWad. The destructor then writes every recorded archive twice through WadWriter, once plain
 * and once compressed, so useWad must name an archive before its files are opened.
 */
#include "engine/core/FileManager.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/FileStream.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/WadFileHolder.h"
#include "engine/core/WadFormat.h"
#include "engine/core/WadWriter.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

OVX_DEFINE_CLASS_NO_FACTORY(FileManager, FileManager)

FileManager::FileManager() : FileManager(READ_ARCHIVES) {}

// Only RECORD_ARCHIVES changes the defaults (bCreateWad false, bUseWad true). Recording also turns
// archive reading off: useWad reads nothing while bCreateWad is set, so archive mode would find no
// entries.
FileManager::FileManager(Mode mode)
{
    OVX_LOG(L"Starting...");
    if (mode == RECORD_ARCHIVES) {
        bCreateWad = true;
        bUseWad = false;
    }
    if (bCreateWad) {
        // Every file must be opened while recording, not only verified.
        if (ovx)
            ovx->bDeferredLoading = false;
        OVX_ASSERT(!bUseWad);
    }
}

FileManager::~FileManager()
{
    OVX_LOG(L"%d opened WAD files.", getNumOpenWads());
    // The recorded archives are written before the holders are freed. While bCreateWad is set,
    // useWad registers no archive, so openWads has nothing to free here.
    if (bCreateWad)
        writeRecordedWads();
    openWads.deleteAllChildren();
}

// The report adds the errno value, its strerror text and the working folder.
std::wstring FileManager::openFailureText(const std::wstring& path, int err)
{
    return format(L"Failed to open file %s (errno %d:%s, cwd %s)", path.c_str(), err,
                  utf8ToWide(std::strerror(err)).c_str(), getCurrentDirectory().c_str());
}

std::wstring FileManager::verifyFailureText(const std::wstring& path, int err)
{
    return format(L"File %s verification failed (errno %d:%s, cwd %s)", path.c_str(), err,
                  utf8ToWide(std::strerror(err)).c_str(), getCurrentDirectory().c_str());
}

void FileManager::setDiskBaseFolder(const std::wstring& folderPath)
{
    // A slash is appended so that resolveDiskPath can simply concatenate: "data" and "a.png" give
    // "data/a.png". An empty folder stays empty, which sends resolveDiskPath to the program
    // folder.
    diskBaseFolder = folderPath;
    if (!diskBaseFolder.empty() && diskBaseFolder.back() != L'/')
        diskBaseFolder += L'/';
}

void FileManager::setWadOutputFolder(const std::wstring& folderPath)
{
    // Normalised like the disk base folder; saveSubWad puts this in front of every archive path it
    // writes.
    wadOutputFolder = folderPath;
    if (!wadOutputFolder.empty() && wadOutputFolder.back() != L'/')
        wadOutputFolder += L'/';
}

std::wstring FileManager::resolveDiskPath(const std::wstring& name) const
{
    // A leading slash marks an absolute path, which is used as given. Any other name, the empty
    // one included, is appended to the base or program folder.
    if (!name.empty() && name[0] == L'/')
        return name;
    return (diskBaseFolder.empty() ? getProgramFolderPath() : diskBaseFolder) + name;
}

const WadEntry* FileManager::findEntry(const std::wstring& name) const
{
    // The pointer stays valid until writeRecordedWads erases the entry or reassigns the map.
    auto it = directory.find(name);
    return it == directory.end() ? nullptr : &it->second;
}

void FileManager::useWad(const std::wstring& wadPath)
{
    // The path is stored even when nothing is read, because in recording mode it names the archive
    // that openDisk assigns the following files to.
    currentWadPath = wadPath;
    if (bCreateWad || !bUseWad)
        return;
    // An archive's own path is entered in the directory below, so this check skips a second
    // registration of the same archive.
    if (directory.count(wadPath))
        return;

    int32_t size = 0;
    // Two streams on the archive. held goes to the WadFileHolder once the directory is accepted,
    // while reader only parses the directory and is closed right after.
    std::unique_ptr<FileStream> held = openDisk(wadPath, size);
    std::unique_ptr<FileStream> reader = openDisk(wadPath, size);
    std::vector<WadEntry> entries;
    std::wstring problem;
    WadDirectoryResult result = readWadDirectory(*reader, wadPath, entries, problem);
    reader.reset();
    // A version mismatch is asserted on its own; every other failure is reported with
    // readWadDirectory's problem text.
    OVX_ASSERT_TEXT(result != WadDirectoryResult::WRONG_VERSION, L"wadVersion==WAD_VERSION");
    OVX_CHECK(result == WadDirectoryResult::OK,
              format(L"Resource archive %s is damaged: %s.", wadPath.c_str(), problem.c_str()));

    // Nothing of a rejected archive is registered.
    WadEntry self;
    self.filename = wadPath;
    self.wadPath = wadPath;
    directory.emplace(wadPath, std::move(self));
    openWads.addChild(new WadFileHolder(std::move(held)));

    // Listing the entries is skipped only when a running engine reports bRelease; without ovx the
    // entries are always logged.
    const bool bLogContents = !ovx || !ovx->bRelease;
    for (WadEntry& e : entries) {
        if (bLogContents)
            OVX_LOG(L"%s WAD contents: %s @ %d (%d/%d bytes) %s", wadPath.c_str(), e.filename.c_str(),
                    static_cast<int>(e.offset), static_cast<int>(e.storedSize), static_cast<int>(e.uncompressedSize),
                    e.isCompressed() ? L"COMPRESSED" : L"OK");
        // The key is copied before the entry is moved, because the map needs the name and the
        // moved entry at once.
        std::wstring key = e.filename;
        directory.emplace(std::move(key), std::move(e)); // an earlier entry of the name stays
    }
}

std::unique_ptr<Stream> FileManager::open(const std::wstring& name, int32_t& size)
{
    if (isArchiveMode())
        return openWad(name, size);
    return openDisk(name, size);
}

bool FileManager::exists(const std::wstring& name)
{
    return isArchiveMode() ? existsWad(name) : existsDisk(name);
}

void FileManager::verifyFile(const std::wstring& name)
{
    if (isArchiveMode())
        verifyFileWad(name);
    else
        verifyFileDisk(name);
}

std::unique_ptr<FileStream> FileManager::openDisk(const std::wstring& name, int32_t& size)
{
    // Every disk open goes through here, archives included: openWad and readFile open the archive
    // itself by its wadPath.
    const std::wstring path = resolveDiskPath(name);
    auto stream = std::make_unique<FileStream>(FileStream::READ, path);
    OVX_CHECK(stream->bOpen, openFailureText(path, stream->openErrno));
    // The first open of a name assigns it to the current archive. A later open keeps that
    // assignment and only logs, and reads made with bForceDisk set are never recorded.
    if (bCreateWad && !bForceDisk) {
        if (directory.count(name)) {
            OVX_LOG(L"Skipping already existing file '%s' in wad creation.", name.c_str());
        } else {
            WadEntry e;
            e.filename = name;
            e.wadPath = currentWadPath;
            directory.emplace(name, std::move(e));
        }
    }
    size = stream->size;
    return stream;
}

namespace {

// The size a compressed entry claims, within the bound of an entry.
int32_t inflatedSize(const std::wstring& name, const WadEntry& entry)
{
    // This is checked before the caller allocates that many bytes, so a damaged directory cannot
    // ask for more than WAD_MAX_ENTRY_BYTES.
    OVX_CHECK(entry.uncompressedSize <= WAD_MAX_ENTRY_BYTES,
              format(L"WAD entry %s claims %u bytes.", name.c_str(), entry.uncompressedSize));
    return static_cast<int32_t>(entry.uncompressedSize);
}

// Inflates the compressed `entry` of `archive` into `destination`, which
// holds inflatedSize bytes.
void inflateEntry(std::unique_ptr<FileStream> archive, const std::wstring& name, const WadEntry& entry,
                  uint8_t* destination)
{
    // The directory was checked at registration: the stored bytes lay inside
    // the file and the claimed size is bounded. The file may have changed
    // since, so the read is checked too.
    archive->seek(static_cast<int32_t>(entry.offset));
    std::vector<uint8_t> compressedData(entry.storedSize);
    const auto storedSize = static_cast<int32_t>(entry.storedSize);
    // An entry with zero stored bytes is not read at all; got is then 0 and the check below
    // passes.
    const int32_t got = storedSize > 0 ? archive->read(compressedData.data(), storedSize) : 0;
    archive.reset();
    OVX_CHECK(got == storedSize, format(L"WAD entry %s could not be read from %s (%d of %d bytes).", name.c_str(),
                                        entry.wadPath.c_str(), got, storedSize));
    // zlib takes the buffer's capacity here and returns the length it wrote. Requiring both Z_OK
    // and an exact length rejects data that inflates short, while data that inflates long makes
    // uncompress fail with Z_BUF_ERROR.
    uLongf uncompressedSize = entry.uncompressedSize;
    const int result = uncompress(destination, &uncompressedSize, compressedData.data(), entry.storedSize);
    OVX_CHECK(result == Z_OK && uncompressedSize == entry.uncompressedSize,
              format(L"WAD entry %s of %s is damaged: it does not inflate to its %u bytes.", name.c_str(),
                     entry.wadPath.c_str(), entry.uncompressedSize));
}

} // namespace

std::unique_ptr<Stream> FileManager::openWad(const std::wstring& name, int32_t& size)
{
    auto it = directory.find(name);
    OVX_CHECK(it != directory.end(), format(L"WAD entry %s not found.", name.c_str()));
    const WadEntry entry = it->second;

    int32_t archiveSize = 0;
    // The archive is reopened from disk for each open; the stream kept by useWad's holder is not
    // used here.
    std::unique_ptr<FileStream> archive = openDisk(entry.wadPath, archiveSize);
    if (!entry.isCompressed()) {
        // Read straight from the archive; the stream sees the entry only.
        OVX_CHECK(archive->restrictTo(static_cast<int32_t>(entry.offset), static_cast<int32_t>(entry.storedSize)),
                  format(L"WAD entry %s lies outside %s.", name.c_str(), entry.wadPath.c_str()));
        // restrictTo has made the size storedSize. For example, an entry of 900 bytes at offset
        // 4096 gives size 900, with the first read starting at file byte 4096.
        size = archive->size;
        return archive;
    }

    // A compressed entry is inflated whole at open, so the returned stream holds uncompressedSize
    // bytes for as long as it lives.
    auto inflated = std::make_unique<MemoryStream>(inflatedSize(name, entry));
    inflateEntry(std::move(archive), name, entry, inflated->getData());
    size = inflated->size;
    return inflated;
}

bool FileManager::existsDisk(const std::wstring& name) const
{
    // Existence is tested by opening the file, so an unreadable file, a folder or a file over
    // INT32_MAX bytes counts as missing.
    return FileStream(FileStream::READ, resolveDiskPath(name)).bOpen;
}

bool FileManager::existsWad(const std::wstring& name) const
{
    // Only the directory is consulted; the archive file is not touched.
    return directory.count(name) != 0;
}

void FileManager::verifyFileDisk(const std::wstring& name) const
{
    const std::wstring path = resolveDiskPath(name);
    FileStream stream(FileStream::READ, path);
    OVX_CHECK(stream.bOpen, verifyFailureText(path, stream.openErrno));
}

void FileManager::verifyFileWad(const std::wstring& name) const
{
    OVX_CHECK(existsWad(name), L"File '" + name + L"' does not exist.");
}

void FileManager::readFile(const std::wstring& name, MemoryBlock& out)
{
    // A compressed entry inflates straight into the block, not into a stream
    // first and then a copy (a large image's bytes are made once, not twice).
    if (isArchiveMode())
        if (auto it = directory.find(name); it != directory.end() && it->second.isCompressed()) {
            const WadEntry entry = it->second;
            MemoryBlock block;
            block.resize(inflatedSize(name, entry));
            int32_t archiveSize = 0;
            std::unique_ptr<FileStream> archive = openDisk(entry.wadPath, archiveSize);
            inflateEntry(std::move(archive), name, entry, block.data());
            // out is assigned only at the end, so it stays untouched until the bytes are whole.
            out = std::move(block);
            return;
        }
    // Stored entries and disk files take the stream path, with the size coming from the stream
    // (the entry's storedSize or the file's length).
    int32_t size = 0;
    std::unique_ptr<Stream> stream = open(name, size);
    readStream(*stream, size, name, out);
}

void FileManager::readStream(Stream& stream, int32_t size, const std::wstring& name, MemoryBlock& out)
{
    MemoryBlock block;
    block.resize(size);
    // A zero size skips the read and gives an empty block. A short stream, for example 100 of 120
    // bytes, fails the check with both counts named.
    const int32_t got = size > 0 ? stream.read(block.data(), size) : 0;
    OVX_CHECK(got == size, format(L"Failed to read file %s (%d of %d bytes).", name.c_str(), got, size));
    out = std::move(block);
}

void FileManager::saveSubWad(const std::wstring& wadPath, bool bCompress)
{
    // With the default "./" and "data.wad", the plain archive goes to "./data.wad" and the
    // compressed one to "./z.dat/data.wad.z".
    const std::wstring folder = wadOutputFolder + (bCompress ? L"z.dat/" : L"");
    std::wstring outputPath = format(L"%s%s", folder.c_str(), wadPath.c_str());
    if (bCompress)
        outputPath += L".z";

    std::vector<std::wstring> names;
    // Only names recorded under this archive are written; the others wait for their own archive's
    // call.
    for (const auto& [name, entry] : directory)
        if (entry.wadPath == wadPath)
            names.push_back(name);
    // The directory's order has no meaning; sorted names make the file the
    // same on every run.
    std::sort(names.begin(), names.end());

    // bForceDisk makes readFile read the loose files from disk and stops openDisk from recording
    // them again, which would only log skips. The previous value is restored afterwards.
    const bool bWasForceDisk = bForceDisk;
    bForceDisk = true;
    WadWriter writer;
    for (const std::wstring& name : names) {
        // The UTF-8 name must leave at least one byte of the fixed name field unused.
        OVX_ASSERT_TEXT(wideToUtf8(name).size() < static_cast<size_t>(WADDISKENTRY_FILENAME_BYTESIZE),
                        L"i->second.filename.length()<WADDISKENTRY_FILENAME_BYTESIZE");
        MemoryBlock bytes;
        readFile(name, bytes);
        OVX_CHECK(writer.add(name, bytes.data(), static_cast<size_t>(bytes.size())),
                  format(L"File %s cannot be stored in an archive (its name must start with an ASCII character, "
                         L"its size be at most %u bytes).",
                         name.c_str(), WAD_MAX_ENTRY_BYTES));
    }
    bForceDisk = bWasForceDisk;

    // An archive over 2 GB is fatal, while a failed write is only logged.
    OVX_CHECK(writer.layOut(bCompress), format(L"WAD %s would exceed 2 GB.", outputPath.c_str()));
    OVX_LOG(L"Writing: WAD %s (%d entries).", outputPath.c_str(), static_cast<int>(writer.count()));
    for (const WadEntry& e : writer.getEntries())
        OVX_LOG(L"Writing: %s (%d/%d bytes).", e.filename.c_str(), static_cast<int>(e.storedSize),
                static_cast<int>(e.uncompressedSize));
    if (!writer.writeFile(outputPath))
        OVX_LOG(L"Failed to write WAD %s.", outputPath.c_str());
}

void FileManager::writeRecordedWads()
{
    // A snapshot is needed because each pass empties the map. It is restored before the compressed
    // pass, and the map is left empty at the end.
    const auto recorded = directory;
    for (bool bCompress : {false, true}) {
        if (bCompress)
            directory = recorded;
        // Each round takes the archive of whichever entry comes first, writes it, then erases all
        // its entries. For example, a and c under x.wad and b under y.wad give two rounds.
        while (!directory.empty()) {
            const std::wstring wadPath = directory.begin()->second.wadPath;
            saveSubWad(wadPath, bCompress);
            std::erase_if(directory, [&](const auto& item) { return item.second.wadPath == wadPath; });
        }
    }
}
