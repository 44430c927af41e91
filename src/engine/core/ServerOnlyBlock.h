#pragma once
// Limits a block to the server:
//
//     if (ServerOnlyBlock block; !block.bSkip) {
//         ... runs on the server only ...
//     }
//
// Inside the block the role's bExecutesOnClient is false, so the remote calls
// made there follow the rules for the server's own code: every-machine calls
// are sent to the clients even while an every-machine call is running. The
// flag is restored when the guard ends.
class NetRoleBase;

class ServerOnlyBlock {
public:
    ServerOnlyBlock();
    ~ServerOnlyBlock();
    ServerOnlyBlock(const ServerOnlyBlock&) = delete;
    ServerOnlyBlock& operator=(const ServerOnlyBlock&) = delete;

    bool bSkip = true; // not the server (or no role)

private:
    NetRoleBase* role;
    bool bSaved = false;
};
