#pragma once
// The resource archive file. All integers are 32-bit little-endian.
//
//   0        4   wadVersion (WAD_VERSION)
//   4        4   n, the number of entries
//   8     92*n   directory: n records
//   ...          entry data at the offsets the records give
//
// A record:
//   0       80   name: UTF-8 ended by a zero byte, filler after it. When the
//                first byte has its top bit set, all 80 bytes are XORed with
//                WAD_NAME_SCRAMBLE; otherwise the field is plain.
//   80       4   offset of the stored bytes from the start of the file
//   84       4   uncompressed size
//   88       4   stored size; when it differs from the uncompressed size the
//                stored bytes are one zlib stream that inflates to exactly the
//                uncompressed size
//
// The writer puts the data after the directory in directory order, each entry
// at a multiple of 8 with zero bytes in the gaps, and scrambles every name.
// Stored archives depend on every value here.
#include <cstdint>
#include <string>
#include <vector>

class Stream;
struct WadEntry;

constexpr int32_t WAD_VERSION = 2;
constexpr int32_t WAD_HEADER_BYTESIZE = 8;
constexpr int32_t WADDISKENTRY_FILENAME_BYTESIZE = 80;
constexpr int32_t WADDISKENTRY_BYTESIZE = 92;
constexpr uint8_t WAD_NAME_SCRAMBLE = 0xB5;
constexpr int32_t WAD_DATA_ALIGNMENT = 8;

// Limits a reader holds a directory to before it allocates anything: deflate
// expands at most about 1032 times, and no resource of the game comes near
// the size cap.
constexpr uint32_t WAD_MAX_INFLATE_RATIO = 1033;
constexpr uint32_t WAD_MAX_ENTRY_BYTES = 256u << 20;

// XORs the 80 bytes of a name field with WAD_NAME_SCRAMBLE (its own inverse).
void scrambleWadName(uint8_t field[WADDISKENTRY_FILENAME_BYTESIZE]);

enum class WadDirectoryResult { OK, WRONG_VERSION, DAMAGED };

// Reads and checks the header and the directory of an archive opened for
// reading at its start. Every record must have a zero byte in its name field
// and its stored bytes inside the file; a compressed entry must claim an
// uncompressed size that its stored bytes can inflate to. On DAMAGED
// `problem` says what is wrong and `entries` is left empty; nothing is
// allocated from a count the file has not shown it holds.
[[nodiscard]] WadDirectoryResult readWadDirectory(Stream& archive, const std::wstring& wadPath,
                                                  std::vector<WadEntry>& entries, std::wstring& problem);
