#pragma once
// Reads a recording: the payloads a role received, with the times they
// arrived, behind a header that fixes the product, the version and the
// replicated generator's starting state.
//
// File (little-endian):
//
//   0     32  product name, UTF-8 ended by a zero byte ("PV7Emberfeast")
//   32    16  version, the same form ("4.17at")
//   48     4  int32    host UID of the recording role
//   52     8  float64  its network tick interval, seconds (0.0005..1)
//   60     4  int32    2500, the size of the generator state
//   64  2500  the generator: 624 uint32 words, then the int32 index (0..625)
//   2564 ...  records to the end of the file:
//               float64 time received (seconds), int32 length n (0..262144), n bytes
//
// The file is outside input: a header that does not fit is rejected with a
// message (`failure`) and the playback is finished at once; a record that
// does not fit ends the playback there.
#include "engine/core/OvxBase.h"

#include <cstdint>
#include <memory>
#include <string>

class FileStream;
class NetRandom;
class Packet;

class NetPlayback : public OvxBase {
public:
    static constexpr int HEADER_SIZE = 2564;
    static constexpr int MAX_RECORD = 0x40000; // bytes: a packet's default capacity
    // Seconds. The roles tick every 0.001 s or 0.05 s; far smaller intervals
    // would make the tick grid's catch-up step by less than the clock can
    // resolve, far larger ones would freeze the replay.
    static constexpr double MIN_TICK_INTERVAL = 0.0005;
    static constexpr double MAX_TICK_INTERVAL = 1.0;

    // Opens the file; one that cannot be opened leaves the playback finished.
    explicit NetPlayback(const std::wstring& fileName);
    ~NetPlayback() override;

    // Reads the header into the three places, then the first record's time.
    // False (nothing stored, finished, `failure` set) when the header does
    // not fit or no record follows.
    [[nodiscard]] bool playbackHeader(uint32_t& hostUID, double& netTickInterval, NetRandom& random);
    // The next record when it is due (a new reading packet the caller
    // deletes), else null. bFastForward (F11 held) makes every record due at
    // once, and the later ones keep their spacing from there.
    Packet* nextPacket(bool bFastForward);

    bool bFinished = true;
    std::unique_ptr<FileStream> stream;
    double nextRecordTime = 0.0; // engine seconds
    double timeOffset = 0.0;     // engine time minus recorded time
    std::wstring failure;

private:
    // Reads the next record's time; false at the end of the file or on a
    // time that is not a number.
    bool readRecordTime(double& t);
    bool fail(const std::wstring& why);
};
