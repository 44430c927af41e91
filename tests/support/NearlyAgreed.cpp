#include "support/NearlyAgreed.h"

#include "support/OnPurpose.h"

#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/Enemy.h"
#include "game/objects/glow/KeyCarrierGlow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace {

// The enemy on `role` whose glow `glow` is, or null.
Enemy* carrierOf(NetRole& role, const OvxBase* glow)
{
    for (const auto& [id, o] : role.objectMap)
        if (auto* e = dynamic_cast<Enemy*>(o); e && e->keyGlow.target == glow)
            return e;
    return nullptr;
}

// The x scale of an object as it is made.
constexpr float MADE_SCALE = 1.0f;

float relativeOff(float a, float b)
{
    return b != 0.0f ? std::fabs(a / b - 1.0f) : (a != 0.0f ? 1.0f : 0.0f);
}

} // namespace

void NearlyAgreed::sizeNewGlows(NetRole& role, bool bMadeBeforeTurn, Sizes& sized)
{
    const std::map<int, float>& before = carriersBefore[&role];
    for (const auto& [id, o] : role.objectMap) {
        if (!dynamic_cast<KeyCarrierGlow*>(o) || sized.count(id))
            continue;
        if (!comparedBefore.count(&role) && !role.isServer) {
            sized[id] = 0.0f; // in the copy the client joined with
            continue;
        }
        Enemy* carrier = carrierOf(role, o);
        if (!carrier) {
            ADD_FAILURE() << "glow " << id << " has no carrier";
            sized[id] = 0.0f;
            continue;
        }
        if (!bMadeBeforeTurn) {
            sized[id] = carrier->scale.x;
            continue;
        }
        // A carrier made in this frame: as it was made, before its first
        // turn (the enemies set their scale in their tick).
        const auto was = before.find(carrier->objectUID);
        sized[id] = was != before.end() ? was->second : MADE_SCALE;
    }
}

void NearlyAgreed::check(NetRole& server, const std::vector<PipeClient*>& compared)
{
    Sizes& serverSized = sizedFrom[&server];
    sizeNewGlows(server, false, serverSized);
    for (PipeClient* client : compared) {
        Sizes& sized = sizedFrom[client];
        sizeNewGlows(*client, true, sized);
        for (const auto& [id, o] : client->objectMap) {
            OvxBase* atServer = server.lookupObject(id);
            if (auto* glow = dynamic_cast<KeyCarrierGlow*>(o)) {
                auto* serverGlow = dynamic_cast<KeyCarrierGlow*>(atServer);
                if (!serverGlow || !serverSized[id])
                    continue;
                if (serverGlow->sizeFactor > 0.0f)
                    ++glowsCompared;
                // The same size drawn agrees, whatever scale each machine
                // took it from (a test may set the glow alike everywhere).
                if (glow->sizeFactor == serverGlow->sizeFactor)
                    continue;
                const float from = sized[id];
                // Each size with the x scale it was made from taken out; a
                // copied glow as it came.
                const float mine = from ? glow->sizeFactor / from : glow->sizeFactor;
                const float theirs = from ? serverGlow->sizeFactor / serverSized[id] : serverGlow->sizeFactor;
                EXPECT_LE(relativeOff(mine, theirs), GLOW_BOUND)
                    << "glow " << id << ": the client's size " << glow->sizeFactor << " from its carrier's x scale "
                    << from << ", the server's " << serverGlow->sizeFactor << " from " << serverSized[id];
                continue;
            }
            auto* shape = dynamic_cast<CollisionShape*>(o);
            auto* serverShape = dynamic_cast<CollisionShape*>(atServer);
            if (!shape || !serverShape || !shape->getOwner() || !drawsOwnSquash(*shape->getOwner()))
                continue;
            EXPECT_LE(relativeOff(shape->baseRadius, serverShape->baseRadius), BASE_RADIUS_BOUND)
                << "shape " << id << " of " << shape->getOwner()->objectUID << ": the client's base radius "
                << shape->baseRadius << ", the server's " << serverShape->baseRadius;
        }
    }
    // What the glows of the next frame's clients are made from: the carriers
    // as this frame's turns leave them.
    comparedBefore.clear();
    auto keep = [&](NetRole& role) {
        std::map<int, float>& scales = carriersBefore[&role];
        scales.clear();
        for (const auto& [id, o] : role.objectMap)
            if (auto* e = dynamic_cast<Enemy*>(o); e && e->bMayCarryKey)
                scales[id] = e->scale.x;
        Sizes& sized = sizedFrom[&role];
        for (auto it = sized.begin(); it != sized.end();)
            it = role.lookupObject(it->first) ? std::next(it) : sized.erase(it);
        comparedBefore.insert(&role);
    };
    keep(server);
    for (PipeClient* client : compared)
        keep(*client);
}

void NearlyAgreed::forget(PipeClient& client)
{
    carriersBefore.erase(&client);
    sizedFrom.erase(&client);
    comparedBefore.erase(&client);
}
