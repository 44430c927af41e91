#include "game/flow/GameController.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/Camera.h"
#include "engine/present/ContextBlender.h"
#include "game/app/ProfileData.h"
#include "game/flow/GameBackdrop.h"
#include "game/flow/GameHud.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/PlanetData.h"
#include "game/flow/PlayfieldContext.h"
#include "game/flow/PlayfieldLayer.h"
#include "game/flow/WingmanSpawnEntry.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/Enemy.h"
#include "game/objects/GameFaces.h"
#include "game/objects/GameObject.h"
#include "game/objects/HigherClass.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectHolder.h"
#include "game/player/PlayerInfo.h"

#include <algorithm>
#include <cmath>
#include <iterator>

OVX_DEFINE_NETWORKED_CLASS_ID(GameController, Context, 0xff6c9f1eu)

namespace {

// Key-carrier cool-down after a successful roll, by difficulty: base and
// random span in seconds.
constexpr double KEY_COOLDOWN_BASE = 30.0;
constexpr double KEY_COOLDOWN_SPAN[3] = {60.0, 30.0, 15.0};
// The ship keeps 20 x scale from the sides, 15 x (scale + 1) from the top
// and 25 x (scale + 1) from the bottom of the view; logical units.
constexpr float SHIP_MARGIN_SIDE = 20.0f;
constexpr float SHIP_MARGIN_TOP = 15.0f;
constexpr float SHIP_MARGIN_BOTTOM = 25.0f;
constexpr float SHIP_OUTER_GROWTH = 5.0f;
constexpr float CULL_FACTOR = 1.1f;

class ControllerCall : public RPC {
public:
    using RPC::RPC;
    const RuntimeClass* getTargetClass() const override { return &GameController::classRecord; }
    GameController* controller() const { return static_cast<GameController*>(target); }
};

class ConstructCall : public ControllerCall {
    OVX_DECLARE_CLASS();

public:
    ConstructCall() : ControllerCall(true, true, false) {}
    void execute() override { controller()->local_construct(); }
};
OVX_DEFINE_CLASS_RAW_ID(ConstructCall, RPC, classIdOf(L"GameController::construct"))

class SetWaveCall : public ControllerCall {
    OVX_DECLARE_CLASS();

public:
    SetWaveCall() : ControllerCall(true, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(wave);
    }
    void execute() override { controller()->local_setWave(wave); }
    int wave = 0;
};
OVX_DEFINE_CLASS_RAW_ID(SetWaveCall, RPC, classIdOf(L"GameController::setWave"))

class CreateWingmanCall : public ControllerCall {
    OVX_DECLARE_CLASS();

public:
    CreateWingmanCall() : ControllerCall(true, true, false) {}
    void execute() override { controller()->local_createWingman(); }
};
OVX_DEFINE_CLASS_RAW_ID(CreateWingmanCall, RPC, classIdOf(L"GameController::createWingman"))

class DestroyWingmanCall : public ControllerCall {
    OVX_DECLARE_CLASS();

public:
    DestroyWingmanCall() : ControllerCall(true, true, false) {}
    void execute() override { controller()->local_destroyWingman(); }
};
OVX_DEFINE_CLASS_RAW_ID(DestroyWingmanCall, RPC, classIdOf(L"GameController::destroyWingman"))

class AddPendingCall : public ControllerCall {
    OVX_DECLARE_CLASS();

public:
    AddPendingCall() : ControllerCall(true, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(object);
    }
    // Only a play-field object that is not already waiting.
    bool isAcceptable() const override
    {
        auto* gc = static_cast<GameController*>(target);
        return RPC::isAcceptable() && dynamic_cast<GameObject*>(object) && object != target &&
               (!gc->pending.target || object->parent != gc->pending.target);
    }
    void execute() override { controller()->local_addPendingObject(object); }
    OvxBase* object = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(AddPendingCall, RPC, classIdOf(L"GameController::addPendingObject"))

bool isSoundScale(float scale)
{
    return std::isfinite(scale) && scale > 0.0f;
}

// The wave's counters a joining client starts from (varints, in this order),
// then the wave's time as the 8 bytes of a double.
constexpr int32_t WaveStatistics::*WAVE_COUNTERS[] = {
    &WaveStatistics::enemyHealthSpawned, &WaveStatistics::enemyHealthDestroyed,
    &WaveStatistics::enemiesSpawned,     &WaveStatistics::enemiesKilled,
    &WaveStatistics::keysAvailable,      &WaveStatistics::powerupsSpawned,
    &WaveStatistics::coinsSpawned,       &WaveStatistics::foodSpawned,
    &WaveStatistics::keysSpawned,        &WaveStatistics::score,
    &WaveStatistics::missilesUsed,       &WaveStatistics::livesLost,
    &WaveStatistics::largestMultikill,   &WaveStatistics::shotsFired,
    &WaveStatistics::shotsImpacted,      &WaveStatistics::satelliteShotsFired,
    &WaveStatistics::powerupsCollected,  &WaveStatistics::foodCollected,
    &WaveStatistics::coinsCollected,     &WaveStatistics::keysCollected,
};
// Stops compiling when WaveStatistics gains a field: it travels too.
constexpr bool travelsWhole()
{
    [[maybe_unused]] const auto [c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, time, c15, c16,
                                 c17, c18, c19] = WaveStatistics{};
    return std::size(WAVE_COUNTERS) == 20;
}
static_assert(travelsWhole(), "every counter of WaveStatistics travels");

// Reads into `copy`; false when a counter is negative or the time is not a
// finite number of seconds at least 0.
bool replicateWaveStatistics(Packet& packet, WaveStatistics& copy)
{
    bool bInRange = true;
    for (int32_t WaveStatistics::*counter : WAVE_COUNTERS) {
        int v = copy.*counter;
        packet.doInt(v);
        copy.*counter = v;
        bInRange = bInRange && v >= 0;
    }
    packet.doBytes(&copy.waveTime, sizeof copy.waveTime);
    return bInRange && std::isfinite(copy.waveTime) && copy.waveTime >= 0.0;
}

// The stored form; a double that is not finite reads as 0.
void replicateRecord(Packet& packet, GameStatistics& copy)
{
    uint8_t bytes[GameStatistics::STORED_SIZE];
    copy.write(bytes);
    packet.doBytes(bytes, sizeof bytes);
    if (packet.bWriting || packet.bError)
        return;
    copy.read(bytes);
    copy.validate();
}

} // namespace

GameController::GameController()
{
    viewFactor = START_SCALE;
    scrollAngle.value = scrollAngle.from = scrollAngle.to = InterpolatedValue::HALF_PI;
    scrollDirection = scrollAngle.value;
}

GameController::~GameController()
{
    if (OvxBase* w = wingman.target) {
        wingman.set(nullptr);
        w->destroy();
    }
    if (OvxBase* w = currentWave.target) {
        currentWave.set(nullptr);
        w->destroy();
    }
    if (OvxBase* p = pending.target) {
        pending.set(nullptr);
        p->destroy();
    }
}

// The copy a joining client reads:
//   OvxBase part, state (int), time in state (16-bit float),
//   backdrop, play-field context, hud, pending container, then the layers
//   bullet, world, back, wave, play, player shot, particle, wingman,
//   satellite, ship, effect, then wingman, current wave (references),
//   play-field scale (raw float), scroll angle rate, from, to, t (raw floats),
//   20 unlockable bits, wingman-enabled bit, resumed bit,
//   wave, planet, wave in planet, difficulty (ints),
//   wave progress, planet progress (raw floats), music, cheat count (ints),
//   the wave's counters (WAVE_COUNTERS, ints; enemy health spawned and
//   destroyed first) and time (double), the planet's and the game's records
//   (GameStatistics' stored form, 264 bytes each).
// From the copy on, each machine counts what it sees happen.
void GameController::netReplicate(Packet& packet)
{
    Context::netReplicate(packet);
    int s = OvxBase::state;
    packet.doInt(s);
    float age = static_cast<float>(timeInState);
    packet.doFloat(age);

    Context* newBackdrop = backdrop;
    ContextBlender* newPlayfield = playfieldContext;
    Context* newHud = hud;
    OvxBase* newPending = pending.target;
    packet.doPointer(newBackdrop);
    packet.doPointer(newPlayfield);
    packet.doPointer(newHud);
    packet.doPointer2(newPending);
    static constexpr int WIRE_ORDER[NUM_LAYERS] = {LAYER_BULLET,      LAYER_WORLD,    LAYER_BACK,
                                                   LAYER_WAVE,        LAYER_PLAY,     LAYER_PLAYER_SHOT,
                                                   LAYER_PARTICLE,    LAYER_WINGMAN,  LAYER_SATELLITE,
                                                   LAYER_SHIP,        LAYER_EFFECT};
    OvxBase* newLayers[NUM_LAYERS];
    for (int layer : WIRE_ORDER) {
        newLayers[layer] = layers[layer];
        packet.doPointer2(newLayers[layer]);
    }
    OvxBase* newWingman = wingman.target;
    OvxBase* newWave = currentWave.target;
    packet.doPointer2(newWingman);
    packet.doPointer2(newWave);

    float scale = viewFactor;
    packet.doRawFloat(scale);
    float angleRate = scrollAngle.rate, angleFrom = scrollAngle.from, angleTo = scrollAngle.to,
          angleT = scrollAngle.t;
    packet.doRawFloat(angleRate);
    packet.doRawFloat(angleFrom);
    packet.doRawFloat(angleTo);
    packet.doRawFloat(angleT);

    bool bits[NUM_UNLOCKABLES + 2];
    std::copy(unlockables, unlockables + NUM_UNLOCKABLES, bits);
    bits[NUM_UNLOCKABLES] = bWingmanEnabled;
    bits[NUM_UNLOCKABLES + 1] = bResumedFromSave;
    for (bool& b : bits)
        packet.doBool(b);

    int w = wave, p = planet, wip = waveInPlanet, d = difficulty;
    packet.doInt(w);
    packet.doInt(p);
    packet.doInt(wip);
    packet.doInt(d);
    float wp = waveProgress, pp = planetProgress;
    packet.doRawFloat(wp);
    packet.doRawFloat(pp);
    int music = currentMusic, cheats = cheatCount;
    packet.doInt(music);
    packet.doInt(cheats);
    WaveStatistics counted = waveStats;
    const bool bCountsInRange = replicateWaveStatistics(packet, counted);
    GameStatistics planetCopy = planetStats, gameCopy = gameStats;
    replicateRecord(packet, planetCopy);
    replicateRecord(packet, gameCopy);

    if (packet.bWriting || packet.bError)
        return;
    // The copy is outside input: what indexes a table or scales a camera is
    // checked here rather than where it is used.
    const bool bWaveSound = w >= 0 && w <= NUMWAVES && p == w / WAVES_PER_PLANET && wip == w % WAVES_PER_PLANET;
    if (!bWaveSound || d < 0 || d > 2 || music < 0 || music > MAX_MUSIC || !isSoundScale(scale) || cheats < 0 ||
        !std::isfinite(age) || !scrollAngle.acceptReplicated(angleRate, angleFrom, angleTo, angleT) ||
        !bCountsInRange) {
        OVX_LOG(L"GameController::netReplicate(): refused a copy (wave %d, difficulty %d, music %d).", w, d, music);
        packet.fail();
        return;
    }
    OvxBase::state = s;
    GameControllerFace::state = s;
    timeInState = age;
    backdrop = newBackdrop;
    playfieldContext = newPlayfield;
    hud = newHud;
    pending.set(newPending);
    std::copy(newLayers, newLayers + NUM_LAYERS, layers);
    wingman.set(newWingman);
    currentWave.set(newWave);
    viewFactor = scale;
    scrollDirection = scrollAngle.value;
    std::copy(bits, bits + NUM_UNLOCKABLES, unlockables);
    bWingmanEnabled = bits[NUM_UNLOCKABLES];
    bResumedFromSave = bits[NUM_UNLOCKABLES + 1];
    wave = w;
    planet = p;
    waveInPlanet = wip;
    difficulty = d;
    waveProgress = wp;
    planetProgress = pp;
    currentMusic = music;
    cheatCount = cheats;
    waveStats = counted;
    planetStats = planetCopy;
    gameStats = gameCopy;
}

void GameController::netPostReplicate()
{
    Context::netPostReplicate();
    placeCameras();
    updatePlayfieldRects();
    // A joining client plays the game's music and shows the planet's sky.
    if (NetRole* role = THEROLE; role && !role->isServer) {
        local_setMusic(currentMusic);
        if (GameBackdrop* sky = getBackdrop())
            sky->local_setStarfieldStyle(PlanetData::getStarfieldStyle(planet));
    }
}

void GameController::placeCameras()
{
    const float w = static_cast<float>(LOGICAL_WIDTH);
    if (backdrop && backdrop->camera)
        backdrop->camera->position = {0.0f, 0.0f, w * ((viewFactor - 1.0f) * 0.5f + 1.0f) * -0.5f};
    if (BlenderCamera* cam = playfieldContext ? playfieldContext->getBlenderCamera() : nullptr) {
        // The blending camera starts each frame from its blend point.
        cam->position = {0.0f, 0.0f, w * viewFactor * -0.5f};
        cam->blendPoint = cam->position;
    }
}

void GameController::construct()
{
    ConstructCall m;
    m.call(this);
}

void GameController::local_construct()
{
    ProfileData* profile = GameSettings::profile ? GameSettings::profile() : nullptr;
    // A stored profile is outside input: its difficulty is brought into range.
    difficulty = profile ? std::clamp(profile->difficulty, 0, 2) : 0;
    for (int i = 0; i < NUM_UNLOCKABLES; ++i)
        unlockables[i] = profile && i < ProfileData::NUMUNLOCKABLES && profile->enabled[i] != 0;
    NetRole* role = THEROLE;
    bWingmanEnabled = role->gameType == NetRole::GAME_LOCAL && GameSettings::allowWingman &&
                      GameSettings::allowWingman();
    setWave(0);

    // Creation order is the id order on every machine. The backdrop and the
    // display join here, before and after the play field.
    auto* sky = new GameBackdrop;
    role->registerObject(sky, 0);
    addChild(sky);
    backdrop = sky;

    auto* field = new PlayfieldContext;
    role->registerObject(field, 0);
    addChild(field);
    playfieldContext = field;

    auto* display = new GameHud;
    role->registerObject(display, 0);
    addChild(display);
    hud = display;

    auto* holder = new ObjectHolder;
    role->registerObject(holder, 0);
    pending.set(holder);

    for (OvxBase*& layer : layers) {
        layer = new PlayfieldLayer;
        role->registerObject(layer, 0);
        field->addChild(layer);
    }
    setState(STATE_START, 0.0);
}

void GameController::setWave(int newWave)
{
    SetWaveCall m;
    m.wave = newWave;
    m.call(this);
}

void GameController::local_setWave(int newWave)
{
    wave = std::clamp(newWave, 0, NUMWAVES);
    planet = wave / WAVES_PER_PLANET;
    waveInPlanet = wave % WAVES_PER_PLANET;
    OVX_ASSERT_TEXT(planet <= NUMPLANETS, L"planet<=NUMPLANETS");
    waveProgress = std::clamp(static_cast<float>(wave) / 119.0f, 0.0f, 1.0f);
    planetProgress = std::clamp(static_cast<float>(planet) / 11.0f, 0.0f, 1.0f);
}

float GameController::getViewScale()
{
    const Camera* cam = playfieldContext ? playfieldContext->camera : nullptr;
    const float hw = static_cast<float>(LOGICAL_WIDTH / 2);
    const float z = cam ? cam->position.z : -hw * viewFactor;
    const float zoom = viewZoom > 0.0f ? viewZoom : 1.0f;
    return z / -hw / zoom;
}

void GameController::updatePlayfieldRects()
{
    const float hw = static_cast<float>(LOGICAL_WIDTH / 2);
    const float hh = static_cast<float>(LOGICAL_HEIGHT / 2);
    const float s = getViewScale();
    playfield = {-hw * s, hh * s, hw * s, -hh * s};
    shipRect = {playfield.left + SHIP_MARGIN_SIDE * s, playfield.top - SHIP_MARGIN_TOP * (s + 1.0f),
                playfield.right - SHIP_MARGIN_SIDE * s, playfield.bottom + SHIP_MARGIN_BOTTOM * (s + 1.0f)};
    shipRectOuter = {shipRect.left - SHIP_OUTER_GROWTH, shipRect.top + SHIP_OUTER_GROWTH,
                     shipRect.right + SHIP_OUTER_GROWTH, shipRect.bottom - SHIP_OUTER_GROWTH};
    cullRect = {playfield.left * CULL_FACTOR, playfield.top * CULL_FACTOR, playfield.right * CULL_FACTOR,
                playfield.bottom * CULL_FACTOR};
}

void GameController::tickContents(double time_, double dt_)
{
    updatePlayfieldRects();
    timeWithoutEssential = numEssential != 0 ? 0.0 : timeWithoutEssential + dt_;
    numEssential = 0;
    numNonEssential = 0;
    // The wave is no child of the controller: it ticks here, while it runs.
    if (auto* running = currentWave.target; running && OvxBase::state == STATE_WAVE_RUNNING)
        running->tick(time_, dt_);
    tickDebugZoom();
    OvxBase* waiting = pending.target;
    if (ServerOnlyBlock block; !block.bSkip && waiting && layers[LAYER_PLAY]) {
        // Objects queued during last frame's collisions join the play field,
        // one after another in the order they were queued.
        while (auto* object = static_cast<OvxBase*>(waiting->firstChild)) {
            waiting->netRemoveChild(object);
            if (object->parent == waiting)
                break; // refused: never spin on it
            layers[LAYER_PLAY]->netAddChild(object);
            if (auto* g = dynamic_cast<GameObject*>(object))
                g->setIntangible(false);
        }
    }
    if (ServerOnlyBlock block; !block.bSkip)
        serverFrame(dt_);
    // Before the state machine: a turn it starts here takes its first
    // advance in the next frame, while a client, which takes the turn's call
    // before its own frame, advances it in this one; the server stands one
    // advance behind until the turn ends.
    scrollAngle.tick(time_, dt_);
    scrollDirection = scrollAngle.value;
    Context::tickContents(time_, dt_);
    markLostHolders();
    if (ServerOnlyBlock block; !block.bSkip && OvxBase::state == STATE_WAVE_RUNNING)
        endWaveWhenFinished();
}

void GameController::createWingman()
{
    CreateWingmanCall m;
    m.call(this);
}

void GameController::destroyWingman()
{
    DestroyWingmanCall m;
    m.call(this);
}

void GameController::local_createWingman()
{
    if (wingman.target || !bWingmanEnabled || !layers[LAYER_WINGMAN])
        return;
    auto made = createHigher<WingmanSpawnEntry>(WINGMAN_CLASS_ID, &Enemy::classRecord);
    if (!made.object)
        return;
    THEROLE->registerObject(made.object, 0);
    auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
    made.entry->constructWingman(root ? root->findRandomPlayerInfo() : nullptr);
    made.object->netPostReplicateAll();
    made.object->netPostSpawnAll();
    layers[LAYER_WINGMAN]->netAddChild(made.object);
    wingman.set(made.object);
}

void GameController::local_destroyWingman()
{
    if (OvxBase* w = wingman.target) {
        wingman.set(nullptr);
        w->destroy();
    }
}

void GameController::addPendingObject(OvxBase* object)
{
    AddPendingCall m;
    m.object = object;
    m.call(this);
}

void GameController::local_addPendingObject(OvxBase* object)
{
    if (!pending.target)
        return;
    pending.target->netAddChild(object);
    if (auto* g = dynamic_cast<GameObject*>(object))
        g->setIntangible(true);
}

void GameController::damageAllEnemies(OvxBase* source, int amount, int damageFlags, float x, float y, float z)
{
    NetRole* role = THEROLE;
    if (!role || !role->isServer)
        return;
    if (ServerOnlyBlock block; !block.bSkip) {
        auto* from = dynamic_cast<GameObject*>(source);
        const GameObject* lastHit = nullptr;
        for (BasicLink* e = crashTargets.firstChild; e; e = e->next) {
            auto* holder = dynamic_cast<ObjectRefHolder*>(static_cast<OvxBase*>(e));
            auto* shape = holder ? dynamic_cast<CollisionShape*>(holder->ref.target) : nullptr;
            if (!shape || shape->bDead || !shape->bActive || !shape->bOnScreen)
                continue;
            GameObject* owner = shape->getOwner();
            if (!owner || owner->bDead || owner->bIntangible || owner == lastHit)
                continue;
            shape->damageOwner(from, amount, damageFlags, {x, y, z});
            lastHit = owner;
        }
    }
}

bool GameController::rollKeyCarrier()
{
    if (cheatCount != 0 || time < nextKeyTime)
        return false;
    const bool bFirst = nextKeyTime == 0.0;
    if ((privateRandomStep() >> 16) % 100 != 0)
        return false;
    const double u = static_cast<double>(privateRandomStep() >> 16) / 65536.0;
    nextKeyTime = time + u * KEY_COOLDOWN_SPAN[std::clamp(difficulty, 0, 2)] + KEY_COOLDOWN_BASE;
    return !bFirst;
}

bool GameController::isProgressShown() const
{
    return OvxBase::state == STATE_WAVE_RUNNING && waveStats.enemyHealthSpawned > 0 &&
           (bBossWave || unlockables[3]);
}

OvxBase* GameController::getLayer(int layer)
{
    return layer >= 0 && layer < NUM_LAYERS ? layers[layer] : nullptr;
}

Camera* GameController::getBlendingCamera()
{
    return playfieldContext ? playfieldContext->camera : nullptr;
}

Camera* GameController::getBackgroundCamera()
{
    return backdrop ? backdrop->camera : nullptr;
}

bool GameController::isNetworkGame()
{
    NetRole* role = THEROLE;
    return role && role->gameType != NetRole::GAME_LOCAL;
}
