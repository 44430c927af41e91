/*
 * Implements the grid-bound alien. Its construct call carries only the alien type; local_construct
 * sets health from the wave within the planet and adds one shape of radius 20, and
 * netPostReplicate sets the points from the same wave. Each tick first moves by the mover
 * controller, snaps that position to the grid and picks the frame for the current second, and only
 * then runs Enemy's tick. An attack sends a downward bullet into the bullet layer; a death adds
 * particles and a sound on clients.
 */
#include "game/enemies/invaders/Invader.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Texture.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/player/hostile/BulletInvader.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Invader, Enemy, classIdOf(L"Invader"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;

// type (varint).
class InvaderConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    InvaderConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Invader::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(type);
    }
    // Clients refuse an out-of-range type, so local_construct never stores one.
    bool isAcceptable() const override { return RPC::isAcceptable() && Invader::isType(type); }
    void execute() override { static_cast<Invader*>(target)->local_construct(type); }
    int type = 0;
};
OVX_DEFINE_CLASS(InvaderConstructCall, RPC)

int waveInPlanetNow()
{
    GameControllerFace* gc = currentGameController();
    // With no controller the wave counts as 0, which gives the base 500 health and 1000 points.
    return gc ? gc->waveInPlanet : 0;
}

} // namespace

Invader::Invader()
{
    alienSprites = sheetOrNull(L"invaderAliens");
    attackIntervalMin = 3.0;
    attackIntervalMax = 30.0;
    dropChance[0] = 0.0333f;
    dropCount[0] = 1;
}

bool Invader::isType(int type)
{
    // Seven aliens of two frames each in the data set.
    return type >= 0 && type < 7;
}

float Invader::snap(float v)
{
    // Rounds the magnitude to the nearest multiple: 14 gives 19 / 10, truncated to 1, so 10; 15
    // gives 2, so 20; -15 gives -20.
    const float g = static_cast<float>(static_cast<int>((std::fabs(v) + GRID / 2.0f) / GRID)) * GRID;
    return v < 0.0f ? -g : g;
}

void Invader::construct(int type)
{
    if (!isType(type))
        OVX_FAIL(L"Unknown alien type.");
    InvaderConstructCall m;
    m.type = type;
    m.call(this);
}

void Invader::local_construct(int type)
{
    Enemy::local_init();
    alienType = type;
    setHealth(healthFor(waveInPlanetNow()), -1);
    addShape(Vector3(), 20.0f);
}

void Invader::netPostReplicate()
{
    Enemy::netPostReplicate();
    basePoints = pointsFor(waveInPlanetNow());
}

void Invader::tick(double time, double dt)
{
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        position = Vector3(snap(mc->position.x), snap(mc->position.y), mc->position.z);
    }
    // Two frames per type: type 3 at time 7.4 picks 6 plus 7 mod 2, that is frame 7, and frame 6
    // at time 8.
    const int frame = 2 * alienType + static_cast<int>(static_cast<long long>(std::floor(time)) % 2);
    // The quad is replaced only when the frame changes, and not at all when the sheet lacks that
    // frame.
    if (Skin* image = pickups::frameOf(alienSprites, frame); image && pSkin != image)
        setQuad(image);
    update();
    Enemy::tick(time, dt);
}

void Invader::local_attack(const Vector3& at, int)
{
    GameControllerFace* gc = currentGameController();
    auto* bullet = new BulletInvader;
    THEROLE->registerObject(bullet, 0);
    // An angle of 3π/2 points straight down; the bullet starts 20 units below the attack point.
    bullet->launch(Vector3(at.x, at.y - 20.0f, at.z), 3.0f * PI / 2.0f, BULLET_SPEED);
    bullet->netPostReplicateAll();
    bullet->netPostSpawnAll();
    // Without a bullet layer the bullet, already registered, is destroyed instead of being left
    // unlinked.
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr) {
        layer->netAddChild(bullet);
    } else {
        bullet->destroy();
    }
    playNamedSoundAt(L"zapInvader", position, 0.0f, 0.0f);
}

void Invader::local_onKilled(GameObject* killer)
{
    Enemy::local_onKilled(killer);
    // The base part runs everywhere; the particles and the sound are client only.
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    GameControllerFace* gc = currentGameController();
    Texture* square = sheetOrNull(L"invaderSquare");
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr; layer && square)
        layer->addChild(new ParticleGroup(effectHighDetail() ? 16 : 4, position, 80.0f, 80.0f, 0.0f, TWO_PI, 0.5f,
                                          1.0f, 0xFFFFFFFFu, square, 1.0, 2.0));
    playNamedSoundAt(L"explosionInvader", position, 0.0f, 0.0f);
}

void Invader::appendTextures(std::vector<Texture*>& out)
{
    Enemy::appendTextures(out);
    appendSheets(out, {alienSprites});
}
