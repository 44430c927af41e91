/*
 * Implements one shell chip: a construction call that sends its index and maximum health to every
 * machine, replication of both values with checks, and the pick of its frame from the chip sheet.
 * It also covers the grey shading by health and the effects when the chip is hit and killed.
 * construct runs on the sender and sends MotherHenChipConstructCall; on each machine execute runs
 * local_construct, which initialises the enemy, fills its health and adds its collision circle.
 * tick follows the mover controller and, on clients, sets the colour again from health.
 */
#include "game/bosses/motherhen/BossMotherHen4Chips.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Texture.h"
#include "game/bosses/motherhen/BossMotherHen4.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/FallingSprite.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossMotherHen4Chips, Enemy, classIdOf(L"BossMotherHen4Chips"))

namespace {

constexpr float HALF_PI = 1.5707964f;

// The RPC and replication both refuse a maximum health of zero or less.
bool isMaxHealth(int h)
{
    return h >= 1;
}

// chipIndex, maxHealth (varints).
class MotherHenChipConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    MotherHenChipConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &BossMotherHen4Chips::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(index);
        p.doInt(maxHealth);
    }
    bool isAcceptable() const override
    {
        // Receivers check the index and health before execute runs, so local_construct only gets
        // an index from 0 to NUMCHIPS-1.
        return RPC::isAcceptable() && BossMotherHen4::isChipIndex(index) && isMaxHealth(maxHealth);
    }
    // The cast holds because getTargetClass names this chip class.
    void execute() override { static_cast<BossMotherHen4Chips*>(target)->local_construct(index, maxHealth); }
    int index = 0;
    int maxHealth = 1;
};
OVX_DEFINE_CLASS(MotherHenChipConstructCall, RPC)

} // namespace

BossMotherHen4Chips::BossMotherHen4Chips()
{
    chipSprite = sheetOrNull(L"bossMotherHen4Chips");
    bCounts = false;
    basePoints = BASE_POINTS;
    maxDamagePerHit = 200;
    damageWeakFlags = 2;
    damageResistFlags = 0;
}

int BossMotherHen4Chips::greyFor(int health, int maxHealth)
{
    // Example: health 250 of 500 gives left 0.5, so 255 - 25.5 = 229.5, which becomes grey 229. A
    // maximum of zero or less gives 204. Health above the maximum is clamped to 255.
    const float left = maxHealth > 0 ? std::clamp(static_cast<float>(health) / static_cast<float>(maxHealth), 0.0f, 1.0f)
                                     : 0.0f;
    return static_cast<int>(255.0f - 51.0f * (1.0f - left));
}

Vector3 BossMotherHen4Chips::throwVelocity(const Vector3& from, const Vector3& at)
{
    const float dx = at.x - from.x, dy = at.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero, NaN or infinite distance gives no throw, so there is never a division by zero.
    // Example: from (0,0) to (3,4) the length is 5, giving (0.6, 0.8) × 256 = (153.6, 204.8).
    if (!(length > 0.0f) || !std::isfinite(length))
        return Vector3();
    return Vector3(dx / length, dy / length, 0.0f) * THROW_SPEED;
}

void BossMotherHen4Chips::construct(int index, int newMaxHealth)
{
    // Fatal on the sender, before anything is sent.
    OVX_CHECK(BossMotherHen4::isChipIndex(index) && isMaxHealth(newMaxHealth), L"No such chip.");
    MotherHenChipConstructCall m;
    m.index = index;
    m.maxHealth = newMaxHealth;
    m.call(this);
}

void BossMotherHen4Chips::local_construct(int index, int newMaxHealth)
{
    Enemy::local_init();
    chipIndex = index;
    maxHealth = newMaxHealth;
    setHealth(maxHealth, 0);
    // The frames go from small chips to large ones.
    addShape(Vector3(), 10.0f + 25.0f * static_cast<float>(index) / static_cast<float>(BossMotherHen4::NUMCHIPS));
}

void BossMotherHen4Chips::tick(double time, double dt)
{
    // The chip follows its controller. Its art is turned a quarter turn back from the heading, so
    // a heading of π/2 draws it unrotated.
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        position = mc->position;
        rotation = Vector3(0.0f, 0.0f, mc->heading - HALF_PI);
        update();
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        const auto g = static_cast<uint32_t>(greyFor(health, maxHealth));
        // Opaque with equal channels: grey 229 gives 0xFFE5E5E5.
        color = 0xFF000000u | (g << 16) | (g << 8) | g;
    }
    Enemy::tick(time, dt);
}

void BossMotherHen4Chips::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    // Works on copies, so a packet read with bad values leaves the chip's fields as they were.
    int index = chipIndex;
    int most = maxHealth;
    packet.doInt(index);
    packet.doInt(most);
    // Only a read without error goes on to the checks and the stores.
    if (packet.bWriting || packet.bError)
        return;
    // The index picks a table entry and a frame.
    if (!BossMotherHen4::isChipIndex(index) || !isMaxHealth(most)) {
        packet.fail();
        return;
    }
    chipIndex = index;
    maxHealth = most;
}

void BossMotherHen4Chips::appendTextures(std::vector<Texture*>& out)
{
    Enemy::appendTextures(out);
    appendSheets(out, {chipSprite});
}

void BossMotherHen4Chips::netPostReplicate()
{
    Enemy::netPostReplicate();
    // Sets the quad only when the frame differs, so repeated replication does not reset it.
    if (Skin* frame = pickups::frameOf(chipSprite, chipIndex); frame && pSkin != frame)
        setQuad(frame);
}

void BossMotherHen4Chips::local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    Enemy::local_onHit(source, hitPosition, bKilled);
    // The crack plays only while the chip survives; a kill plays the shell break instead.
    if (ClientOnlyBlock block; !block.bSkip && !bKilled)
        playGroupSoundAt(L"yolkCracks", hitPosition, 0.0f, 0.1f);
}

void BossMotherHen4Chips::local_onKilled(GameObject* killer)
{
    Enemy::local_onKilled(killer);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    GameControllerFace* gc = currentGameController();
    // A falling copy of the chip's current skin is thrown away from the killer.
    if (OvxBase* effects = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr; effects && pSkin) {
        // A kill without a killer (a group's, a wave's) throws nothing.
        const Vector3 velocity = killer ? throwVelocity(killer->position, position) : Vector3();
        auto* piece = new FallingSprite(position, velocity, pSkin);
        // The piece takes the chip's scale and rotation, so it starts out looking like the chip.
        piece->scale = scale;
        piece->rotation = rotation;
        piece->update();
        effects->addChild(piece);
    }
    // Reached only on clients, because the server returned above.
    playNamedSoundAt(L"eggShellBreak", position, -0.4f, -0.2f);
}
