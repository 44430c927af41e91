/*
 * Runs the protective ring's life on each machine. setup sends the owner and the time left to the
 * ring; local_setup stores them and hides the server's copy. netPostReplicate then retextures the
 * ring with the owner's slot frame and tints the glow. Each tick counts remaining down to zero,
 * the server kills the ring at zero, and clients move it onto the ship and shape the ring and glow
 * from lookAt, fading both during the last BURST seconds. Replication carries remaining, held
 * finite and non-negative.
 */
#include "game/player/WarpInRing.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/Quad.h"
#include "engine/present/SegmentedQuad.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/glow/CoronaGlow.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(WarpInRing, ShipAttachment, 0x17c765e1u)

namespace {

class RingSetupCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    RingSetupCall() : RPC(true, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(player);
        p.doFloat(duration);
    }
    const RuntimeClass* getTargetClass() const override { return &WarpInRing::classRecord; }
    bool isAcceptable() const override
    {
        // A null player passes; a non-player object or a NaN or infinite duration drops the call.
        return RPC::isAcceptable() && (!player || PlayerInfoFace::isPlayer(player)) && std::isfinite(duration);
    }
    void execute() override { static_cast<WarpInRing*>(target)->local_setup(player, duration); }
    OvxBase* player = nullptr;
    float duration = 0.0f;
};
OVX_DEFINE_CLASS(RingSetupCall, RPC)

// A single-frame sprite of this machine's resources, or null.
Quad* findQuad(const std::wstring& name)
{
    // Without the engine or a resource manager this gives null, so the constructor builds neither
    // skin nor glow.
    if (!ovx || !ovx->pResourceManager)
        return nullptr;
    return dynamic_cast<Quad*>(ovx->pResourceManager->find(false, name));
}

} // namespace

WarpInRing::WarpInRing()
{
    bBehindShip = true;
    bProtectsShip = true;
    if (Quad* source = findQuad(L"ringB:0")) {
        auto* ring = new SegmentedQuad(SegmentedQuad::RING, effectHighDetail() ? 64 : 32);
        // The source texture is laid RING_REPEATS times round the segments.
        ring->copyTextureRing(source, RING_REPEATS);
        bOwnsSkin = true;
        pSkin = ring;
    }
    if (Quad* corona = findQuad(L"godcorona2:0")) {
        glow = std::make_unique<CoronaGlow>(corona, GLOW_PULSE, 0.0f);
        glow->rotation.z = GLOW_TURN;
    }
}

WarpInRing::~WarpInRing() = default;

void WarpInRing::setup(OvxBase* player, float duration)
{
    RingSetupCall m;
    m.player = player;
    m.duration = duration;
    m.call(this);
}

void WarpInRing::local_setup(OvxBase* player, float duration)
{
    local_setPlayerOwner(player);
    remaining = duration;
    NetRole* role = NetRole::getCurrent();
    if (role && role->isServer)
        bHidden = true;
}

void WarpInRing::netPostReplicate()
{
    ShipAttachment::netPostReplicate();
    auto* player = dynamic_cast<PlayerInfo*>(getPlayerOwnerObject());
    // Without a player the ring takes frame "ringA:0" and the glow keeps its colour.
    const int slot = player ? player->playerID : 0;
    if (auto* ring = dynamic_cast<SegmentedQuad*>(pSkin))
        if (Quad* own = findQuad(L"ringA:" + std::to_wstring(slot)))
            ring->copyTextureRing(own, RING_REPEATS);
    // Half alpha whatever the player; tick lowers alpha further only during the burst.
    color = withAlpha(color, 128);
    if (glow && player)
        glow->color = PlayerInfo::playerID2color(slot);
}

WarpInRing::Look WarpInRing::lookAt(double remaining)
{
    // c swings between 0 and 1, with a period of 2 pi / 8, about 0.785 s, so BURST is half a
    // swing. Before the burst the outer radius stays within 50 to 100, the inner within 0 to 25,
    // and alpha is 128. During the burst the radii reach 850 and 400, and alpha falls linearly: at
    // BURST/2 it is floor(127.5) = 127, and at 0 it is 0.
    const float c = static_cast<float>(0.5 * std::cos(8.0 * remaining) + 0.5);
    if (remaining > BURST)
        return {50.0f + 50.0f * c, 25.0f * c, 128};
    return {50.0f + 800.0f * c, 400.0f * c, static_cast<int>(std::floor(255.0 * remaining / BURST))};
}

void WarpInRing::tick(double time, double dt)
{
    ShipAttachment::tick(time, dt);
    // A dt longer than the time left stops remaining at 0, never below it.
    remaining = std::max(remaining - dt, 0.0);
    NetRole* role = NetRole::getCurrent();
    // Only the server ends the ring; clients wait for it to be removed.
    if (role && role->isServer && remaining <= 0.0)
        bDead = true;
    // The server skips all of the following, so its hidden ring neither moves nor changes shape.
    if (ClientOnlyBlock block; !block.bSkip) {
        // The server's ring stays where it was made: it protects the ship
        // from wherever it is. A joiner's takes its ship's place here, in
        // its first tick, before it is drawn.
        if (PlayerObject* ship = getShip())
            position = ship->position;
        const bool bHigh = effectHighDetail();
        // The glow animates only at High detail, but its scale, colour and position are still set
        // every tick.
        if (glow && bHigh)
            glow->tick(time, dt);
        const Look look = lookAt(remaining);
        if (auto* ring = dynamic_cast<SegmentedQuad*>(pSkin))
            ring->setRing(look.outer, look.inner);
        if (glow)
            glow->setScaleUniform(look.outer / 100.0f);
        // Before the burst the ring keeps the half alpha set in netPostReplicate.
        if (remaining <= BURST) {
            color = withAlpha(color, static_cast<uint32_t>(look.alpha));
            if (glow)
                glow->color = withAlpha(glow->color, static_cast<uint32_t>(look.alpha));
        }
        update();
        if (glow) {
            glow->position = position;
            glow->update();
        }
    }
}

void WarpInRing::render()
{
    // The server's ring, hidden by local_setup, draws nothing.
    if (bHidden)
        return;
    ShipAttachment::render();
    if (glow && effectHighDetail())
        glow->render();
}

void WarpInRing::netReplicate(Packet& packet)
{
    ShipAttachment::netReplicate(packet);
    // A received NaN or infinity becomes 0 and a negative value is clamped to 0, so tick never
    // counts from a bad value.
    float r = static_cast<float>(remaining);
    packet.doFloat(r);
    if (!packet.bWriting)
        remaining = std::isfinite(r) ? std::max(r, 0.0f) : 0.0f;
}
