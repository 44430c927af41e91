#include "PlayerWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS(PlayerTestRoot, RootObject)

namespace {

class SystemLineCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    SystemLineCall() : RPC(true, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doUString(text, 256);
    }
    const RuntimeClass* getTargetClass() const override { return &PlayerTestRoot::classRecord; }
    void execute() override { static_cast<PlayerTestRoot*>(target)->local_addSystemMessage(text); }
    std::wstring text;
};
OVX_DEFINE_CLASS(SystemLineCall, RPC)

} // namespace

void PlayerTestRoot::netReplicate(Packet& packet)
{
    OvxBase::netReplicate(packet);
    replicateNextObjectUID(packet);
}

void PlayerTestRoot::addSystemMessage(const std::wstring& text, bool)
{
    SystemLineCall m;
    m.text = text;
    m.call(this);
}
