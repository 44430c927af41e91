// Only classes marked as travelling are made by a spawn: a server or a
// recording that names any other registered class (a console, a vertex
// buffer, a context, ...) is bad input, refused on the client without a
// fatal report. Built into every suite whose program registers engine or
// game classes, so each checks the classes it links.
#include "engine/core/OvxBase.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetPlayback.h"
#include "engine/net/NetRole.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SpawnProbeClient : public NetRole {
public:
    explicit SpawnProbeClient(int type = GAME_LOCAL)
        : NetRole(type, false, L"PV7Emberfeast", 4.17, L"guest", 0.05)
    {
        serverNode = &server;
    }
    void disconnectNode(OvxBase* node) override { ended.push_back(node); }
    OvxBase server;
    std::vector<OvxBase*> ended;
};

double frameStep()
{
    return 0.05;
}

// Every registered object class with a factory that is not marked.
std::vector<const RuntimeClass*> unmarkedClasses()
{
    RuntimeClassManager* classes = RuntimeClassManager::getInstance();
    classes->buildClassArray();
    std::vector<const RuntimeClass*> out;
    for (const RuntimeClass* cls : classes->classArray)
        if (cls->factory && cls->isKindOf(&OvxBase::classRecord) && !cls->bNetworked)
            out.push_back(cls);
    return out;
}

std::vector<std::wstring> namesOf(const std::vector<const RuntimeClass*>& classes)
{
    std::vector<std::wstring> names;
    for (const RuntimeClass* cls : classes)
        names.push_back(cls->name);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The sorted names of the classes a suite's program marks as travelling,
// defined by each suite that compiles this file (TravellingClasses.cpp).
extern const std::vector<std::wstring> travellingClasses;

TEST(UnmarkedSpawnTest, TheMarkedClassesAreTheListedOnes)
{
    RuntimeClassManager* classes = RuntimeClassManager::getInstance();
    classes->buildClassArray();
    std::vector<const RuntimeClass*> marked;
    for (const RuntimeClass* cls : classes->classArray)
        if (cls->bNetworked)
            marked.push_back(cls);
    EXPECT_EQ(namesOf(marked), travellingClasses);
}

TEST(UnmarkedSpawnTest, ASpawnOfAnUnmarkedClassIsRefusedFromAServerAndFromARecording)
{
    FatalErrorHook fatal;
    TempFolder tmp;
    const std::vector<const RuntimeClass*> unmarked = unmarkedClasses();
    const std::vector<std::wstring> names = namesOf(unmarked);
    for (const wchar_t* expected : {L"OvxBase", L"OvxBasePointer", L"Console", L"VertexBuffer",
                                    L"FontQuad", L"Camera", L"Context", L"Skin"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << wideToUtf8(expected);
    auto saved = NetRole::frameDelta;
    NetRole::frameDelta = frameStep;
    for (const RuntimeClass* cls : unmarked) {
        SCOPED_TRACE(wideToUtf8(cls->name));
        for (int code : {NetRole::SPAWNOBJ, NetRole::SPAWNNAMED}) {
            const std::wstring file = tmp.wpath() + L"spawn.net";
            {
                // From a server; the payload is recorded as it arrives.
                SpawnProbeClient client;
                ASSERT_TRUE(client.startRecording(file));
                Packet payload(Packet::NETWORK, 64);
                uint8_t bits = static_cast<uint8_t>(code);
                payload.doBits(bits, 2);
                const RuntimeClass* sent = cls;
                payload.doClassID(sent);
                int id = code == NetRole::SPAWNNAMED ? 1 : client.nextObjectUID;
                payload.doUInt(id);
                payload.rewindToRead();
                payload.sourceNode = &client.server;
                EXPECT_NO_THROW(client.processPacket(payload));
                EXPECT_TRUE(client.objectMap.empty());
                EXPECT_EQ(client.ended, std::vector<OvxBase*>{&client.server});
                EXPECT_EQ(client.quitReason, NetRole::QUIT_DISCONNECTED);
                client.deleteRecorder();
            }
            {
                // From the recording of it.
                SpawnProbeClient replay(NetRole::GAME_REPLAY);
                replay.startPlayback(file);
                ASSERT_TRUE(replay.getPlayback()->failure.empty());
                for (int frame = 0; frame < 5; ++frame)
                    EXPECT_NO_THROW(replay.tick(0, 0));
                EXPECT_TRUE(replay.objectMap.empty());
                EXPECT_NE(replay.quitReason, NetRole::QUIT_NONE);
            }
            NetRoleBase::current = nullptr;
        }
    }
    NetRole::frameDelta = saved;
}
