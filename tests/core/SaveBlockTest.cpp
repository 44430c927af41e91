/*
 * Tests the keyed, compressed save blocks. A block is a 64-byte header holding a product text in
 * bytes 0-31, a version text in 32-47 and a 16-byte MD5 digest in 48-63, followed by a payload of
 * a little-endian 32-bit record size and a zlib stream of the record. The digest covers only the
 * payload, with a key from saveBlockKey(file name, caller text) prefixed, so altering the header
 * texts does not stop a load. saveCompressedFile and loadCompressedFile wrap SaveBlock's compress,
 * write, read and uncompress, and on every failure shown here loadCompressedFile leaves the
 * caller's buffer as it was.
 */
#include "core/AllocationProbe.h"
#include "engine/core/SaveBlock.h"
#include "engine/core/SystemUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <zlib.h>

namespace {

// Byte offset of the 16-byte digest in the header.
constexpr size_t DIGEST_OFFSET = 48;
// The payload follows the 64-byte header: size field at 64, zlib stream from 68.
constexpr size_t PAYLOAD_OFFSET = 64;

// Deterministic, varied bytes: (i * 7) % 13 cycles through 0-12 and i / 50 adds one every 50
// bytes, e.g. r[51] = 357 % 13 + 1 = 6 + 1 = 7.
std::vector<uint8_t> makeRecord(size_t n)
{
    std::vector<uint8_t> r(n);
    for (size_t i = 0; i < n; ++i)
        r[i] = static_cast<uint8_t>((i * 7) % 13 + (i / 50));
    return r;
}

// Appends x low byte first, the order of the stored size field.
void putLE32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A block around any payload, sealed with a correct digest, so that the
// checks behind the digest can be reached.
std::vector<uint8_t> sealed(const std::vector<uint8_t>& payload, uint32_t key)
{
    // All header bytes other than the two texts stay zero; neither text is inside the digested
    // range.
    std::vector<uint8_t> block(PAYLOAD_OFFSET + payload.size(), 0);
    std::memcpy(block.data(), "PV7Emberfeast", 13);
    std::memcpy(block.data() + 32, "4.17at", 6);
    std::copy(payload.begin(), payload.end(), block.begin() + PAYLOAD_OFFSET);
    // The digest is computed from the key and the payload alone, the same inputs the loader checks
    // against bytes 48-63.
    md5DigestKeyed(block.data() + DIGEST_OFFSET, key, block.data() + PAYLOAD_OFFSET, payload.size());
    return block;
}

// Size field then a zlib stream of the record.
std::vector<uint8_t> payloadOf(uint32_t storedSize, const std::vector<uint8_t>& record)
{
    std::vector<uint8_t> payload;
    // storedSize is written as given, so a caller can make it disagree with the stream.
    putLE32(payload, storedSize);
    // compressBound gives the worst-case zlib size, and the buffer is then cut to the length
    // compress reports back in n.
    uLongf n = compressBound(record.size());
    payload.resize(4 + n);
    EXPECT_EQ(compress(payload.data() + 4, &n, record.data(), record.size()), Z_OK);
    payload.resize(4 + n);
    return payload;
}

// Each test gets its own temporary folder; name and text both feed saveBlockKey, so a load must
// use the same pair as the save.
struct SaveBlockFixture : ::testing::Test {
    TempFolder tmp;
    std::wstring folder = utf8ToWide(tmp.path().string());
    std::vector<uint8_t> record = makeRecord(300);
    const std::wstring name = L"PV7Emberfeast.pro";
    const std::wstring text = L"profiles";

    std::filesystem::path pathOf(const std::wstring& fileName) const { return tmp.path() / wideToUtf8(fileName); }
    void save() { ASSERT_TRUE(saveCompressedFile(folder, name, text, record.data(), record.size())); }
    bool load(const std::wstring& fileName, const std::wstring& callerText)
    {
        // Prefilled with 0xAB so that a failed load can be shown to have written nothing, while a
        // successful one must hold exactly the record.
        std::vector<uint8_t> out(record.size(), 0xAB);
        bool ok = loadCompressedFile(folder, fileName, callerText, out.data(), out.size());
        if (ok)
            EXPECT_TRUE(out == record);
        else
            EXPECT_TRUE(out == std::vector<uint8_t>(record.size(), 0xAB)) << "destination touched";
        return ok;
    }
};

} // namespace

// Pinned values: any change to this hash would make every earlier file fail its digest check.
TEST(SaveBlockKeyTest, IsAFixedHashOfNameThenText)
{
    EXPECT_EQ(saveBlockKey(L"", L""), 0x811C9DC5u);
    EXPECT_EQ(saveBlockKey(L"a", L""), 0xE40C292Cu);
    EXPECT_EQ(saveBlockKey(L"foo", L"bar"), 0xBF9CF968u);
    EXPECT_NE(saveBlockKey(L"a.pro", L"x"), saveBlockKey(L"b.pro", L"x"));
}

TEST_F(SaveBlockFixture, RoundTripAndLayout)
{
    save();
    EXPECT_TRUE(load(name, text));

    std::string file = readFileBytes(pathOf(name));
    ASSERT_GT(file.size(), 68u);
    EXPECT_EQ(file.substr(0, 32), std::string("PV7Emberfeast") + std::string(19, '\0'));
    EXPECT_EQ(file.substr(32, 16), std::string("4.17at") + std::string(10, '\0'));
    // 0x2C 0x01 0x00 0x00 read low byte first is 1 * 256 + 44 = 300, the record size.
    EXPECT_EQ(file.substr(64, 4), std::string("\x2C\x01\x00\x00", 4)); // 300
    std::vector<uint8_t> payload = payloadOf(300, record); // zlib at its default level
    EXPECT_TRUE(file.substr(64) == std::string(payload.begin(), payload.end()));
    uint8_t digest[16];
    // Recomputing the digest over the file's own bytes from 64 to the end shows that bytes 48-63
    // cover exactly that range.
    md5DigestKeyed(digest, saveBlockKey(name, text), file.data() + 64, file.size() - 64);
    EXPECT_EQ(file.substr(48, 16), std::string(reinterpret_cast<char*>(digest), 16));

    SaveBlock block;
    // read takes the key and a full path, the step beneath loadCompressedFile.
    ASSERT_TRUE(block.read(saveBlockKey(name, text), folder + L"/" + name));
    EXPECT_TRUE(std::vector<uint8_t>(block.getData(), block.getData() + block.getSize()) == record);

    // A folder given with its separator gives a doubled one, which is fine.
    std::vector<uint8_t> out(record.size());
    EXPECT_TRUE(loadCompressedFile(folder + L"/", name, text, out.data(), out.size()));
}

// Each case flips one byte by XOR with 0x5A, which always changes it; the header texts lie outside
// the digest and still load, while any change from byte 48 on breaks the digest check.
TEST_F(SaveBlockFixture, DamagedFiles)
{
    save();
    const std::string good = readFileBytes(pathOf(name));
    const size_t n = good.size();
    struct Case {
        const char* what;
        size_t offset;
        bool bLoads;
    };
    const Case cases[] = {
        {"product, first byte", 0, true},
        {"product, after its zero byte", 20, true},
        {"product, last byte", 31, true},
        {"version, first byte", 32, true},
        {"version, after its zero byte", 40, true},
        {"version, last byte", 47, true},
        {"digest, first byte", 48, false},
        {"digest, last byte", 63, false},
        {"size, low byte", 64, false},
        {"size, high byte", 67, false},
        {"stream, first byte", 68, false},
        {"stream, middle", 68 + (n - 68) / 2, false},
        {"stream, last byte", n - 1, false},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        bad[c.offset] = static_cast<char>(bad[c.offset] ^ 0x5A);
        writeFileBytes(pathOf(name), bad);
        EXPECT_EQ(load(name, text), c.bLoads) << c.what;
    }

    // Changing the length fails too, even by one appended zero byte, since the digest runs to the
    // end of the file.
    writeFileBytes(pathOf(name), good.substr(0, n - 1));
    EXPECT_FALSE(load(name, text)) << "cut short";
    writeFileBytes(pathOf(name), good + '\0');
    EXPECT_FALSE(load(name, text)) << "one byte appended";
}

// A copy under another file name, or a load with other caller text, yields another key, so the
// digest no longer matches.
TEST_F(SaveBlockFixture, KeyFollowsFileNameAndCallerText)
{
    save();
    std::filesystem::copy_file(pathOf(name), pathOf(L"PV7Emberfeast.hst"));
    EXPECT_FALSE(load(L"PV7Emberfeast.hst", text));
    EXPECT_FALSE(load(name, L"scores"));
    EXPECT_TRUE(load(name, text));

    // The folder is not part of the key: the data folder may move.
    std::filesystem::create_directory(tmp.path() / "moved");
    std::filesystem::copy_file(pathOf(name), tmp.path() / "moved" / wideToUtf8(name));
    std::vector<uint8_t> out(record.size());
    EXPECT_TRUE(loadCompressedFile(folder + L"/moved", name, text, out.data(), out.size()));
}

// A file must be longer than the 64-byte header; a header alone or any part of one is refused, as
// is a missing file.
TEST_F(SaveBlockFixture, FilesOf64BytesOrLessAreRejected)
{
    save();
    const std::string good = readFileBytes(pathOf(name));
    for (size_t size : {0, 1, 48, 63, 64}) {
        writeFileBytes(pathOf(name), good.substr(0, size));
        EXPECT_FALSE(load(name, text)) << size;
    }
    std::filesystem::remove(pathOf(name));
    EXPECT_FALSE(load(name, text)) << "missing file";
}

// A zero-length record is refused at each step, so nothing is compressed or written and no file
// appears.
TEST_F(SaveBlockFixture, EmptyRecordIsNeitherWrittenNorRead)
{
    EXPECT_FALSE(saveCompressedFile(folder, name, text, record.data(), 0));
    EXPECT_FALSE(std::filesystem::exists(pathOf(name)));

    SaveBlock block;
    EXPECT_FALSE(block.compress(record.data(), 0, 1));
    EXPECT_FALSE(block.write(folder + L"/" + name)) << "nothing to write";
    EXPECT_FALSE(std::filesystem::exists(pathOf(name)));

    // Expected count 0: true without reading, even with no file at all.
    uint8_t untouched = 0xAB;
    EXPECT_TRUE(loadCompressedFile(folder, name, text, &untouched, 0));
    EXPECT_EQ(untouched, 0xAB);
}

// The stored size must equal the caller's size exactly; one byte short or over is refused before
// the destination is written.
TEST_F(SaveBlockFixture, SizeMismatchLeavesDestinationUntouched)
{
    save();
    for (size_t expected : {size_t{1}, record.size() - 1, record.size() + 1}) {
        std::vector<uint8_t> out(expected, 0xAB);
        EXPECT_FALSE(loadCompressedFile(folder, name, text, out.data(), expected)) << expected;
        EXPECT_TRUE(out == std::vector<uint8_t>(expected, 0xAB)) << expected;
    }
}

// These rows call uncompress on a block sealed with a correct digest, so each failure comes from
// the size field or the stream; the largest allocation staying under 64 KiB shows that even a
// stored size of 0xFFFFFFFF does not lead to a large allocation.
TEST(SaveBlockTest, ChecksBehindTheDigest)
{
    const uint32_t key = 0x1234ABCD;
    const std::vector<uint8_t> rec = makeRecord(1000);
    const uint32_t n = static_cast<uint32_t>(rec.size());
    // The size field holds the true length of 1000, so only the bytes after it can make this row
    // fail.
    std::vector<uint8_t> garbage;
    putLE32(garbage, n);
    for (uint8_t b : {0xDE, 0xAD, 0xBE, 0xEF})
        garbage.push_back(b);

    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        std::optional<uint32_t> expected;
        bool bLoads;
    };
    // With std::nullopt the stored size must match what the stream yields and stay within
    // MAX_UNCHECKED_RECORD_SIZE; with an expected size it must also equal that size.
    const Case cases[] = {
        {"intact", payloadOf(n, rec), std::nullopt, true},
        {"intact, expected size", payloadOf(n, rec), n, true},
        {"stored size above what the stream gives", payloadOf(n + 1, rec), std::nullopt, false},
        {"stored size below what the stream gives", payloadOf(n - 1, rec), std::nullopt, false},
        {"stored size 0", payloadOf(0, rec), std::nullopt, false},
        {"stored size differs from the expected", payloadOf(n, rec), n + 1, false},
        {"huge stored size", payloadOf(0xFFFFFFFFu, rec), std::nullopt, false},
        {"huge stored size, expected size", payloadOf(0x7FFFFFFFu, rec), n, false},
        {"just above the unchecked limit", payloadOf(SaveBlock::MAX_UNCHECKED_RECORD_SIZE + 1, rec), std::nullopt,
         false},
        {"not a zlib stream", garbage, std::nullopt, false},
        {"size field only", {0x10, 0, 0, 0}, std::nullopt, false},
        {"payload of 3 bytes", {0x10, 0, 0}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block = sealed(c.payload, key);
        SaveBlock sb;
        AllocationProbe probe;
        bool ok = sb.uncompress(block.data(), block.size(), key, c.expected);
        EXPECT_EQ(ok, c.bLoads) << c.what;
        EXPECT_LT(probe.largest(), 64u * 1024) << c.what;
        if (ok)
            EXPECT_TRUE(std::vector<uint8_t>(sb.getData(), sb.getData() + sb.getSize()) == rec) << c.what;
        else
            EXPECT_EQ(sb.getSize(), 0u) << c.what;
    }

    // A length shorter than the buffer is all there is.
    std::vector<uint8_t> block = sealed(payloadOf(n, rec), key);
    SaveBlock sb;
    EXPECT_FALSE(sb.uncompress(block.data(), block.size() - 1, key));
    // Exactly the header with no payload, and a null block of length 0, both fail.
    EXPECT_FALSE(sb.uncompress(block.data(), PAYLOAD_OFFSET, key));
    EXPECT_FALSE(sb.uncompress(nullptr, 0, key));
    // This load succeeds so that the next failure can be seen to discard a record already held.
    EXPECT_TRUE(sb.uncompress(block.data(), block.size(), key));
    EXPECT_FALSE(sb.uncompress(block.data(), block.size(), key + 1)) << "another key";
    EXPECT_EQ(sb.getSize(), 0u) << "a failure frees the previous record";
}

TEST_F(SaveBlockFixture, OversizedFileIsRejectedUnread)
{
    // No block for a 16-byte record comes near this size.
    std::string big(100000, 'x');
    writeFileBytes(pathOf(name), big);
    std::vector<uint8_t> out(16, 0xAB);
    AllocationProbe probe;
    EXPECT_FALSE(loadCompressedFile(folder, name, text, out.data(), out.size()));
    // The largest allocation stays below the file's size, so the file is rejected without being
    // read into memory whole.
    EXPECT_LT(probe.largest(), big.size());
}

TEST_F(SaveBlockFixture, FailedWriteReportsAndKeepsTheOldFile)
{
    // A save into a folder that does not exist fails and creates nothing.
    EXPECT_FALSE(saveCompressedFile(folder + L"/missing", name, text, record.data(), record.size()));
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "missing"));

    save();
    const std::string old = readFileBytes(pathOf(name));

    // A file-size limit makes every write of the new block fail, whoever
    // runs the test.
    std::vector<uint8_t> bigger = makeRecord(5000);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that writing past the limit returns an error instead of ending the
    // process, which is the signal's default action.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // With a 16-byte limit, no block for a 5000-byte record can be written.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = saveCompressedFile(folder, name, text, bigger.data(), bigger.size());
    // The limit and the handler are restored before any check, so later file writes in the run are
    // not cut short.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    // The old file is byte-for-byte unchanged and still loads, so the failed save neither
    // truncated nor replaced it.
    EXPECT_TRUE(readFileBytes(pathOf(name)) == old);
    EXPECT_TRUE(load(name, text));
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.path()))
        ++files;
    EXPECT_EQ(files, 2u) << "the save file and the data home, no temporary left behind";
}
