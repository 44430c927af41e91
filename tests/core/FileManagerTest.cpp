/*
 * Tests resource loading through FileManager. Archives built with WadWriter in a temporary folder
 * are registered with useWad and read back by name, and they are weighed against loose disk files
 * under each setting of bUseWad and bForceDisk. Damaged archives come from patching bytes of a
 * good one at fixed record offsets, and each failure must produce a fatal report with matching
 * text. Further tests cover FileData loading with its count in memoryFileBytes, recording mode,
 * WadWriter's naming and compression rules, MemoryBlock and MemoryStream. The fixture installs a
 * fresh engine and FileManager as globals for each test.
 */
#include "engine/core/FileData.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileStream.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/WadFormat.h"
#include "engine/core/WadWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

// Copies the block's bytes into a string one for one, with no text decoding.
std::string text(const MemoryBlock& b)
{
    return std::string(reinterpret_cast<const char*>(b.data()), static_cast<size_t>(b.size()));
}

// Bytes that deflate cannot shrink below 0.95 of their size.
std::string noise(size_t n, uint32_t seed)
{
    // Each byte is bits 16 to 23 of the next state of seed * 214013 + 2531011, so a given seed
    // always gives the same bytes.
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 214013u + 2531011u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

// 4000 copies of one byte, which the writer compresses, while kNoise's 300 bytes stay stored.
const std::string kPacked(4000, 'a'); // compresses well
const std::string kNoise = noise(300, 7);

// Reads 32 bits in host byte order at a byte offset; header fields and record fields are read and
// patched this way.
uint32_t u32At(const std::string& b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void putU32At(std::string& b, size_t at, uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

// Start of record i: the 8-byte header and then fixed-size records, e.g. with 92-byte records,
// record 2 starts at 8 + 2 * 92 = 192, where a two-entry directory ends.
size_t recordAt(int i)
{
    return WAD_HEADER_BYTESIZE + static_cast<size_t>(i) * WADDISKENTRY_BYTESIZE;
}

struct FileManagerFixture : ::testing::Test {
    TempFolder tmp;
    Ovx engine;
    std::unique_ptr<FileManager> fm;

    // Installs the engine as the global ovx and gives it a manager rooted at the temp folder, so
    // FileData and fatal reports reach them. TearDown clears the engine's pointer before
    // destroying the manager, so nothing points at it afterwards.
    void SetUp() override
    {
        ovx = &engine;
        fm = std::make_unique<FileManager>();
        fm->setDiskBaseFolder(tmp.wpath());
        engine.pFileManager = fm.get();
    }
    void TearDown() override
    {
        engine.pFileManager = nullptr;
        fm.reset();
        ovx = nullptr;
    }

    // Writes an archive of (name, bytes) pairs into the temp folder; returns
    // its bytes.
    std::string writeWad(const std::string& file, const std::vector<std::pair<std::wstring, std::string>>& entries,
                         bool bCompress = true)
    {
        // The writer must accept every name, lay out and write the file; the bytes are reread from
        // disk so tests can inspect or damage them.
        WadWriter writer;
        for (const auto& [name, bytes] : entries)
            EXPECT_TRUE(writer.add(name, bytes.data(), bytes.size()));
        EXPECT_TRUE(writer.layOut(bCompress));
        EXPECT_TRUE(writer.writeFile(utf8ToWide((tmp.path() / file).string())));
        return readFileBytes(tmp.path() / file);
    }

    std::string readAll(const std::wstring& name)
    {
        MemoryBlock b;
        fm->readFile(name, b);
        return text(b);
    }
};

} // namespace

TEST_F(FileManagerFixture, ArchiveFromTheWriterReadsBack)
{
    const std::string bytes = writeWad("main.dat", {{L"gfx/noise.bin", kNoise}, {L"text/packed.txt", kPacked}});

    // Header, scrambled names, aligned data after the directory.
    ASSERT_GT(bytes.size(), recordAt(2));
    // The first field holds version 2 and the second holds an entry count of 2.
    EXPECT_EQ(u32At(bytes, 0), 2u);
    EXPECT_EQ(u32At(bytes, 4), 2u);
    uint8_t name[WADDISKENTRY_FILENAME_BYTESIZE];
    std::memcpy(name, bytes.data() + recordAt(0), sizeof name);
    // A set top bit on a name's first byte marks it scrambled, and scrambling it again yields the
    // plain name.
    EXPECT_TRUE(name[0] & 0x80);
    scrambleWadName(name);
    EXPECT_STREQ(reinterpret_cast<const char*>(name), "gfx/noise.bin");
    for (int i = 0; i < 2; ++i) {
        // Bytes 80 to 83 of each record, right after the 80-byte name field, hold the data offset,
        // which must be a multiple of 8 and lie past the directory.
        uint32_t offset = u32At(bytes, recordAt(i) + 80);
        EXPECT_EQ(offset % 8, 0u);
        EXPECT_GE(offset, recordAt(2));
    }

    // Registering the same archive a second time must not count it twice.
    fm->useWad(L"main.dat");
    EXPECT_EQ(fm->getNumOpenWads(), 1);
    EXPECT_TRUE(fm->exists(L"main.dat")) << "the archive's own path is registered";
    fm->useWad(L"main.dat");
    EXPECT_EQ(fm->getNumOpenWads(), 1) << "an archive is registered once";

    const WadEntry* packed = fm->findEntry(L"text/packed.txt");
    ASSERT_NE(packed, nullptr);
    EXPECT_TRUE(packed->isCompressed());
    EXPECT_LT(packed->storedSize, packed->uncompressedSize);
    ASSERT_NE(fm->findEntry(L"gfx/noise.bin"), nullptr);
    EXPECT_FALSE(fm->findEntry(L"gfx/noise.bin")->isCompressed());

    int32_t size = 0;
    // A compressed entry is inflated whole and served from memory, with size set to its inflated
    // length.
    auto compressed = fm->open(L"text/packed.txt", size);
    EXPECT_EQ(size, 4000);
    EXPECT_NE(dynamic_cast<MemoryStream*>(compressed.get()), nullptr) << "inflated whole into memory";
    // operator== is used rather than EXPECT_EQ on strings, so a failure does not print 4000 bytes.
    EXPECT_TRUE(readAll(L"text/packed.txt") == kPacked);

    // A stored entry is read from the archive file and sees only its bytes.
    auto stored = fm->open(L"gfx/noise.bin", size);
    ASSERT_NE(dynamic_cast<FileStream*>(stored.get()), nullptr);
    EXPECT_EQ(size, 300);
    EXPECT_EQ(stored->size, 300);
    std::string got(400, '\0');
    // Asking for 400 bytes yields 300 because the stream ends at the entry's end, and seek(10) is
    // taken from the entry's first byte.
    EXPECT_EQ(stored->read(got.data(), 400), 300);
    EXPECT_TRUE(got.substr(0, 300) == kNoise);
    stored->seek(10);
    char c = 0;
    EXPECT_EQ(stored->read(&c, 1), 1);
    EXPECT_EQ(c, kNoise[10]);
}

TEST_F(FileManagerFixture, PlainAndScrambledNamesReadTheSame)
{
    // Both passes rewrite b.dat; the plain pass unscrambles record 0's name in place before
    // writing.
    for (bool bPlain : {false, true}) {
        SCOPED_TRACE(bPlain ? "plain" : "scrambled");
        std::string bytes = writeWad("a.dat", {{L"name.txt", "abc"}});
        if (bPlain) {
            uint8_t* field = reinterpret_cast<uint8_t*>(bytes.data() + recordAt(0));
            scrambleWadName(field);
            ASSERT_FALSE(field[0] & 0x80);
        }
        writeFileBytes(tmp.path() / "b.dat", bytes);
        // A fresh manager each pass, so the fixture's manager registers nothing and no earlier
        // registration of b.dat is reused.
        FileManager local;
        local.setDiskBaseFolder(tmp.wpath());
        local.useWad(L"b.dat");
        EXPECT_TRUE(local.exists(L"name.txt"));
        MemoryBlock b;
        local.readFile(L"name.txt", b);
        EXPECT_EQ(text(b), "abc");
    }
}

TEST_F(FileManagerFixture, FirstRegisteredArchiveWinsAName)
{
    writeWad("first.dat", {{L"same.txt", "first"}});
    writeWad("second.dat", {{L"same.txt", "second"}, {L"only.txt", "only"}});
    fm->useWad(L"first.dat");
    fm->useWad(L"second.dat");
    EXPECT_EQ(fm->getNumOpenWads(), 2);
    // same.txt is in both archives; the first registration keeps it, and the second still adds
    // only.txt.
    EXPECT_EQ(readAll(L"same.txt"), "first");
    EXPECT_EQ(readAll(L"only.txt"), "only");
    EXPECT_EQ(fm->findEntry(L"same.txt")->wadPath, L"first.dat");
}

TEST_F(FileManagerFixture, EmptyArchiveRegistersOnlyItsPath)
{
    const std::string bytes = writeWad("empty.dat", {});
    // An archive with no entries is only its 8-byte header.
    EXPECT_EQ(bytes.size(), 8u);
    fm->useWad(L"empty.dat");
    // Even with no entries, the archive's own path counts as existing.
    EXPECT_TRUE(fm->exists(L"empty.dat"));
    EXPECT_EQ(fm->getNumOpenWads(), 1);
}

TEST_F(FileManagerFixture, EachModeSeesOnlyItsOwnFiles)
{
    writeFileBytes(tmp.path() / "loose.txt", "loose");
    writeWad("main.dat", {{L"packed.txt", "packed"}});

    EXPECT_FALSE(fm->exists(L"packed.txt")) << "nothing registered yet";
    // From here on the archive is registered, so each mode below decides what is visible.
    fm->useWad(L"main.dat");

    struct Case {
        bool bUseWad, bForceDisk;
        bool bSeesPacked, bSeesLoose;
    };
    // bUseWad with bForceDisk off sees only archive entries; every other setting sees only disk
    // files.
    const Case cases[] = {
        {true, false, true, false},
        {true, true, false, true},
        {false, false, false, true},
        {false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bUseWad " << c.bUseWad << " bForceDisk " << c.bForceDisk);
        fm->bUseWad = c.bUseWad;
        fm->bForceDisk = c.bForceDisk;
        EXPECT_EQ(fm->exists(L"packed.txt"), c.bSeesPacked);
        EXPECT_EQ(fm->exists(L"loose.txt"), c.bSeesLoose);
        // Reads whichever file the mode can see, to confirm reading follows the same rule as
        // exists.
        EXPECT_EQ(readAll(c.bSeesPacked ? L"packed.txt" : L"loose.txt"), c.bSeesPacked ? "packed" : "loose");
    }
}

TEST_F(FileManagerFixture, RelativeDiskNamesResolveAgainstTheBaseFolder)
{
    FileManager plain;
    // Without a base folder, a relative name resolves against the program folder; an absolute name
    // is kept as it is.
    EXPECT_EQ(plain.resolveDiskPath(L"data/x.ini"), getProgramFolderPath() + L"data/x.ini");
    EXPECT_EQ(plain.resolveDiskPath(L"/abs/x.ini"), L"/abs/x.ini");
    plain.setDiskBaseFolder(L"/base");
    EXPECT_EQ(plain.resolveDiskPath(L"x.ini"), L"/base/x.ini");

    writeFileBytes(tmp.path() / "rel.txt", "rel");
    fm->bForceDisk = true;
    EXPECT_TRUE(fm->exists(L"rel.txt"));
    // With bForceDisk set, the relative name and its absolute path under the base folder find the
    // same file.
    EXPECT_TRUE(fm->exists(tmp.wpath() + L"rel.txt"));
    EXPECT_EQ(readAll(L"rel.txt"), "rel");
}

TEST_F(FileManagerFixture, MissingFilesAndWrongVersionAreFatal)
{
    std::string v1 = writeWad("v1.dat", {});
    // Setting the version field to 1 makes the otherwise valid empty archive fail the version
    // check.
    putU32At(v1, 0, 1);
    writeFileBytes(tmp.path() / "v1.dat", v1);
    const std::wstring missingPath = tmp.wpath() + L"missing.txt";

    struct Case {
        const char* what;
        bool bForceDisk;
        std::function<void()> call;
        std::wstring expected;
    };
    // Each call must end in a fatal report containing the expected text; the disk cases stop
    // before the working directory, which varies.
    const Case cases[] = {
        {"open in archive mode", false, [&] { int32_t s; fm->open(L"missing.txt", s); },
         L"Error: WAD entry missing.txt not found.\n Function: FileManager::openWad()"},
        {"open on disk", true, [&] { int32_t s; fm->open(L"missing.txt", s); },
         L"Error: Failed to open file " + missingPath + L" (errno 2:No such file or directory, cwd "},
        {"verify on disk", true, [&] { fm->verifyFile(L"missing.txt"); },
         L"Error: File " + missingPath + L" verification failed (errno 2:No such file or directory, cwd "},
        {"verify in archive mode", false, [&] { fm->verifyFile(L"missing.txt"); },
         L"Error: File 'missing.txt' does not exist.\n Function: FileManager::verifyFileWad()"},
        {"archive version 1", false, [&] { fm->useWad(L"v1.dat"); },
         L"Statement: wadVersion==WAD_VERSION\n Function: FileManager::useWad()"},
        {"missing archive", false, [&] { fm->useWad(L"missing.txt"); },
         L"Error: Failed to open file " + missingPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fm->bForceDisk = c.bForceDisk;
        // The report is searched for the text rather than compared whole, so what surrounds it may
        // vary.
        std::wstring report = expectFatal(c.call);
        EXPECT_NE(report.find(c.expected), std::wstring::npos) << wideToUtf8(report);
    }
    // None of the failed registrations left an archive registered.
    EXPECT_FALSE(fm->existsWad(L"v1.dat"));
    EXPECT_EQ(fm->getNumOpenWads(), 0);
}

TEST_F(FileManagerFixture, MalformedArchivesAreRejectedWhole)
{
    const std::string good = writeWad("good.dat", {{L"a.txt", kNoise}, {L"b.txt", kPacked}});
    // n, the good file's size, appears in the reasons of the cases that point past the end or
    // claim more entries than fit.
    const size_t n = good.size();

    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        std::wstring reason;
    };
    // Each case damages one field, and the reader's problem text must start with the reason. Cut
    // at record 1 plus 40 bytes, the file is 8 + 92 + 40 = 140 bytes, too few for 2 records. An
    // offset of 0xFFFFFFF0 plus 300 bytes runs past 2^32 and must still count as outside the file.
    const Case cases[] = {
        {"shorter than a header", [](std::string& b) { b.resize(5); }, L"it is shorter than its 8-byte header"},
        {"truncated directory", [](std::string& b) { b.resize(recordAt(1) + 40); },
         L"its 2 entries do not fit in its 140 bytes"},
        {"huge count", [](std::string& b) { putU32At(b, 4, 0xFFFFFFFFu); },
         L"its 4294967295 entries do not fit in its " + std::to_wstring(n) + L" bytes"},
        {"name without zero",
         [](std::string& b) {
             // Overwrites every byte of record 1's name field, so the reader finds no terminating
             // zero within it.
             for (int i = 0; i < WADDISKENTRY_FILENAME_BYTESIZE; ++i)
                 b[recordAt(1) + i] = static_cast<char>('x' ^ WAD_NAME_SCRAMBLE);
         },
         L"the name of entry 1 has no end"},
        {"offset past the end", [&](std::string& b) { putU32At(b, recordAt(0) + 80, static_cast<uint32_t>(n)); },
         L"entry 0 (a.txt) lies outside the file (offset " + std::to_wstring(n) + L", 300 bytes"},
        {"range that wraps 32 bits", [](std::string& b) { putU32At(b, recordAt(0) + 80, 0xFFFFFFF0u); },
         L"entry 0 (a.txt) lies outside the file (offset 4294967280, 300 bytes"},
        {"size past the end", [](std::string& b) { putU32At(b, recordAt(0) + 84, 0x7FFFFFFFu); putU32At(b, recordAt(0) + 88, 0x7FFFFFFFu); },
         L"entry 0 (a.txt) lies outside the file"},
        {"absurd inflated size", [](std::string& b) { putU32At(b, recordAt(1) + 84, 0x7FFFFFFFu); },
         L"entry 1 (b.txt) claims 2147483647 bytes from "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        writeFileBytes(tmp.path() / "bad.dat", bytes);

        // The reader itself.
        {
            // The directory reader alone must report DAMAGED, leave entries empty and put the
            // reason at the start of problem.
            FileStream stream(FileStream::READ, tmp.wpath() + L"bad.dat");
            std::vector<WadEntry> entries;
            std::wstring problem;
            EXPECT_EQ(readWadDirectory(stream, L"bad.dat", entries, problem), WadDirectoryResult::DAMAGED);
            EXPECT_TRUE(entries.empty());
            EXPECT_EQ(problem.rfind(c.reason, 0), 0u) << wideToUtf8(problem);
        }
        // Registration reports it and registers nothing.
        std::wstring report = expectFatal([&] { fm->useWad(L"bad.dat"); });
        // useWad reports the same reason as a fatal error naming the archive.
        EXPECT_NE(report.find(L"Error: Resource archive bad.dat is damaged: " + c.reason), std::wstring::npos)
            << wideToUtf8(report);
        // Nothing is registered: not the archive path, not any of its entries, and no archive is
        // counted.
        EXPECT_FALSE(fm->existsWad(L"bad.dat"));
        EXPECT_FALSE(fm->existsWad(L"a.txt"));
        EXPECT_EQ(fm->getNumOpenWads(), 0);
    }
}

TEST_F(FileManagerFixture, CompressedEntryThatInflatesToAnotherSizeIsRejected)
{
    const std::string good = writeWad("good.dat", {{L"b.txt", kPacked}});
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // Either the recorded inflated size is off by one or a byte three into the stored stream is
    // flipped; opening must catch the mismatch.
    const Case cases[] = {
        {"claims one byte more", [](std::string& b) { putU32At(b, recordAt(0) + 84, 4001); }},
        {"claims one byte less", [](std::string& b) { putU32At(b, recordAt(0) + 84, 3999); }},
        {"stream garbled", [](std::string& b) { b[u32At(b, recordAt(0) + 80) + 3] ^= 0x55; }},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        // A new file name and a new manager per case, so no earlier registration is reused.
        const std::string file = "bad" + std::to_string(i++) + ".dat";
        writeFileBytes(tmp.path() / file, bytes);
        FileManager local;
        local.setDiskBaseFolder(tmp.wpath());
        local.useWad(utf8ToWide(file));
        // Registration accepts these archives; the damage only shows when the entry is opened and
        // inflated.
        std::wstring report = expectFatal([&] {
            int32_t size;
            local.open(L"b.txt", size);
        });
        EXPECT_NE(report.find(L"Error: WAD entry b.txt of " + utf8ToWide(file) + L" is damaged: it does not inflate to its"),
                  std::wstring::npos)
            << wideToUtf8(report);
    }
}

TEST_F(FileManagerFixture, ArchiveCutShortAfterRegistrationIsFatalNotRead)
{
    const std::string bytes = writeWad("main.dat", {{L"a.txt", kNoise}, {L"b.txt", kPacked}});
    fm->useWad(L"main.dat");
    // After registration the file is replaced by one ending 8 bytes past the directory, so both
    // entries' data now lie beyond it.
    writeFileBytes(tmp.path() / "main.dat", bytes.substr(0, recordAt(2) + 8));
    // The stored entry fails its range check, and the compressed one fails while being read.
    std::wstring report = expectFatal([&] { readAll(L"a.txt"); });
    EXPECT_NE(report.find(L"Error: WAD entry a.txt lies outside main.dat."), std::wstring::npos) << wideToUtf8(report);
    report = expectFatal([&] { readAll(L"b.txt"); });
    EXPECT_NE(report.find(L"Error: WAD entry b.txt could not be read from main.dat"), std::wstring::npos)
        << wideToUtf8(report);
}

TEST(FileManagerReadTest, ShortReadIsFatal)
{
    // Returns half of each requested length, here 5 of 10.
    struct ShortStream : Stream {
        int32_t read(void* destination, int32_t length) override
        {
            std::memset(destination, 'x', static_cast<size_t>(length / 2));
            return length / 2;
        }
        void seek(int32_t) override {}
    } stream;
    MemoryBlock out;
    out.append("keep", 4);
    // The requested length is 10, so the 5 bytes returned count as a short read.
    std::wstring report = expectFatal([&] { FileManager::readStream(stream, 10, L"short.bin", out); });
    EXPECT_NE(report.find(L"Error: Failed to read file short.bin (5 of 10 bytes)."), std::wstring::npos)
        << wideToUtf8(report);
    // The block keeps its earlier contents: the failed read appends nothing.
    EXPECT_EQ(text(out), "keep") << "nothing half-read is kept";
}

TEST_F(FileManagerFixture, FileDataPurgeAndUnpurgeKeepTheCount)
{
    writeFileBytes(tmp.path() / "a.bin", kNoise);
    fm->bForceDisk = true;
    // memoryFileBytes counts bytes held by loaded FileData, so the test checks differences from
    // this starting value.
    const int32_t before = memoryFileBytes;
    {
        engine.bDeferredLoading = false;
        FileData data(FileData::DEFERRABLE, L"a.bin");
        // DEFERRABLE loads at once while the engine's bDeferredLoading is false.
        EXPECT_TRUE(data.isLoaded()) << "not deferred while the engine loads at once";
        EXPECT_EQ(memoryFileBytes, before + 300);
        data.purge();
        EXPECT_FALSE(data.isLoaded());
        EXPECT_EQ(data.getSize(), 0);
        EXPECT_EQ(memoryFileBytes, before);
        // A second purge, like a second unpurge below, changes nothing: the count moves only on a
        // real unload or load.
        data.purge();
        EXPECT_EQ(memoryFileBytes, before);
        data.unpurge();
        data.unpurge();
        EXPECT_TRUE(text(data.getMemoryBlock()) == kNoise);
        EXPECT_EQ(memoryFileBytes, before + 300);
    }
    EXPECT_EQ(memoryFileBytes, before) << "the destructor purges";

    engine.bDeferredLoading = true;
    FileData deferred(FileData::DEFERRABLE, L"a.bin");
    EXPECT_FALSE(deferred.isLoaded());
    EXPECT_EQ(memoryFileBytes, before);
    deferred.unpurge();
    EXPECT_EQ(deferred.getSize(), 300);
    // Flag 0 loads at once even with deferred loading on, so two 300-byte copies are counted.
    FileData immediate(0, L"a.bin");
    EXPECT_TRUE(immediate.isLoaded());
    EXPECT_EQ(memoryFileBytes, before + 600);

    // A deferrable file that does not exist still fails at construction, through disk
    // verification.
    std::wstring report = expectFatal([&] { FileData missing(FileData::DEFERRABLE, L"none.bin"); });
    EXPECT_NE(report.find(L"verification failed (errno 2:"), std::wstring::npos) << wideToUtf8(report);
}

TEST_F(FileManagerFixture, FileDataWithoutAFileManagerReadsTheDisk)
{
    writeFileBytes(tmp.path() / "a.bin", "direct");
    engine.pFileManager = nullptr;
    // With no FileManager, FileData opens the given path directly.
    FileData data(0, tmp.wpath() + L"a.bin");
    EXPECT_EQ(text(data.getMemoryBlock()), "direct");
    // With no engine at all, a deferrable file loads at once.
    ovx = nullptr;
    FileData noEngine(FileData::DEFERRABLE, tmp.wpath() + L"a.bin");
    EXPECT_TRUE(noEngine.isLoaded()) << "no engine, nothing deferred";
    std::wstring report = expectFatal([&] { FileData missing(0, tmp.wpath() + L"none.bin"); });
    EXPECT_NE(report.find(L"Error: Failed to open file " + tmp.wpath() + L"none.bin (errno 2:"), std::wstring::npos)
        << wideToUtf8(report);
}

TEST_F(FileManagerFixture, FileDataReadsArchiveEntries)
{
    writeWad("main.dat", {{L"b.txt", kPacked}});
    fm->useWad(L"main.dat");
    // Deferred loading also applies to archive entries until unpurge reads and inflates them.
    engine.bDeferredLoading = true;
    FileData data(FileData::DEFERRABLE, L"b.txt");
    EXPECT_FALSE(data.isLoaded());
    data.unpurge();
    EXPECT_TRUE(text(data.getMemoryBlock()) == kPacked);
}

TEST(WadWriterTest, RejectsNamesTheFormatCannotHold)
{
    struct Case {
        std::wstring name;
        bool bFits;
    };
    // A name fits when its UTF-8 form plus a zero byte fits the 80-byte field, e.g. 'a' plus 39
    // two-byte characters is 79 bytes. It must also be non-empty, contain no zero character and
    // not start with a top-bit byte.
    const Case cases[] = {
        {L"a.txt", true},
        {std::wstring(79, L'n'), true},
        {std::wstring(80, L'n'), false}, // no room for the zero byte
        {L"a" + std::wstring(39, L'\u00e9'), true}, // 79 bytes of UTF-8
        {L"a" + std::wstring(40, L'\u00e9'), false},
        {L"", false},
        {L"\u00e9.txt", false}, // a first byte with its top bit set reads as scrambled
        {std::wstring(L"a\0b", 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.name));
        // nameFits and add agree on every case.
        EXPECT_EQ(WadWriter::nameFits(c.name), c.bFits);
        WadWriter writer;
        EXPECT_EQ(writer.add(c.name, "x", 1), c.bFits);
    }
    // A second add under the same name is refused and the count stays 1.
    WadWriter writer;
    EXPECT_TRUE(writer.add(L"twice", "1", 1));
    EXPECT_FALSE(writer.add(L"twice", "2", 1));
    EXPECT_EQ(writer.count(), 1u);
}

TEST(WadWriterTest, CompressesOnlyWhatShrinksEnough)
{
    WadWriter writer;
    ASSERT_TRUE(writer.add(L"empty", "", 0));
    ASSERT_TRUE(writer.add(L"noise", kNoise.data(), kNoise.size()));
    ASSERT_TRUE(writer.add(L"packed", kPacked.data(), kPacked.size()));
    ASSERT_TRUE(writer.layOut(true));
    const auto& e = writer.getEntries();
    // The empty entry and the noise stay stored; only kPacked shrinks enough to be compressed.
    EXPECT_FALSE(e[0].isCompressed());
    EXPECT_FALSE(e[1].isCompressed());
    EXPECT_TRUE(e[2].isCompressed());
    // The directory ends at 8 + 3 * 92 = 284; data start at multiples of 8.
    EXPECT_EQ(e[0].offset, 288u);
    EXPECT_EQ(e[0].padding, 4u);
    EXPECT_EQ(e[1].offset, 288u);
    EXPECT_EQ(e[1].padding, 0u);
    EXPECT_EQ(e[2].offset, 592u);
    EXPECT_EQ(e[2].padding, 4u);

    // Laying out again without compression stores kPacked whole, so the archive ends right after
    // its 4000 bytes.
    ASSERT_TRUE(writer.layOut(false));
    EXPECT_FALSE(writer.getEntries()[2].isCompressed());
    EXPECT_EQ(writer.toBytes().size(), writer.getEntries()[2].offset + 4000u);
}

TEST(WadWriterTest, FailedWriteIsReported)
{
    TempFolder tmp;
    WadWriter writer;
    ASSERT_TRUE(writer.add(L"a", "1", 1));
    // Writing into a folder that does not exist makes writeFile return false.
    EXPECT_FALSE(writer.writeFile(tmp.wpath() + L"no/such/folder/x.dat"));
}

TEST_F(FileManagerFixture, RecordingModeWritesTheArchivesItsReadsNamed)
{
    writeFileBytes(tmp.path() / "a.txt", kPacked);
    writeFileBytes(tmp.path() / "b.bin", kNoise);
    writeFileBytes(tmp.path() / "config.ini", "[x]");
    // Creates out/z.dat as a folder; the compressed recording is later read from it as rec.dat.z.
    std::filesystem::create_directories(tmp.path() / "out" / "z.dat");

    engine.bDeferredLoading = true;
    {
        // Recording mode turns off deferred loading and archive reading; useWad then names the
        // archive to record instead of opening one.
        FileManager recorder(FileManager::RECORD_ARCHIVES);
        EXPECT_FALSE(engine.bDeferredLoading);
        EXPECT_TRUE(recorder.bCreateWad);
        EXPECT_FALSE(recorder.bUseWad);
        recorder.setDiskBaseFolder(tmp.wpath());
        recorder.setWadOutputFolder(tmp.wpath() + L"out");
        engine.pFileManager = &recorder;

        recorder.useWad(L"rec.dat");
        EXPECT_EQ(recorder.getNumOpenWads(), 0) << "recording reads no archive";
        FileData a(FileData::DEFERRABLE, L"a.txt");
        FileData b(0, L"b.bin");
        FileData again(0, L"a.txt");
        recorder.bForceDisk = true;
        // Read with bForceDisk set, config.ini is kept out of both recordings.
        FileData own(0, L"config.ini"); // read for itself, not recorded
        recorder.bForceDisk = false;
        // The engine points back at the fixture's manager before the recorder goes out of scope;
        // the archives are read only after the recorder is destroyed.
        engine.pFileManager = fm.get();
    }

    fm->setDiskBaseFolder(tmp.wpath() + L"out");
    fm->useWad(L"rec.dat");
    fm->useWad(L"z.dat/rec.dat.z");
    EXPECT_FALSE(fm->exists(L"config.ini"));
    ASSERT_TRUE(fm->exists(L"a.txt"));
    EXPECT_EQ(fm->findEntry(L"a.txt")->wadPath, L"rec.dat");
    // rec.dat was registered first, so it supplies a.txt, stored uncompressed.
    EXPECT_FALSE(fm->findEntry(L"a.txt")->isCompressed());
    EXPECT_TRUE(readAll(L"a.txt") == kPacked);
    EXPECT_TRUE(readAll(L"b.bin") == kNoise);

    FileManager compressed;
    compressed.setDiskBaseFolder(tmp.wpath() + L"out/z.dat");
    compressed.useWad(L"rec.dat.z");
    ASSERT_NE(compressed.findEntry(L"a.txt"), nullptr);
    // The compressed recording compresses kPacked but keeps the noise stored, like the writer's
    // own rule.
    EXPECT_TRUE(compressed.findEntry(L"a.txt")->isCompressed());
    EXPECT_FALSE(compressed.findEntry(L"b.bin")->isCompressed());
    MemoryBlock block;
    compressed.readFile(L"a.txt", block);
    EXPECT_TRUE(text(block) == kPacked);
}

TEST(MemoryBlockTest, ToTextFollowsTheSignature)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring text;
    };
    // EF BB BF marks UTF-8. FF FE marks UTF-16LE, read up to a zero unit, with a trailing odd byte
    // dropped. Without a signature the bytes are read as UTF-8, so "a\0b\0" keeps its zero
    // characters.
    const Case cases[] = {
        {"empty", "", L""},
        {"UTF-8 signature only", "\xEF\xBB\xBF", L""},
        {"UTF-8 with signature", "\xEF\xBB\xBF" "a\xC3\xA9\xE2\x82\xAC", L"a\u00e9\u20ac"},
        {"UTF-8 without signature", "a\xC3\xA9", L"a\u00e9"},
        {"UTF-16LE up to the zero unit", std::string("\xFF\xFE" "a\0\xAC\x20\0\0b\0", 10), L"a\u20ac"},
        {"UTF-16LE odd last byte dropped", std::string("\xFF\xFE" "a\0b", 5), L"a"},
        {"UTF-16LE signature only", "\xFF\xFE", L""},
        {"UTF-16LE without signature", std::string("a\0b\0", 4), std::wstring(L"a\0b\0", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryBlock b(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        EXPECT_EQ(b.toText(), c.text);
    }
}

TEST(MemoryBlockTest, AppendGrows)
{
    MemoryBlock b;
    b.append("ab", 2);
    b.append("cde", 3);
    // A zero-length append leaves the block unchanged.
    b.append("x", 0);
    EXPECT_EQ(text(b), "abcde");
}

TEST(MemoryStreamTest, ReadsStopAtTheEnd)
{
    MemoryStream s("abcdef", 6);
    EXPECT_EQ(s.getMemory(), nullptr);
    char buf[8] = {};
    EXPECT_EQ(s.read(buf, 4), 4);
    // Only 2 of the 6 bytes remain after the first read, so the second read returns 2.
    EXPECT_EQ(s.read(buf, 4), 2);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(s.read(buf, 4), 0);
    // A negative seek goes to position 0; after seeking past the end, reads return 0 until a later
    // seek lands inside.
    s.seek(-5);
    EXPECT_EQ(s.getPosition(), 0);
    s.seek(100);
    EXPECT_EQ(s.read(buf, 4), 0);
    s.seek(1);
    EXPECT_EQ(s.read(buf, 1), 1);
    EXPECT_EQ(buf[0], 'b');
}

TEST_F(FileManagerFixture, LogsItsStartItsArchivesAndTheirCount)
{
    writeWad("main.dat", {{L"a.txt", kNoise}, {L"b.txt", kPacked}});
    writeWad("lang.dat", {{L"c.txt", "c"}});
    // The fixture's manager is dropped so that only the manager built below writes to the new
    // logger.
    engine.pFileManager = nullptr;
    fm.reset();
    engine.pLogger = new Logger();
    const std::wstring logPath = engine.pLogger->getLogPath();
    {
        FileManager manager;
        manager.setDiskBaseFolder(tmp.wpath());
        // With bRelease off each entry of main.dat is listed; with it on none are, so c.txt of
        // lang.dat must not appear.
        engine.bRelease = false;
        manager.useWad(L"main.dat");
        engine.bRelease = true; // release mode lists no contents
        manager.useWad(L"lang.dat");
    }
    delete engine.pLogger;
    engine.pLogger = nullptr;

    const std::string log = readFileBytes(wideToUtf8(logPath));
    // 8-byte header, two 92-byte records and a.txt's 300 bytes padded to 304, so b.txt starts at
    // 496.
    const uint32_t offsetB = 8 + 2 * 92 + 304; // after a.txt's 300 bytes, aligned
    for (const std::string& line : {
             // Each expected line ends in CRLF; the compressed entry's sizes are left out and only
             // the ends of its line are matched.
             std::string("FileManager::FileManager(): Starting...\r\n"),
             std::string("FileManager::useWad(): main.dat WAD contents: a.txt @ 192 (300/300 bytes) OK\r\n"),
             "FileManager::useWad(): main.dat WAD contents: b.txt @ " + std::to_string(offsetB) + " (",
             std::string(" bytes) COMPRESSED\r\n"),
             std::string("FileManager::~FileManager(): 2 opened WAD files.\r\n"),
         })
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("c.txt"), std::string::npos);
}
