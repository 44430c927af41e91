/*
 * Runs the standard chicken on every role. Construction sets its planet-free drops and sheets, and
 * local_init rolls health, treasure and flap phase from the replicated generator. Replication
 * carries skin, frame, look mode and phase, and checks them on reading. Each tick flies, flaps,
 * squashes and bobs the chicken and adds the flinch; on clients it also moves the gaze and the
 * face and wing sprites that follow the body. Skin and look mode change only through their calls,
 * which run the local_ bodies; attacks lay eggs into the bullet layer, and death shows smoke and a
 * feather on clients.
 */
#include "game/enemies/chickens/Chicken.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Texture.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/enemies/projectiles/Egg.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/CarriedPhase.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/SplitClasses.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/FeatherParticle.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Chicken, Enemy, SplitClasses::CHICKEN)

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_PI = 6.2831855f;
constexpr int DROP_POWERUP = 0;
constexpr int DROP_GIFT = 1;
constexpr int DROP_FOOD1 = 2;
constexpr int DROP_LARGE_COIN = 6;
constexpr int DROP_RANDOM_FOOD = 15;
constexpr int DROP_FOOD0 = 16;
constexpr int TREASURE_ODDS = 200; // one chicken in this many
constexpr int TREASURE_COINS = 3;
constexpr float FLINCH = 8.0f;       // units away from a hit
constexpr float SQUASH = 32.0f;      // 1 + cos / this
constexpr float EGG_DROP = 10.0f;    // units below the body, at scale 1
constexpr float EGG_SPEED = 50.0f;   // units per second, plus the draw
constexpr float EGG_SPREAD = 50.0f;  // the draw's span at progress 0
constexpr float EGG_SPREAD_GROWTH = 200.0f;
constexpr double AHEAD_RECHECK = 10.0; // seconds
constexpr double WATCH_RECHECK = 0.25;
constexpr double GLANCE_MIN = 0.5;
constexpr double GLANCE_SPAN = 1.5;
constexpr uint32_t SMOKE_COLOUR = 0xffffffffu;
constexpr int FEATHER_KIND = 3;
// The collision circle: below the centre, units.
const Vector3 SHAPE_OFFSET{0.0f, -4.0f, 0.0f};
constexpr float SHAPE_RADIUS = 16.0f;

// Shared base of the chicken's calls: the target class is Chicken, and chicken() casts the target
// to it.
class ChickenCall : public RPC {
public:
    ChickenCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Chicken::classRecord; }
    Chicken* chicken() const { return static_cast<Chicken*>(target); }
};

class ChickenSetSkinCall : public ChickenCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(skin);
        p.doInt(frame);
    }
    bool isAcceptable() const override
    {
        // The frame is only bounded here; updateSkinStyle wraps it into the sheet's frame count.
        return RPC::isAcceptable() && (skin == Chicken::SKIN_STRIPES || skin == Chicken::SKIN_METAL) &&
               Chicken::isSkinFrame(frame);
    }
    void execute() override { chicken()->local_setSkin(skin, frame); }
    int skin = 0;
    int frame = 0;
};
OVX_DEFINE_CLASS(ChickenSetSkinCall, RPC)

class ChickenSetLookModeCall : public ChickenCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(mode);
    }
    // No isAcceptable of its own, so any mode goes through; glance leaves the gaze alone for a
    // mode it does not know.
    void execute() override { chicken()->local_setLookMode(mode); }
    int mode = 0;
};
OVX_DEFINE_CLASS(ChickenSetLookModeCall, RPC)

GameController* gameController()
{
    return dynamic_cast<GameController*>(currentGameController());
}

// A zero vector stays zero, so a hit at the chicken's exact position gives no push.
Vector3 normalised(const Vector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v * (1.0f / length) : Vector3();
}

// `a` moved into [0, 2 pi).
float wrapTwoPi(float a)
{
    a = std::fmod(a, TWO_PI);
    if (a < 0.0f)
        a += TWO_PI;
    // A tiny negative angle plus 2π can round to exactly 2π in floats; this maps it to 0 so the
    // result stays below 2π.
    return a >= TWO_PI ? 0.0f : a;
}

} // namespace

Chicken::Chicken()
{
    bMayCarryKey = true;
    size = 200.0f;
    damageWeakFlags = 128;
    damageResistFlags = 0;
    attackIntervalMin = 3.0;
    attackIntervalMax = 30.0;
    // These drops do not depend on the planet: a random food at 0.05 and food 0 at 0.8, one each.
    // The planet-dependent drops are set in netPostReplicate.
    dropChance[DROP_RANDOM_FOOD] = 0.05f;
    dropCount[DROP_RANDOM_FOOD] = 1;
    dropChance[DROP_FOOD0] = 0.8f;
    dropCount[DROP_FOOD0] = 1;
    wingSequence = sheetOrNull(L"chickenWings");
    faceSheet = sheetOrNull(L"chickenFace");
    // A first phase from the private generator; local_init replaces it with a draw from the
    // replicated one, and replication carries it.
    flapPhase = privateRandomFraction();
}

void Chicken::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    int skin = bodySkin;
    int frame = skinFrame;
    int mode = lookMode;
    // The flap bobs the body up and down: a joiner flaps in step.
    float phase = flapPhase;
    packet.doInt(skin);
    packet.doInt(frame);
    packet.doInt(mode);
    packet.doRawFloat(phase);
    // Nothing is stored when writing or after an error, nor until every check passes, so a bad
    // packet leaves the chicken as it was.
    if (packet.bWriting || packet.bError)
        return;
    if ((skin != SKIN_STRIPES && skin != SKIN_METAL) || !isPhase(phase)) {
        packet.fail();
        return;
    }
    if (!isSkinFrame(frame)) {
        packet.fail(format(L"a chicken's skin frame %d", frame));
        return;
    }
    bodySkin = skin;
    skinFrame = frame;
    lookMode = mode;
    flapPhase = phase;
}

void Chicken::netPostReplicate()
{
    Enemy::netPostReplicate();
    GameController* gc = gameController();
    const int planet = gc ? gc->planet : 0;
    const float progress = gc ? gc->waveProgress : 0.0f;
    // With the default steps, planet 2 gives 1000 + 2 · 100 = 1200 base points.
    basePoints = pointsBase + planet * pointsStep;
    // At progress 0 a power-up drops one time in 45 and a gift one time in 50; at progress 1 both
    // reach one time in 30.
    dropChance[DROP_POWERUP] = 1.0f / (45.0f - 15.0f * progress);
    dropCount[DROP_POWERUP] = 1;
    dropChance[DROP_GIFT] = 1.0f / (50.0f - 20.0f * progress);
    dropCount[DROP_GIFT] = 1;
    dropChance[DROP_FOOD1] = 1.0f / 70.0f;
    dropCount[DROP_FOOD1] = 1;
    updateSkinStyle();
}

void Chicken::updateSkinStyle()
{
    GameControllerFace* gc = currentGameController();
    if (bodySkin == SKIN_STRIPES)
        bodySequence = sheetOrNull(gc && gc->unlockables[UNLOCKABLE_LEOTARDS] ? L"chickenBodyLeotard"
                                                                                      : L"chickenBodyStripes");
    else if (bodySkin == SKIN_METAL)
        bodySequence = sheetOrNull(L"chickenBodyMetal");
    else
        OVX_FAIL(L"Unknown body skin.");
    const int n = pickups::frameCount(bodySequence);
    // An empty or missing sheet keeps the current quad.
    if (n == 0)
        return;
    // The frame wraps for either sign: with 4 frames, 5 gives 1, and −1 gives −1 % 4 = −1, then 3.
    int frame = skinFrame % n;
    if (frame < 0)
        frame += n;
    if (Skin* skin = pickups::frameOf(bodySequence, frame))
        setQuad(skin);
}

void Chicken::local_init()
{
    Enemy::local_init();
    GameControllerFace* gc = currentGameController();
    const int planet = gc ? gc->planet : 0;
    // With the default steps, planet 3 gives 100 + 3 · 100 = 400, passed as both health arguments.
    const int h = healthBase + planet * healthStep;
    setHealth(h, h);
    NetRole* role = THEROLE;
    // A getI(200) of 0, one chicken in 200, makes three large coins a sure drop. This draw comes
    // before the phase draw from the same generator.
    if (role->netRandom.getI(TREASURE_ODDS) == 0) {
        dropChance[DROP_LARGE_COIN] = 1.0f;
        dropCount[DROP_LARGE_COIN] = TREASURE_COINS;
    }
    flapPhase = role->netRandom.getF(1.0f);
    addShape(SHAPE_OFFSET, SHAPE_RADIUS);
}

void Chicken::tick(double time, double dt)
{
    MoverController* mc = getMoverController();
    if (mc)
        mc->tick(time, dt);
    // The phase advances flapRate cycles per second and wraps into [0, 1): at rate 2 and dt 0.1, a
    // phase of 0.9 becomes 0.1.
    flapPhase = std::fmod(flapPhase + flapRate * static_cast<float>(dt), 1.0f);
    // A triangle wave: 0 at phase 0, 1 at 0.5 and back to 0. With 5 wing frames, phase 0.25 gives
    // frame int(4 · 0.5) = 2.
    const float triangle = flapPhase < 0.5f ? 2.0f * flapPhase : 2.0f * (1.0f - flapPhase);
    const int numWingFrames = pickups::frameCount(wingSequence);
    wingFrame = numWingFrames > 0 ? static_cast<int>(static_cast<float>(numWingFrames - 1) * triangle) : 0;
    const float c = std::cos(TWO_PI * flapPhase);
    // k swings between 1 + 1/32 and 1 − 1/32. The body is wider and shorter while cos is positive,
    // and width times height stays bodyScale squared.
    const float k = 1.0f + c / SQUASH;
    scale = Vector3(bodyScale * k, bodyScale / k, 1.0f);
    if (mc) {
        // The flinch's current push is added to the flight position, and standingWith adds the
        // flap's bob along the body's up.
        position = standingWith(*mc, flinch.value());
        rotation = Vector3(0.0f, 0.0f, mc->bodyHeading());
    }
    update();
    if (ClientOnlyBlock block; !block.bSkip) {
        glance(time);
        gaze.tick(time, dt);
        // The face frame follows the gaze as it eases toward its target.
        if (Skin* frame = pickups::frameOf(faceSheet, faceFrameOf(gaze.value, pickups::frameCount(faceSheet))))
            face.setQuad(frame);
        face.position = position;
        face.rotation = rotation;
        face.scale = scale;
        face.update();
        if (Skin* frame = pickups::frameOf(wingSequence, wingFrame))
            wings.setQuad(frame);
        wings.position = position;
        wings.rotation = rotation;
        wings.scale = scale;
        wings.update();
    }
    // The flinch ticks after the pose is set, so a push started here shows from the next tick, and
    // flinchFrom measures from the position just set.
    if (Vector3 hitPoint; flinch.tick(time, dt, hitPoint))
        flinch.start(flinchFrom(hitPoint));
    Enemy::tick(time, dt);
}

void Chicken::glance(double time)
{
    // Returns until the recheck time has passed; nextGlanceTime starts at 0, so the first tick
    // with a positive time glances.
    if (!(time > nextGlanceTime))
        return;
    switch (lookMode) {
    case LOOK_AHEAD:
        // Looking ahead snaps the gaze to the centre with no easing and rechecks only every 10
        // seconds. A later mode change can therefore wait up to that long to show, since setting
        // the mode does not reset the recheck time.
        gaze.value = gaze.from = gaze.to = Vector3();
        nextGlanceTime = time + AHEAD_RECHECK;
        break;
    case LOOK_GLANCING:
        gaze.from = gaze.value;
        // A random target in the square [−1, 1] on each axis, eased to from the current gaze; the
        // next glance comes 0.5 to 2 seconds later.
        gaze.to = Vector3(privateRandomFraction() * 2.0f - 1.0f, privateRandomFraction() * 2.0f - 1.0f, 0.0f);
        gaze.t = 0.0f;
        nextGlanceTime = time + GLANCE_MIN + GLANCE_SPAN * static_cast<double>(privateRandomFraction());
        break;
    case LOOK_AT_PLAYER: {
        auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
        PlayerInfo* player = root ? root->findLocalPlayerInfo() : nullptr;
        // Without a ship there is nothing to look at: the gaze stays.
        if (PlayerObject* ship = player ? player->getShip() : nullptr) {
            const Vector3 d = ship->position - position;
            // The ship's bearing minus the body's heading keeps the gaze in the body's frame, and
            // it turns with the body.
            const float a = std::atan2(d.y, d.x) - rotation.z;
            gaze.from = gaze.value;
            gaze.to = Vector3(std::cos(a), std::sin(a), 0.0f);
            gaze.t = 0.0f;
        }
        nextGlanceTime = time + WATCH_RECHECK;
        break;
    }
    default: break; // an unknown mode changes nothing
    }
}

int Chicken::faceFrameOf(const Vector3& g, int numFrames)
{
    // x runs left to right and y top to bottom, with y = 1 on row 0. The centred gaze (0, 0) gives
    // row 7, column 7, frame 7 · 15 + 7 = 112.
    const float fx = std::clamp((g.x + 1.0f) * 0.5f, 0.0f, 1.0f);
    const float fy = std::clamp((g.y - 1.0f) * -0.5f, 0.0f, 1.0f);
    const int index = static_cast<int>(fy * FACE_GRID) * FACE_GRID + static_cast<int>(fx * FACE_GRID);
    // The index is capped at the last frame, and at 0 when the sheet has none.
    return std::min(index, std::max(numFrames - 1, 0));
}

void Chicken::render()
{
    // The body is drawn first, then the wings and the face over it; a part without a sprite is
    // skipped.
    Enemy::render();
    if (wings.pSkin)
        wings.render();
    if (face.pSkin)
        face.render();
}

void Chicken::appendTextures(std::vector<Texture*>& out)
{
    Enemy::appendTextures(out);
    appendSheets(out, {bodySequence, wingSequence, faceSheet});
}

void Chicken::local_onHit(GameObject* source, const Vector3& hitPoint, bool bKilled)
{
    Enemy::local_onHit(source, hitPoint, bKilled);
    // flinch.land decides whether this hit starts a push now; if it does, the push runs from where
    // the chicken stands.
    if (flinch.land(hitPoint))
        flinch.start(flinchFrom(hitPoint));
    // Clients play the pluck only for hits that do not kill; a killing hit gets the death sound
    // from local_onKilled.
    if (ClientOnlyBlock block; !block.bSkip && !bKilled)
        playGroupSoundAt(hitSoundGroup, hitPoint, 0.0f, 0.2f);
}

Vector3 Chicken::flinchFrom(const Vector3& hitPoint) const
{
    return normalised(position - hitPoint) * FLINCH;
}

void Chicken::local_onKilled(GameObject* killer)
{
    Enemy::local_onKilled(killer);
    // Everything below is client-only.
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    GameControllerFace* gc = currentGameController();
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr) {
        // Smoke comes only when its sheet has frames; the feather needs high effect detail and its
        // sheet.
        if (pickups::frameCount(sheetOrNull(L"smoke")) > 0)
            layer->addChild(spawnSmoke(4, position, 10.0f, 50.0f, 0.0f, TWO_PI, 0.5f, 1.0f, SMOKE_COLOUR, 0.5, 1.0));
        if (effectHighDetail() && sheetOrNull(L"feather")) {
            const float speed = 25.0f + 25.0f * privateRandomFraction();
            layer->addChild(new FeatherParticle(FEATHER_KIND, position, speed, privateRandomFraction() * TWO_PI));
        }
    }
    // The death sound plays even without an effect layer.
    playGroupSoundAt(L"chickenDies", position, 0.0f, 0.2f);
}

void Chicken::local_attack(const Vector3& at, int)
{
    GameController* gc = gameController();
    const float progress = gc ? gc->waveProgress : 0.0f;
    NetRole* role = THEROLE;
    auto* egg = new Egg;
    role->registerObject(egg, 0);
    // The speed is 50 plus a replicated draw over a span of 50 + 200 · progress; at progress 0.5
    // the span is 150.
    const float speed = EGG_SPEED + role->netRandom.getF(EGG_SPREAD + EGG_SPREAD_GROWTH * progress);
    // Launched 10 units below `at`, times bodyScale, heading −π/2, which is straight down.
    egg->launch(at + Vector3(0.0f, -EGG_DROP, 0.0f) * bodyScale, -HALF_PI, speed, true, false);
    egg->netPostReplicateAll();
    egg->netPostSpawnAll();
    // Without a bullet layer, the egg that was already registered is destroyed rather than left
    // unattached.
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr) {
        layer->netAddChild(egg);
    } else {
        egg->destroy();
    }
    playNamedSoundAt(L"eggDrop", at, -0.25f, 0.25f);
}

float Chicken::shooterAngle(const Vector3& at, const Vector3& targetAt, float scroll)
{
    const Vector3 d = targetAt - at;
    // Both angles are wrapped into [0, 2π), and their difference into [−π, π], so the shorter turn
    // gets clamped. Scroll 0 gives rest π; a target straight up (aim π/2) clamps to −π/8, giving
    // 7π/8.
    const float aim = wrapTwoPi(std::atan2(d.y, d.x));
    const float rest = wrapTwoPi(scroll + PI);
    float diff = aim - rest;
    if (diff > PI)
        diff -= TWO_PI;
    else if (diff < -PI)
        diff += TWO_PI;
    diff = std::clamp(diff, -PI / 8.0f, PI / 8.0f);
    return rest + diff;
}

void Chicken::initSplitSpawn(int)
{
    // The colour index is not used.
    init();
}

void Chicken::setSplitLook(int skin, int frame, int mode)
{
    // Both go through the calls, so every machine gets the split chicken's look.
    setSkin(skin, frame);
    setLookMode(mode);
}

void Chicken::setSkin(int skin, int frame)
{
    // Only the skin is checked before sending; on receipt the call's isAcceptable checks both skin
    // and frame.
    if (skin != SKIN_STRIPES && skin != SKIN_METAL)
        OVX_FAIL(L"Unknown body skin.");
    ChickenSetSkinCall m;
    m.skin = skin;
    m.frame = frame;
    m.call(this);
}

void Chicken::local_setSkin(int skin, int frame)
{
    bodySkin = skin;
    skinFrame = frame;
    updateSkinStyle();
}

void Chicken::setLookMode(int mode)
{
    ChickenSetLookModeCall m;
    m.mode = mode;
    m.call(this);
}

void Chicken::local_setLookMode(int mode)
{
    // The new mode shows at the next glance time.
    lookMode = mode;
}
