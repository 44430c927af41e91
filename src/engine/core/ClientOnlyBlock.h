#pragma once
// Limits a block to the clients:
//
//     if (ClientOnlyBlock block; !block.bSkip) {
//         ... runs on a client only ...
//     }
//
// Inside the block the role's bExecutesOnServer is false, so a client sends
// its client requests to the server from there, and an every-machine call is
// the client-side error. The flag is restored when the guard ends.
class NetRoleBase;

class ClientOnlyBlock {
public:
    ClientOnlyBlock();
    ~ClientOnlyBlock();
    ClientOnlyBlock(const ClientOnlyBlock&) = delete;
    ClientOnlyBlock& operator=(const ClientOnlyBlock&) = delete;

    bool bSkip = true; // the server (or no role)

private:
    NetRoleBase* role;
    bool bSaved = false;
};
