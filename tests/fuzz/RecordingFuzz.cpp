// Recordings are files anyone can hand to the game: any bytes. A replay
// client plays the file through its network tick with fast-forward held, so
// the header's tick interval drives the tick grid and every record reaches
// the command stream.
//
// Input: one mode byte, then the file's bytes.
//   mode bit 0: the target writes the product name and version (the first
//               48 bytes) itself
//   mode bit 1: after the 12 bytes of host UID and tick interval that follow
//               in the input, the target writes a sound generator state
//               (its size field and 2500 bytes)
#include "FuzzInput.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/FixedUTF8String.h"
#include "engine/core/Product.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/net/NetPlayback.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "engine/net/RootObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int FRAMES = 64;

class RecordingFuzzRoot : public RootObject {
    OVX_DECLARE_CLASS();

public:
    void netReplicate(Packet& packet) override
    {
        OvxBase::netReplicate(packet);
        packet.doInt(score);
        replicateNextObjectUID(packet);
    }
    int score = 0;
};
OVX_DEFINE_NETWORKED_CLASS(RecordingFuzzRoot, RootObject)

class ReplayRole : public NetRole {
public:
    ReplayRole() : NetRole(GAME_REPLAY, false, L"PV7Emberfeast", 4.17, L"replay", 0.05) {}
    void disconnectNode(OvxBase*) override { bEnded = true; }
    bool bEnded = false;
};

double fixedStep()
{
    return 0.02;
}

bool fastForward(int code, bool)
{
    return code == NetRole::KEY_F11;
}

void putLittle(std::vector<uint8_t>& out, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

const std::string& fileName()
{
    static const std::string name = "/tmp/pv7-fuzz-recording-" + std::to_string(getpid()) + ".net";
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool bSetUp = false;
    if (!bSetUp) {
        bSetUp = true;
        RuntimeClassManager::getInstance()->buildClassArray();
        ErrorManager::setExitHook(crashOnFatal);
        NetRole::frameDelta = fixedStep;
        NetRole::controlHeld = fastForward;
    }
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    std::vector<uint8_t> file;
    if (mode & 1) {
        FixedUTF8String<32> product;
        product = GAME_NAME;
        FixedUTF8String<16> version;
        version = GAME_VERSION;
        file.insert(file.end(), product.bytes, product.bytes + 32);
        file.insert(file.end(), version.bytes, version.bytes + 16);
    }
    if (mode & 2) {
        const size_t front = std::min<size_t>(size, 12);
        file.insert(file.end(), data, data + front);
        data += front;
        size -= front;
        putLittle(file, sizeof(NetRandom), 4);
        NetRandom random;
        random.seed(0x5EED);
        for (uint32_t word : random.state)
            putLittle(file, word, 4);
        putLittle(file, static_cast<uint32_t>(random.index), 4);
    }
    file.insert(file.end(), data, data + size);
    if (FILE* out = std::fopen(fileName().c_str(), "wb")) {
        if (!file.empty())
            std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    } else {
        return 0;
    }

    std::vector<OvxBase*> loose;
    {
        ReplayRole role;
        role.startPlayback(std::wstring(fileName().begin(), fileName().end()));
        for (int frame = 0; frame < FRAMES && !role.bEnded && role.quitReason == NetRole::QUIT_NONE; ++frame)
            role.tick(0, 0);
        // Objects the records made that no list owns are ended here; the
        // role ends the rest with its tree.
        std::set<OvxBase*> found;
        for (const auto& entry : role.objectMap)
            if (!entry.second->parent)
                found.insert(entry.second);
        loose.assign(found.begin(), found.end());
        for (OvxBase* o : loose)
            role.unregisterObject(o);
    }
    for (OvxBase* o : loose)
        delete o;
    std::remove(fileName().c_str());
    return 0;
}
