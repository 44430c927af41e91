// The server's part of the controller's frame (cheat keys, the warp, the end
// of a wave and of a game), the debug zoom, and the controller's drawing with
// its debug display.
#include "engine/core/Logger.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/net/NetHost.h"
#include "engine/net/NetRole.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/Camera.h"
#include "engine/present/ContextBlender.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxInput.h"
#include "engine/present/Sound.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/flow/GameController.h"
#include "game/flow/GameHud.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameObject.h"
#include "game/objects/HigherClass.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/PickupClasses.h"
#include "game/objects/PickupSpawnEntry.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

namespace {

// With GAME_LOCAL as the lower end, this bounds the role game types on which tickCheatKeys answers
// keys.
constexpr int MAX_CHEAT_GAME_TYPE = 2;
// Game type 1: two players on one machine, the second view a client role
// of its own that draws only its display.
constexpr int GAME_TWO_VIEWS = 1;

// The default cheatsAllowed hook: cheats need a configuration with bDebugKeys set.
bool configuredCheats()
{
    GameConfiguration* config = GameSettings::configuration ? GameSettings::configuration() : nullptr;
    return config && config->bDebugKeys;
}

// The default debugUnlocked hook: true only when the engine exists and bRelease is off.
bool engineUnlocked()
{
    return ovx && !ovx->bRelease;
}

// Gives 0 without an engine or input, which tickWarp ignores because it lies outside '1'..'9'.
int inputTypedCharacter()
{
    return ovx && ovx->pOvxInput ? ovx->pOvxInput->typedChar : 0;
}

// True on the frame a control goes down: held in the state read with false and not in the state
// read with true. tickDebugZoom swaps the two to detect a release.
bool newlyPressed(int code)
{
    return NetRole::controlHeld && NetRole::controlHeld(code, false) && !NetRole::controlHeld(code, true);
}

// The private step's bits from 16 up, divided by 65536. For example, bits worth 32768 give 0.5. It
// is separate from role->netRandom, which topUpPowerups uses.
double privateFraction()
{
    return static_cast<double>(privateRandomStep() >> 16) / 65536.0;
}

// Visits only children that are PlayerInfo with bDead clear, and other children are skipped. A
// null list visits nothing.
template <class Fn>
void forEachPlayer(OvxBase* list, Fn&& fn)
{
    if (!list)
        return;
    for (BasicLink* c = list->firstChild; c; c = c->next)
        if (auto* player = dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c)); player && !player->bDead)
            fn(*player);
}

// Null when there is no role or the root is not a MyRootObject.
OvxBase* playerList()
{
    NetRole* role = THEROLE;
    auto* root = role ? dynamic_cast<MyRootObject*>(role->root) : nullptr;
    return root ? root->getPlayerInfoList() : nullptr;
}

constexpr uint32_t DEBUG_WHITE = 0xffffffffu;
// The time lines start at y 0 and step down 20 each. The statistics rows start at -100 and step
// down 10 each.
constexpr float DEBUG_TIMES_TOP = 0.0f;
constexpr float DEBUG_LINE = 20.0f;
constexpr float DEBUG_ROWS_TOP = -100.0f;
constexpr float DEBUG_ROW = 10.0f;
// Our own columns: the labelled wave values, then the planet's and game's.
constexpr float DEBUG_COLUMN[3] = {-380.0f, -200.0f, -120.0f};

// The default drawDebugText: without the global game or its small font, nothing is drawn.
void drawWithSmallFont(float x, float y, const std::wstring& text)
{
    GlobalGame* game = getGlobalGame();
    if (FontQuad* font = game ? game->fontSmall : nullptr)
        font->drawTextAt(x, y, 0.0f, DEBUG_WHITE, 0, text);
}

// Draws only holders whose target is a CollisionShape, so a null or other target is skipped.
void debugDrawShapes(OvxBase& list)
{
    for (BasicLink* c = list.firstChild; c; c = c->next)
        if (auto* holder = dynamic_cast<ObjectRefHolder*>(static_cast<OvxBase*>(c)))
            if (auto* shape = dynamic_cast<CollisionShape*>(holder->ref.target))
                shape->debugDraw();
}

} // namespace

// These hooks are plain pointers that can be replaced, and each caller tests the pointer for null
// before calling it.
void (*GameController::drawDebugText)(float x, float y, const std::wstring& text) = &drawWithSmallFont;

bool (*GameController::cheatsAllowed)() = &configuredCheats;
bool (*GameController::debugUnlocked)() = &engineUnlocked;
int (*GameController::typedCharacter)() = &inputTypedCharacter;

// The all-out check runs only in the three states where players can still be lost. The wave clock
// advances on every call, whatever the state.
void GameController::serverFrame(double dt)
{
    tickCheatKeys();
    const int s = OvxBase::state;
    if ((s == STATE_WAVE_RUNNING || s == STATE_WAVE_OVER || s == STATE_PLANET_CLEARED) && areAllPlayersOut())
        setState(STATE_ALL_OUT, 0.0);
    waveStats.waveTime += dt;
}

// No root or no players gives false, so an empty game never counts as all out. Otherwise the
// result is true only if every living PlayerInfo is out of lives.
bool GameController::areAllPlayersOut()
{
    NetRole* role = THEROLE;
    auto* root = role ? dynamic_cast<MyRootObject*>(role->root) : nullptr;
    if (!root || root->countPlayers() < 1)
        return false;
    bool bAllOut = true;
    forEachPlayer(root->getPlayerInfoList(), [&](PlayerInfo& p) { bAllOut = bAllOut && p.bOutOfLives; });
    return bAllOut;
}

// Every cheat key press adds one to cheatCount, even F8 outside a running wave, and that keeps the
// game out of profile records. The warp is reached only when cheats pass this gate.
void GameController::tickCheatKeys()
{
    NetRole* role = THEROLE;
    if (!role || role->gameType < NetRole::GAME_LOCAL || role->gameType > MAX_CHEAT_GAME_TYPE || !cheatsAllowed ||
        !cheatsAllowed())
        return;
    OvxBase* list = playerList();
    if (newlyPressed(KEY_F5)) {
        forEachPlayer(list, [](PlayerInfo& p) { p.setLives(p.lives + 1); });
        ++cheatCount;
    }
    if (newlyPressed(KEY_F6)) {
        forEachPlayer(list, [](PlayerInfo& p) { p.setMissiles(p.missiles + 1); });
        ++cheatCount;
    }
    // The powerup falls at a random x across the middle 90% of the play field. For bounds -400 to
    // 400, left is -360, span is 720, and fraction 0.5 gives x 0. When debug is unlocked, each
    // ship also gains a power level and a gift of random kind falls as well.
    if (newlyPressed(KEY_F7)) {
        const PlayfieldRect bounds = getPlayfieldBounds();
        const float left = 0.9f * bounds.left;
        const float span = 0.9f * bounds.right - left;
        spawnCheatPickup(PickupClasses::POWERUP, static_cast<float>(privateFraction() * span) + left, -1);
        if (debugUnlocked && debugUnlocked()) {
            forEachPlayer(list, [](PlayerInfo& p) {
                if (PlayerObject* ship = p.getShip())
                    ship->setWeapon(ship->getWeaponType(), ship->powerLevel + 1);
            });
            const float x = static_cast<float>(privateFraction() * span) + left;
            const int kind = static_cast<int>((privateRandomStep() >> 16) % NUM_GIFT_KINDS);
            spawnCheatPickup(PickupClasses::GIFT, x, kind);
        }
        ++cheatCount;
    }
    if (newlyPressed(KEY_F8)) {
        if (OvxBase::state == STATE_WAVE_RUNNING)
            setState(STATE_WAVE_OVER, 0.0);
        ++cheatCount;
    }
    tickWarp();
}

// A typed digit n sets wave index n*10-1. For example, '3' gives target 30 and setWave(29), and a
// running wave is ended. The beep and the log come even when the target lies past NUMWAVES and
// nothing is set.
void GameController::tickWarp()
{
    if (!debugUnlocked || !debugUnlocked() || !typedCharacter)
        return;
    const int c = typedCharacter();
    if (c < L'1' || c > L'9')
        return;
    const int target = (c - L'0') * 10;
    if (ovx && ovx->pResourceManager)
        if (auto* beep = dynamic_cast<Sound*>(ovx->pResourceManager->find(false, L"messageBeep")))
            playSound(beep, 1.0f);
    OVX_LOG(L"Warping to %d", target);
    if (target - 1 >= 0 && target - 1 < NUMWAVES) {
        setWave(target - 1);
        if (OvxBase::state == STATE_WAVE_RUNNING)
            setState(STATE_WAVE_OVER, 0.0);
    }
}

// When the entry was not created or there is no world layer, whatever object was made is deleted.
// Otherwise the object is registered, spawned 50 above the top, replicated and added, in the same
// order topUpPowerups uses.
void GameController::spawnCheatPickup(uint32_t classId, float x, int type)
{
    OvxBase* layer = getLayer(LAYER_WORLD);
    auto made = createHigher<PickupSpawnEntry>(classId, &GameObject::classRecord);
    if (!made.entry || !layer) {
        delete made.object;
        return;
    }
    THEROLE->registerObject(made.object, 0);
    made.entry->spawnPickup(Vector3(x, getPlayfieldBounds().top + 50.0f, 0.0f), type, nullptr);
    made.object->netPostReplicateAll();
    made.object->netPostSpawnAll();
    layer->netAddChild(made.object);
}

// The target power level is (planet+1)/2, plus 3 on a boss wave. For example, planet 4 on a boss
// wave gives 2+3=5. A ship at level 2 then gets three powerups, placed by netRandom across the
// middle 80%, and its player gets the charity bonus once.
void GameController::topUpPowerups()
{
    NetRole* role = THEROLE;
    OvxBase* layer = getLayer(LAYER_WORLD);
    if (!role || !layer)
        return;
    const int target = (planet + 1) / 2 + (bBossWave ? 3 : 0);
    forEachPlayer(playerList(), [&](PlayerInfo& p) {
        PlayerObject* ship = p.getShip();
        if (!ship || ship->powerLevel >= target)
            return;
        const PlayfieldRect bounds = getPlayfieldBounds();
        for (int i = ship->powerLevel; i < target; ++i) {
            const float left = 0.8f * bounds.left;
            const float x = role->netRandom.getF(0.8f * bounds.right - left) + left;
            auto made = createHigher<PickupSpawnEntry>(PickupClasses::POWERUP, &GameObject::classRecord);
            if (!made.entry)
                continue;
            role->registerObject(made.object, 0);
            made.entry->spawnPickup(Vector3(x, bounds.top + 50.0f, 0.0f), -1, &p);
            made.object->netPostReplicateAll();
            made.object->netPostSpawnAll();
            layer->netAddChild(made.object);
        }
        p.giveBonus(BONUS_CHARITY, 0);
    });
}

// Pressing F1 sets zoom 2 and releasing it sets zoom 1. The camera stands back on z by zoom times
// viewFactor times half LOGICAL_WIDTH, and blendPoint is set to the same point.
void GameController::tickDebugZoom()
{
    if (!debugUnlocked || !debugUnlocked() || !NetRole::controlHeld)
        return;
    const bool bPressed = newlyPressed(KEY_F1);
    const bool bReleased = NetRole::controlHeld(KEY_F1, true) && !NetRole::controlHeld(KEY_F1, false);
    if (!bPressed && !bReleased)
        return;
    viewZoom = bPressed ? 2.0f : 1.0f;
    if (BlenderCamera* cam = playfieldContext ? playfieldContext->getBlenderCamera() : nullptr) {
        cam->position = {0.0f, 0.0f, viewZoom * viewFactor * static_cast<float>(LOGICAL_WIDTH) * -0.5f};
        cam->blendPoint = cam->position;
    }
}

// Only holders whose target is gone are marked dead, in both lists.
void GameController::markLostHolders()
{
    for (OvxBase* list : {&crashTargets, &playerShapes})
        for (BasicLink* c = list->firstChild; c; c = c->next)
            if (auto* holder = dynamic_cast<ObjectRefHolder*>(static_cast<OvxBase*>(c)); holder && !holder->ref.target)
                holder->bDead = true;
}

// The missing wave is logged only once, through bMissingWaveLogged.
void GameController::endWaveWhenFinished()
{
    auto* running = static_cast<Wave*>(currentWave.target);
    if (!running) {
        if (!bMissingWaveLogged)
            consoleLine(L"GameController::tickContents", L"No current wave while a wave runs.");
        bMissingWaveLogged = true;
        return;
    }
    // An object queued during this frame's collisions (a shell's freed
    // enemy) joins the play field next frame; the wave waits for it.
    const OvxBase* waiting = pending.target;
    if (running->isFinished() && !(waiting && waiting->firstChild))
        setState(STATE_WAVE_OVER, 0.0);
}

// In a two-view game, the second player's client role draws only the HUD.
void GameController::renderContents()
{
    NetRole* role = THEROLE;
    if (role && !role->isServer && role->gameType == GAME_TWO_VIEWS && role->bSecondPlayer) {
        if (hud)
            hud->render();
        return;
    }
    Context::renderContents();
    if (ovx && (ovx->debugLevel & DEBUG_SHAPES_AND_STATISTICS))
        renderDebugDisplay();
}

// Shapes are drawn on every role under the play field camera. The text is drawn only on the
// server, under the controller's own camera.
void GameController::renderDebugDisplay()
{
    if (Camera* cam = playfieldContext ? playfieldContext->camera : nullptr)
        cam->render();
    debugDrawShapes(crashTargets);
    debugDrawShapes(playerShapes);
    NetRole* role = THEROLE;
    if (!role || !role->isServer || !drawDebugText)
        return;
    if (camera)
        camera->render();
    drawDebugText(DEBUG_COLUMN[0], DEBUG_TIMES_TOP, format(L"wave time: %.3lf", waveStats.waveTime));
    drawDebugText(DEBUG_COLUMN[0], DEBUG_TIMES_TOP - DEBUG_LINE, format(L"planet time: %.3lf", planetStats.time));
    drawDebugText(DEBUG_COLUMN[0], DEBUG_TIMES_TOP - 2.0f * DEBUG_LINE, format(L"game time: %.3lf", gameStats.time));
    float y = DEBUG_ROWS_TOP;
    for (const DebugRow& row : debugStatisticsRows()) {
        drawDebugText(DEBUG_COLUMN[0], y, row.wave);
        drawDebugText(DEBUG_COLUMN[1], y, row.planet);
        drawDebugText(DEBUG_COLUMN[2], y, row.game);
        y -= DEBUG_ROW;
    }
}

// Member pointers let one table fill all three columns, and only the wave column carries the
// label. The table order is the top-down order on screen.
std::vector<GameController::DebugRow> GameController::debugStatisticsRows() const
{
    const GameStatistics w = currentWaveRecord();
    const GameStatistics* records[3] = {&w, &planetStats, &gameStats};
    struct Field {
        const wchar_t* label;
        int32_t GameStatistics::*value;
    };
    static const Field FIELDS[] = {
        {L"score: %d", &GameStatistics::score},
        {L"shotsFired: %d", &GameStatistics::shotsFired},
        {L"shotsImpacted: %d", &GameStatistics::shotsImpacted},
        {L"missilesUsed: %d", &GameStatistics::missilesUsed},
        {L"livesLost: %d", &GameStatistics::livesLost},
        {L"powerupsSpawned: %d", &GameStatistics::powerupsSpawned},
        {L"powerupsCollected: %d", &GameStatistics::powerupsCollected},
        {L"foodSpawned: %d", &GameStatistics::foodSpawned},
        {L"foodCollected: %d", &GameStatistics::foodCollected},
        {L"coinsSpawned: %d", &GameStatistics::coinsSpawned},
        {L"coinsCollected: %d", &GameStatistics::coinsCollected},
        {L"keysAvailable: %d", &GameStatistics::keysAvailable},
        {L"keysSpawned: %d", &GameStatistics::keysSpawned},
        {L"keysCollected: %d", &GameStatistics::keysCollected},
        {L"enemiesSpawned: %d", &GameStatistics::enemiesSpawned},
        {L"enemiesKilled: %d", &GameStatistics::enemiesKilled},
        {L"largestMultikill: %d", &GameStatistics::largestMultikill},
        {L"wavesFlown: %d", &GameStatistics::wavesFlown},
        {L"satelliteShotsFired: %d", &GameStatistics::satelliteShotsFired},
    };
    std::vector<DebugRow> rows;
    for (const Field& f : FIELDS)
        rows.push_back({format(f.label, records[0]->*f.value), format(L"%d", records[1]->*f.value),
                        format(L"%d", records[2]->*f.value)});
    return rows;
}
