// The cost a peer's chunk adds to reassembly while many chunks of one
// message are held: one-byte chunks with "more follows", the message
// delivered after `held` of them. The time per chunk stays flat as the count
// grows (a running count and byte total, no walk over the held chunks).
#include "engine/core/Packet.h"
#include "engine/net/NetHost.h"
#include "engine/net/Node.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

class Sink : public NetHost {
public:
    Sink() : NetHost(0, true, L"PV7Emberfeast", 4.17, L"bench") {}
};

void BM_ChunkWithManyHeld(benchmark::State& state)
{
    const int held = static_cast<int>(state.range(0));
    Sink host;
    Node* node = new Node;
    host.nodes.addChild(node);
    const uint8_t byte = 7;
    int sequence = 0;
    int inMessage = 0;
    for (auto _ : state) {
        auto* chunk = new Packet(Packet::NETWORK, 1);
        chunk->setContent(&byte, 1);
        chunk->sequence = ++sequence;
        chunk->bMoreFragments = ++inMessage < held;
        chunk->sourceNode = node;
        if (!node->newIncoming(chunk, host))
            state.SkipWithError("a chunk was refused");
        if (!chunk->bMoreFragments || inMessage >= held) {
            host.inQready.deleteAllChildren();
            inMessage = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChunkWithManyHeld)->Arg(8)->Arg(64)->Arg(256)->Arg(Node::MAX_MESSAGE_CHUNKS);

} // namespace
