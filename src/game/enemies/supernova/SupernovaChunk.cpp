/*
 * Builds, moves, scores and splits the rock chunks. The server sends a construct call, and every
 * machine, the server included, feeds its numbers to local_construct. That method draws kind,
 * rotation and spin from the shared generator in a fixed order and adds the kind's collision
 * circles. netReplicate carries velocity, size, kind and spin, and netPostReplicate derives points
 * and frame from them. On a kill the server spawns a coin and two smaller pieces, while clients
 * play crumble smoke and a rock sound.
 */
#include "game/enemies/supernova/SupernovaChunk.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/ParticleGroup.h"
#include "game/enemies/pickups/CollectibleFloatingCoin.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(SupernovaChunk, Enemy, classIdOf(L"SupernovaChunk"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
// A chunk moving at 200 units per second leaves a coin drifting at 50.
constexpr float COIN_SPEED_FACTOR = 0.25f; // of the chunk's speed
constexpr uint32_t CRUMBLE_COLOUR = 0xffffffffu;

struct Circle {
    float x, y, radius;
};
struct KindShapes {
    int count;
    Circle circles[3];
};
// Local offsets and radii at scale 1, by kind.
constexpr KindShapes SHAPES[SupernovaChunk::NUM_KINDS] = {
    {2, {{0, 25, 35}, {4, -30, 30}, {}}},
    {2, {{28, 8, 50}, {-33, -20, 38}, {}}},
    {1, {{6, 0, 45}, {}, {}}},
    {2, {{-20, -10, 34}, {25, 18, 22}, {}}},
    {2, {{23, -19, 44}, {-18, 18, 42}, {}}},
    {3, {{8, 0, 31}, {0, -50, 25}, {0, 47, 21}}},
    {2, {{-16, -21, 34}, {20, 21, 34}, {}}},
    {3, {{40, 20, 55}, {-50, -10, 48}, {3, -44, 33}}},
    {3, {{32, -14, 56}, {-50, -40, 46}, {-31, 40, 44}}},
};

// size (signed varint), x, y, speed, direction (16-bit floats).
class ChunkConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    ChunkConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &SupernovaChunk::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(size);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(speed);
        p.doFloat(direction);
    }
    // Refuses a size outside 0 to 2 or any float that is not finite, so local_construct never gets
    // a bad size or a NaN position.
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && SupernovaChunk::isSize(size) && std::isfinite(x) && std::isfinite(y) &&
               std::isfinite(speed) && std::isfinite(direction);
    }
    void execute() override
    {
        static_cast<SupernovaChunk*>(target)->local_construct(size, Vector3(x, y, 0.0f), speed, direction);
    }
    int size = 0;
    float x = 0.0f, y = 0.0f, speed = 0.0f, direction = 0.0f;
};
OVX_DEFINE_CLASS(ChunkConstructCall, RPC)

} // namespace

// A 2.5% chance of one item of kind 0 and the same of kind 1.
SupernovaChunk::SupernovaChunk()
{
    dropChance[0] = 0.025f;
    dropCount[0] = 1;
    dropChance[1] = 0.025f;
    dropCount[1] = 1;
}

// Size 0 is a quarter, 1 half and 2 full scale; a size outside the table falls back to 1.
float SupernovaChunk::sizeScale(int size)
{
    static constexpr float SCALES[NUM_SIZES] = {0.25f, 0.5f, 1.0f};
    return isSize(size) ? SCALES[size] : 1.0f;
}

// A medium chunk in wave 3 scores 1000 + 30 = 1030; an unknown size scores only the wave part.
int SupernovaChunk::pointsFor(int size, int waveInPlanet)
{
    static constexpr int POINTS[NUM_SIZES] = {500, 1000, 2000};
    return (isSize(size) ? POINTS[size] : 0) + 10 * waveInPlanet;
}

// Any size of 2 or more gets the wider pi/8; smaller sizes get pi/16.
float SupernovaChunk::splitAngle(int size)
{
    return size >= 2 ? PI / 8.0f : PI / 16.0f;
}

// True when the point lies beyond an edge and the velocity on that axis does not point back. A
// chunk past the right edge with v.x 0 counts as leaving; with v.x -5 it does not.
bool SupernovaChunk::isLeaving(const Vector3& at, const Vector3& v, float left, float top, float right,
                               float bottom)
{
    return (at.x > right && v.x >= 0.0f) || (at.x < left && v.x <= 0.0f) || (at.y > top && v.y >= 0.0f) ||
           (at.y < bottom && v.y <= 0.0f);
}

// Each float is stored as the message will carry it, so the server's own local_construct uses the
// same values the clients decode.
void SupernovaChunk::construct(int size, const Vector3& at, float speed, float direction)
{
    OVX_ASSERT_TEXT(isSize(size), L"Unknown chunk size");
    ChunkConstructCall m;
    m.size = size;
    m.x = wireFloat(m, at.x);
    m.y = wireFloat(m, at.y);
    m.speed = wireFloat(m, speed);
    m.direction = wireFloat(m, direction);
    m.call(this);
}

void SupernovaChunk::local_construct(int size, const Vector3& at, float speed, float direction)
{
    // The netRandom draws come in a fixed order (kind, rotation, spin), and every machine must
    // make the same draws to agree. Adding or moving a draw here shifts all later ones.
    NetRole* role = THEROLE;
    Enemy::local_init();
    // The sheet holds exactly NUM_KINDS frames (the asset tests pin it).
    chunkKind = static_cast<int32_t>(role->netRandom.getI(NUM_KINDS));
    chunkSize = size;
    setHeading(direction);
    // Direction 0 and speed 100 give a velocity of (100, 0, 0).
    velocity = Vector3(std::cos(direction), std::sin(direction), 0.0f) * speed;
    position = at;
    update();
    rotation.z = role->netRandom.getF(TWO_PI);
    spin = role->netRandom.getF(PI / 2.0f) - PI / 4.0f;
    GameControllerFace* gc = currentGameController();
    // Scaled by size and by the controller's view factor, which is 1 without a controller.
    setScaleUniform(sizeScale(size) * (gc ? gc->viewFactor : 1.0f));
    setHealth(HEALTH, -1);
    if (!isKind(chunkKind))
        OVX_FAIL(L"Unknown chunk");
    const KindShapes& shapes = SHAPES[chunkKind];
    for (int i = 0; i < shapes.count; ++i)
        addShape(Vector3(shapes.circles[i].x, shapes.circles[i].y, 0.0f), shapes.circles[i].radius);
}

void SupernovaChunk::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    pickups::replicateXY(packet, velocity);
    // Works on local copies so that a read only fills the members once size, kind and spin pass
    // their checks. On write or a failed read it stops there.
    int size = chunkSize;
    int kind = chunkKind;
    packet.doInt(size);
    packet.doInt(kind);
    float s = spin;
    packet.doFloat(s);
    if (packet.bWriting || packet.bError)
        return;
    if (!isSize(size) || !isKind(kind) || !std::isfinite(s)) {
        packet.fail();
        return;
    }
    chunkSize = size;
    chunkKind = kind;
    spin = s;
}

void SupernovaChunk::netPostReplicate()
{
    Enemy::netPostReplicate();
    GameControllerFace* gc = currentGameController();
    // The wave counts as 0 without a controller.
    basePoints = pointsFor(chunkSize, gc ? gc->waveInPlanet : 0);
    // The frame is set only when it differs, and not at all when the sheet lacks it.
    if (Skin* frame = pickups::frameOf(sheetOrNull(L"supernova"), chunkKind); frame && pSkin != frame)
        setQuad(frame);
}

void SupernovaChunk::tick(double time, double dt)
{
    const float step = static_cast<float>(dt);
    // With spin 0.5 and dt 0.02, the rotation grows by 0.01 radians.
    position = position + velocity * step;
    rotation.z += spin * step;
    update();
    // Only the server removes a chunk, and only when it is unseen and leaving the play field. It
    // then returns before Enemy's tick.
    if (ServerOnlyBlock block; !block.bSkip) {
        refreshVisibility();
        GameControllerFace* gc = currentGameController();
        if (!bVisible && gc) {
            const PlayfieldRect& r = gc->playfield;
            if (isLeaving(position, velocity, r.left, r.top, r.right, r.bottom)) {
                bDead = true;
                return;
            }
        }
    }
    Enemy::tick(time, dt);
}

void SupernovaChunk::local_onKilled(GameObject* killer)
{
    Enemy::local_onKilled(killer);
    GameControllerFace* gc = currentGameController();
    // Only medium and large chunks leave a coin and pieces; a small chunk leaves nothing.
    if (ServerOnlyBlock block; !block.bSkip && chunkSize >= 1 && gc) {
        NetRole* role = THEROLE;
        const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
        if (OvxBase* world = gc->getLayer(GameControllerFace::LAYER_WORLD)) {
            // The coin drifts against the scroll direction, and its type is the chunk size, 1 or
            // 2.
            const float a = gc->scrollDirection + PI;
            auto* coin = new CollectibleFloatingCoin;
            role->registerObject(coin, 0);
            coin->spawn(chunkSize, position, Vector3(std::cos(a), std::sin(a), 0.0f) * (speed * COIN_SPEED_FACTOR));
            coin->netPostReplicateAll();
            coin->netPostSpawnAll();
            world->netAddChild(coin);
        }
        // A kill comes from a shot or a ship in their layers' turns, after
        // the play layer has moved this frame. Linked into it now, the pieces
        // would first move next frame here but in this one on the clients,
        // which run the calls before their own turns; through the pending
        // container they join the play layer at the start of the next frame
        // on every machine.
        const float d = splitAngle(chunkSize);
        // A large chunk heading 0 sends two medium pieces off at -pi/8 and +pi/8.
        for (const float direction : {heading - d, heading + d}) {
            auto* piece = new SupernovaChunk;
            role->registerObject(piece, 0);
            // Pieces keep the speed with its fraction cut off: 123.7 becomes 123.
            piece->construct(chunkSize - 1, position, std::trunc(speed), direction);
            piece->netPostReplicateAll();
            piece->netPostSpawnAll();
            gc->addPendingObject(piece);
        }
    }
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    const float s = scale.x;
    // Only a small chunk crumbles into smoke, and only when the effect layer and a smoke sheet
    // with frames exist.
    if (chunkSize == 0)
        if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr)
            if (Texture* smoke = sheetOrNull(L"smoke"); pickups::frameCount(smoke) > 0)
                layer->addChild(new ParticleGroup(5, position, 10.0f * s, 50.0f * s, 0.0f, TWO_PI, 1.5f * s, 3.0f * s,
                                                  CRUMBLE_COLOUR, smoke, 1.0 / 3.0, 1.0 / 2.0));
    // Bigger chunks sound lower: small 0, medium -0.25, large -0.5, each with a 0.1 range above.
    // An unknown size uses the small chunk's pitch.
    static constexpr float PITCH[NUM_SIZES] = {0.0f, -0.25f, -0.5f};
    const float b = PITCH[isSize(chunkSize) ? chunkSize : 0];
    playGroupSoundAt(L"rocks", position, b, b + 0.1f);
}
