// The web server's answer to the connection test: any bytes. Each input is
// decoded as it came, then sealed (length and digest made right) so that
// its payload also reaches the ini reader and the address reader. What they
// accept must be usable as it stands.
#include "engine/core/MemoryBlock.h"
#include "engine/core/SystemUtils.h"
#include "game/screens/network/NetTestReply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(const std::optional<MemoryBlock>& payload)
{
    if (!payload)
        return;
    const NetTestReply::Payload p = NetTestReply::readPayload(*payload);
    if (p.bMasterServer && p.masterServer.port == 0)
        std::abort();
    for (wchar_t c : p.message)
        if (c < 0x20 || c == 0x7F)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > NetTestReply::MAX_BODY)
        return 0;
    check(NetTestReply::decode(data, size));
    (void)NetTestReply::isPrintable(data, size);
    std::vector<uint8_t> body(NetTestReply::HEADER + size);
    const uint32_t magic = NetTestReply::MAGIC;
    const auto n = static_cast<uint32_t>(size);
    std::memcpy(body.data(), &magic, 4);
    std::memcpy(body.data() + 4, &n, 4);
    if (size > 0)
        std::memcpy(body.data() + NetTestReply::HEADER, data, size);
    md5Digest(body.data() + 8, body.data() + NetTestReply::HEADER, size);
    const auto payload = NetTestReply::decode(body.data(), body.size());
    if (!payload)
        std::abort(); // a sealed reply always decodes
    check(payload);
    return 0;
}
