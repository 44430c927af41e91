#pragma once
// What the fuzz targets share. The inputs of the targets that play a
// sequence of messages: lead bytes that set the scene (a mode), then the
// messages, each after its length (two bytes, little-endian; a length past
// the end takes the rest) and, in the targets that read one, after a tag
// byte. Seed files are written in the same layout, with the program's own
// writers making the messages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// The error manager's exit hook in every target: a fatal report reached from
// outside input is a finding.
inline void crashOnFatal(const std::wstring&)
{
    std::abort();
}

struct FuzzMessage {
    uint8_t tag = 0; // 0 where the target reads none
    std::vector<uint8_t> bytes;
};

// The messages of `data` from byte `from` on (with `bTagged`, a tag cut off
// by the end still makes an empty message).
inline std::vector<FuzzMessage> messagesOf(const uint8_t* data, size_t size, size_t from, bool bTagged = false)
{
    std::vector<FuzzMessage> out;
    size_t at = from;
    while (at < size) {
        const uint8_t tag = bTagged ? data[at++] : 0;
        size_t n = at < size ? data[at] : 0;
        if (at + 1 < size)
            n |= size_t{data[at + 1]} << 8;
        at = std::min(at + 2, size);
        n = std::min(n, size - at);
        out.push_back({tag, std::vector<uint8_t>(data + at, data + at + n)});
        at += n;
    }
    return out;
}

// Writes folder/name: `lead` as it stands, then each message after its
// length, and after `tag` first when one is given.
inline void writeSeed(const std::string& folder, const std::string& name, const std::vector<uint8_t>& lead,
                      const std::vector<std::vector<uint8_t>>& messages = {}, int tag = -1)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(lead.data()), static_cast<std::streamsize>(lead.size()));
    for (const auto& m : messages) {
        if (tag >= 0)
            out.put(static_cast<char>(tag));
        out.put(static_cast<char>(m.size() & 0xFF));
        out.put(static_cast<char>(m.size() >> 8));
        out.write(reinterpret_cast<const char*>(m.data()), static_cast<std::streamsize>(m.size()));
    }
}
