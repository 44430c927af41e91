#pragma once
// Writes a recording (the layout is drawn in NetPlayback.h): the header once,
// then one record per payload the role takes.
#include <cstdint>
#include <memory>
#include <string>

class FileStream;
class NetRandom;
class Packet;

class NetRecorder {
public:
    // Creates or truncates the file.
    explicit NetRecorder(const std::wstring& fileName);
    ~NetRecorder();

    // False when the file is not open or the write failed.
    bool writeHeader(uint32_t hostUID, double netTickInterval, const NetRandom& random);
    // Its receive time, its length and its bytes.
    void recordPacket(const Packet& packet);

    std::unique_ptr<FileStream> stream;
};
