/*
 * Builds the world for the enemy suite. SetUp registers a blank square texture for each SHEETS
 * entry under that entry's name, points the engine at those resources and at a fixed camera, and
 * installs describeEnemiesObject so the lockstep comparer sees game values. It then starts the
 * session and joins the players. A script runs on every machine by storing a std::function in the
 * file-wide scripts vector and sending only its index in an EnemiesTestScriptCall; each machine's
 * execute looks the index up. ServerFrameHook lets code run inside the server's own tick rather
 * than between frames, and TearDown undoes the global changes SetUp made and empties scripts.
 */
#include "EnemiesWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Camera.h"
#include "engine/present/Quad.h"
#include "engine/present/Renderable.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/chickens/MinionChickenShooter.h"
#include "game/enemies/pickups/Collectible.h"
#include "game/enemies/pickups/CollectibleCoin.h"
#include "game/enemies/pickups/CollectibleFloatingCoin.h"
#include "game/enemies/pickups/CollectibleFood.h"
#include "game/enemies/pickups/CollectibleGift.h"
#include "game/enemies/projectiles/Egg.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/HigherClass.h"
#include "game/objects/MoverController.h"
#include "game/objects/PickupSpawnEntry.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

namespace {

// One entry of SHEETS: the name it is registered under, how many frames SetUp builds for it, and
// the side length used both for its square texture and for each frame's quad.
struct SheetSpec {
    const wchar_t* name;
    int frames;
    int size;
};
// As the data set holds them.
constexpr SheetSpec SHEETS[] = {
    {L"coin", 8, 32},         {L"food", 10, 64},         {L"giftbox", 4, 48},      {L"giftbow", 4, 48},
    {L"atom", 4, 48},         {L"key", 4, 32},           {L"circleBlur", 2, 64},   {L"godcorona2", 1, 256},
    {L"egg", 4, 26},          {L"eggBreak", 6, 32},      {L"chickenFace", 225, 48}, {L"chickenWings", 4, 72},
    {L"chickenBodyStripes", 48, 48}, {L"chickenBodyLeotard", 48, 48}, {L"chickenBodyMetal", 48, 48},
    {L"smoke", 16, 64},       {L"feather", 8, 24},       {L"bulletBolt4", 4, 20},  {L"debugGroup", 1, 64},
    {L"chick", 4, 36},        {L"bulletDroppings", 4, 16}, {L"bomb", 1, 48},      {L"featherLarge", 1, 184},
    {L"bubble", 1, 64},       {L"ringC", 1, 128},        {L"barrier", 18, 80},     {L"barrierApplecore", 3, 80},
    {L"sparkB", 3, 32},       {L"explosion", 16, 128},       {L"glint", 1, 32},         {L"flareBig", 1, 128},    {L"flareSmall", 3, 32},
    // What the game around them looks up.
    {L"starfield", 1, 64},    {L"starfieldRed", 1, 64},  {L"starfieldGreen", 1, 64}, {L"starfieldCyan", 1, 64},
    {L"starfieldHyperspace", 1, 64}, {L"hud", 4, 64},
    // A ship's wreck.
    {L"eggShell", 4, 80},     {L"fenceEndpoint", 1, 24}, {L"warningBeam", 2, 32},   {L"electroBeam1", 3, 32},
    {L"droidHead", 4, 56},    {L"droidEngine", 4, 32},
    {L"astronaut", 10, 80},
    {L"safebox", 4, 88},      {L"football", 1, 36},     {L"particleVent", 1, 32},
    {L"invaderAliens", 14, 48}, {L"invaderSquare", 1, 16}, {L"invaderBullet", 1, 16},   {L"debrisGlass", 1, 16},   {L"debrisGlass2", 1, 16},  {L"bulletBolt3", 4, 20},
    {L"debrisNut", 1, 12},    {L"debrisScrew", 1, 12},   {L"debrisPanel", 1, 16},   {L"debrisEggshell", 1, 20},
    {L"ufoSaucer", 4, 72},    {L"ufoPilot", 7, 40},      {L"supernova", 9, 200},    {L"flareMy", 3, 64},
    {L"bulletMachineGun", 6, 24}, {L"bulletBolt1", 4, 16}, {L"bulletBolt2", 4, 16},
    {L"taperBeamBlue", 1, 64}, {L"taperBeamRings", 1, 64}, {L"taperBeamGold", 1, 64},
    // The chick-shaped bosses.
    {L"infinichickBody", 1, 160}, {L"infinichickHead", 4, 112}, {L"infinichickLimbs", 4, 96},
    {L"superchickBody", 1, 160}, {L"superchickHead", 4, 112}, {L"superchickLimbs", 4, 96},
    // The crab.
    {L"bossCrabBody", 9, 256}, {L"bossCrabTentacle", 2, 192}, {L"bossCrabAttachments", 2, 128},
    {L"chickenLaunch", 2, 48},
    // The apple core and the chef.
    {L"appleCore", 4, 56}, {L"ringB", 1, 128}, {L"ironchefBody", 1, 256}, {L"ironchefApron", 4, 96},
    {L"ironchefArm", 3, 96}, {L"ironchefProjectiles", 5, 24},
    {L"bosschickBody", 2, 160}, {L"bosschickHead", 4, 112}, {L"bosschickLimbs", 3, 96},
    {L"invaderBoss", 7, 36},
};

// The usual play field at the starting scale of 3: 1200 units to either
// side, 720 above and below.
Camera* playCamera()
{
    // Built on the first call and kept from then on. SetUp hands out the function, not the Camera,
    // so every lookup through sceneLinks gets this same object.
    static Camera* camera = [] {
        auto* c = new Camera;
        c->position = {0, 0, -1200};
        c->target = {0, 0, 0};
        c->fovFactor = 0.6f;
        return c;
    }();
    return camera;
}

// Scripts for EnemiesTestScriptCall, addressed by position. Every role reads this one vector, so
// only the index has to travel in the packet.
std::vector<std::function<void(GameController&)>> scripts;

class EnemiesTestScriptCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    EnemiesTestScriptCall() : RPC(true, true, false) {}
    // The call is aimed at the GameController, and execute casts target to that type.
    const RuntimeClass* getTargetClass() const override { return &GameController::classRecord; }
    void serialize(Packet& p) override
    {
        // The base class's fields are written first and the index after them, so the receiving
        // side reads them back in the same order.
        RPC::serialize(p);
        p.doInt(index);
    }
    void execute() override
    {
        // An index outside scripts, such as one left over after TearDown cleared the vector, is
        // ignored instead of indexing past the end.
        if (index >= 0 && index < static_cast<int>(scripts.size()))
            scripts[static_cast<size_t>(index)](*static_cast<GameController*>(target));
    }
    // The script's position in scripts, set by the sender just before call.
    int index = 0;
};
OVX_DEFINE_CLASS(EnemiesTestScriptCall, RPC)

void describeEnemiesObject(OvxBase& object, ObjectView& view)
{
    // Starts from the game's usual description and then overwrites view.value for the kinds below.
    // The casts run in order, so an object that matches several kinds ends with the value of the
    // last match.
    describeGameObject(object, view);
    if (auto* p = dynamic_cast<PlayerInfo*>(&object))
        view.value = p->playerID + p->score * 7 + p->food * 3 + p->lives * 100003 + p->missiles * 11;
    if (auto* s = dynamic_cast<PlayerObject*>(&object))
        view.value = s->getPowerLevel() * 7 + s->getWeaponType() * 1000;
    if (auto* e = dynamic_cast<Enemy*>(&object))
        view.value = e->health;
    if (auto* c = dynamic_cast<CollectibleCoin*>(&object))
        view.value = c->type;
    if (auto* c = dynamic_cast<CollectibleFood*>(&object))
        view.value = c->type;
    if (auto* c = dynamic_cast<CollectibleGift*>(&object))
        view.value = c->type;
    if (auto* c = dynamic_cast<CollectibleFloatingCoin*>(&object))
        view.value = c->type;
    if (auto* g = dynamic_cast<GameController*>(&object)) {
        const WaveStatistics& w = g->waveStats;
        // The wave plus 1000 times a weighted sum of the wave statistics. For example, wave 2 with
        // 4 coins spawned, 1 collected and everything else zero gives 2 + 1000 * (4 + 3) = 7002.
        view.value = g->wave + 1000 * (w.coinsSpawned + 3 * w.coinsCollected + 5 * w.foodSpawned +
                                       7 * w.foodCollected + 11 * w.powerupsSpawned + 13 * w.powerupsCollected +
                                       17 * w.keysSpawned + 19 * w.keysCollected + 23 * w.enemiesKilled +
                                       29 * w.enemiesSpawned);
    }
}


} // namespace

void EnemiesWorld::SetUp()
{
    // For each spec: one size-by-size texture, plus one Quad at full size drawing from it for
    // every frame after the first, all registered under the spec's name. The sheets vector owns
    // the textures until the fixture goes.
    for (const SheetSpec& s : SHEETS) {
        auto sheet = std::make_unique<Texture>(s.size, s.size, 0);
        for (int i = 1; i < s.frames; ++i) {
            auto* frame = new Quad();
            frame->texture = sheet.get();
            frame->setSize(static_cast<float>(s.size), static_cast<float>(s.size));
            sheet->skins.push_back(frame);
        }
        sheet->registerSprites(resources, s.name);
        sheets.push_back(std::move(sheet));
    }
    engine.pResourceManager = &resources;
    // The previous camera getter is kept so TearDown can restore it.
    savedCamera = Renderable::sceneLinks.currentCamera;
    Renderable::sceneLinks.currentCamera = &playCamera;
    // The describer, resources and camera are all in place before GameSessionFixture::SetUp starts
    // the session.
    describeObject = &describeEnemiesObject;
    GameSessionFixture::SetUp();
    join(first, 0x101, L"Ann");
    // The second player joins here unless the test set bSecondJoinsLater to bring it in itself.
    if (!bSecondJoinsLater)
        join(second, 0x102, L"Bob");
    // Tests begin only after the joined ships are alive and no longer invulnerable.
    waitForShips();
}

void EnemiesWorld::waitForShips()
{
    // A missing ship counts as ready, so a test whose second player has not joined yet does not
    // wait on that ship.
    auto ready = [](PlayerObject* s) { return !s || (s->state == PlayerObject::ALIVE && !s->isInvulnerable()); };
    // Runs at most 600 frames. If the ships never become ready, the loop simply ends and the test
    // goes on.
    for (int i = 0; i < 600 && !(ready(ship(server, 0)) && ready(ship(server, 1))); ++i)
        frame();
}

void EnemiesWorld::TearDown()
{
    // The base session is torn down first, while the describer, scripts and camera it may still
    // reach are still in place.
    GameSessionFixture::TearDown();
    describeObject = nullptr;
    // Emptying scripts lets the next test's first script take index 0 again, and a call still
    // carrying an old index then finds nothing.
    scripts.clear();
    Renderable::sceneLinks.currentCamera = savedCamera;
    engine.pResourceManager = nullptr;
}

void EnemiesWorld::everywhere(std::function<void(GameController&)> script)
{
    // The script is stored before the call is sent. Its index is the last slot, for example 0 for
    // a test's first script.
    scripts.push_back(std::move(script));
    onServer([&] {
        EnemiesTestScriptCall m;
        m.index = static_cast<int>(scripts.size()) - 1;
        m.call(&controllerOf(server));
    });
    // One frame, so the call sent from the server reaches the clients.
    frame();
}

namespace {

// Runs its code once in the server's tick, then goes. Not registered: the
// server's alone.
class ServerFrameHook : public OvxBase {
public:
    explicit ServerFrameHook(std::function<void()> newCode) : code(std::move(newCode)) {}
    // Running clears code and sets bDead, so the code runs at most once even if the hook ticks
    // again before it is removed.
    void tick(double, double) override
    {
        if (code)
            code();
        code = nullptr;
        bDead = true;
    }
    std::function<void()> code;
};

} // namespace

void EnemiesWorld::duringServerFrame(const std::function<void(GameController&)>& code, int layer)
{
    GameController& gc = controllerOf(server);
    // The hook is added now and runs when this layer's turn comes in the next frame. It gets the
    // server controller by reference and its own copy of code.
    gc.getLayer(layer)->addChild(new ServerFrameHook([&gc, code] { code(gc); }));
    frame();
    // The second frame lets the clients process the calls the server sent during the first.
    frame();
}

void EnemiesWorld::everywhereFromServerFrame(std::function<void(GameController&)> script)
{
    scripts.push_back(std::move(script));
    // The index is taken now and captured by value, so the call names this script even if more are
    // added before the hook runs.
    const int index = static_cast<int>(scripts.size()) - 1;
    duringServerFrame([index](GameController& gc) {
        EnemiesTestScriptCall m;
        m.index = index;
        m.call(&gc);
    });
}

void EnemiesWorld::hitEverywhere(GameObject& target, GameObject* source, int amount)
{
    // Only the first child of target.shapes is used, and it is cast without a type check, so that
    // shape must be a CollisionShape.
    auto* shape = static_cast<CollisionShape*>(static_cast<OvxBase*>(target.shapes.firstChild));
    // On a target with no shapes, this ASSERT ends the helper (not the test), and no hit is sent.
    ASSERT_NE(shape, nullptr);
    // The hit is placed at the target's own position.
    shape->damageOwner(source, amount, 0, target.position);
}

void EnemiesWorld::serverCode(const std::function<void(GameController&)>& code)
{
    onServer([&] { code(controllerOf(server)); });
    // One frame, so the clients see what the server code changed.
    frame();
}

PlayerInfo* EnemiesWorld::player(NetRole& role, int index)
{
    int i = 0;
    // Walks the root's player list in order, counting entries. An index past the end, such as 1 on
    // a one-entry list, gives null.
    for (BasicLink* c = rootOf(role).getPlayerInfoList()->firstChild; c; c = c->next, ++i)
        if (i == index)
            return dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
    return nullptr;
}

PlayerObject* EnemiesWorld::ship(NetRole& role, int index)
{
    PlayerInfo* p = player(role, index);
    // Null when there is no player at index or that player has no ship.
    return p ? p->getShip() : nullptr;
}

void EnemiesWorld::placeShip(int index, float x, float y)
{
    // The server must already have a player at index, because p is used unchecked.
    PlayerInfo* p = player(server, index);
    p->inputTarget[0] = x;
    p->inputTarget[1] = y;
    // The owner's machine sends its own target to the server.
    for (NetRole* client : clients)
        if (PlayerInfo* copy = player(*client, index); copy && copy->ownerId == client->hostUID)
            copy->localTarget = Vector3(x, y, 0.0f);
    // A fixed ten frames, not a check that the ship has arrived.
    for (int i = 0; i < 10; ++i)
        frame();
}

Collectible* EnemiesWorld::drop(uint32_t classId, const Vector3& at, int type, OvxBase* reservedFor)
{
    // Stays null when the class has no PickupSpawnEntry or the object made is not a Collectible.
    Collectible* made = nullptr;
    onServer([&] {
        GameController& gc = controllerOf(server);
        auto item = createHigher<PickupSpawnEntry>(classId, &GameObject::classRecord);
        // createHigher gives the new object and its PickupSpawnEntry side. entry is null when
        // classId's class lacks that side, and then nothing is made.
        if (!item.entry)
            return;
        // Registered first, so the object has an id before spawnPickup and the replication posts.
        server.registerObject(item.object, 0);
        item.entry->spawnPickup(at, type, reservedFor);
        item.object->netPostReplicateAll();
        item.object->netPostSpawnAll();
        // Linked into the world layer last, after its state has been set and posted.
        gc.getLayer(GameControllerFace::LAYER_WORLD)->netAddChild(item.object);
        made = dynamic_cast<Collectible*>(item.object);
    });
    return made;
}

bool EnemiesWorld::feedCommand(PipeClient& client, const wchar_t* className, int id,
                               const std::function<void(Packet&)>& args)
{
    const RuntimeClass* cls = RuntimeClassManager::getInstance()->findByName(className);
    // Non-fatal: an unknown name marks the test failed, and the next line then returns false
    // without sending anything.
    EXPECT_NE(cls, nullptr) << "no message class named so";
    // The command is built from the class id, the object id and args. The result says whether the
    // client refused it and dropped the link.
    return cls && clientRefuses(client, callCommand(cls->id, id, args));
}

void EnemiesWorld::expectDrawsOnlyListed(int id, const std::vector<Texture*>& listed,
                                         const std::vector<const wchar_t*>& sheets, int count, int after)
{
    // Textures are compared by pointer.
    auto isListed = [&](const Texture* t) { return std::find(listed.begin(), listed.end(), t) != listed.end(); };
    // Each named sheet must be registered and listed, otherwise the frame checks below would say
    // nothing about it.
    for (const wchar_t* sheet : sheets) {
        const Texture* t = sheetNamed(sheet);
        EXPECT_TRUE(t && isListed(t)) << wideToUtf8(sheet) << (t ? " is not listed" : " is not registered");
    }
    // -1 means no frame has yet drawn an unlisted texture. Otherwise it holds the first such
    // frame, for example 4 when the fifth frame is the first to do so.
    int unlistedFrom = -1;
    // Stops after count frames, at the first unlisted draw, or once no machine has the object any
    // more.
    for (int i = 0; i < count && unlistedFrom < 0; ++i) {
        frame();
        bool bAnywhere = false;
        for (NetRole* role : roles)
            if (OvxBase* copy = role->lookupObject(id)) {
                bAnywhere = true;
                std::vector<Texture*> now;
                // Gathers the textures of this role's copy and of everything below it, for the
                // frame just run.
                appendTreeTextures(*copy, now);
                if (!std::all_of(now.begin(), now.end(), isListed))
                    unlistedFrom = i;
            }
        if (!bAnywhere)
            break; // collected or gone
    }
    EXPECT_EQ(unlistedFrom, -1) << "the first frame that draws from a texture not listed";
    // The object is then killed on the server, and the after frames let the clients follow.
    onServer([&] {
        if (OvxBase* o = server.lookupObject(id))
            o->bDead = true;
    });
    frames(after);
}
