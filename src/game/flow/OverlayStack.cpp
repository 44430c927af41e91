/*
 * Plays a replicated queue of story scenes as one overlay. setKind sends the kind through
 * SetKindCall so every machine stores it, and netReplicate carries it to joining copies, refusing
 * any kind outside 1..13. On a client, netPostReplicate turns the kind's table from scenesOf into
 * scenes through makeScene and queues them under sceneQueue. Each tickContents then drops a
 * finished head scene, activates the next one exactly once (lastActivated remembers which one it
 * was) and ticks it. When the queue is empty, the overlay marks itself finished.
 */
#include "game/flow/OverlayStack.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/OvxInput.h"
#include "engine/present/SoundStream.h"
#include "game/app/ContextManager.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalGame.h"
#include "game/app/ScreenFader.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/HigherClass.h"
#include "game/player/PlayerInfo.h"

#include <string>

OVX_DEFINE_NETWORKED_CLASS_ID(OverlayStack, TimedOverlay, 0x02613118u)

namespace {

// Inclusive 1..13; both the wire copy and the call check against it, so a stored kind always names
// a table.
bool validKind(int kind)
{
    return kind >= OverlayStack::MIN_KIND && kind <= OverlayStack::MAX_KIND;
}

class SetKindCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    SetKindCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &OverlayStack::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        // The kind follows the base fields, in the same order on both ends.
        p.doInt(kind);
    }
    // A kind names a queue table; no other value is taken.
    bool isAcceptable() const override { return RPC::isAcceptable() && validKind(kind); }
    void execute() override { static_cast<OverlayStack*>(target)->local_setKind(kind); }
    int kind = 0;
};
// Registered under the id derived from the name L"OverlayStack::setKind", not under a literal id.
OVX_DEFINE_CLASS_RAW_ID(SetKindCall, RPC, classIdOf(L"OverlayStack::setKind"))

Context* makeSceneByClass(const StoryScene& scene)
{
    // The class is looked up by the id of the entry's class name and must derive from Context;
    // with no registered entry the result is null, which netPostReplicate treats as fatal.
    auto made = createHigher<StorySceneEntry>(classIdOf(scene.className), &Context::classRecord);
    if (!made.entry)
        return nullptr;
    made.entry->setupScene(scene);
    return static_cast<Context*>(made.object);
}

// Each player's fire key (either player of a shared keyboard) or any
// pointer, newly down in this frame.
bool inputSkipPressed()
{
    // Without an input service nothing ever skips.
    OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    if (!in)
        return false;
    // isPointerDown is the frame of the press; a pointer still held from
    // the previous scene does not skip this one.
    for (int i = 0; in->getPointer(i); ++i)
        if (in->isPointerDown(i))
            return true;
    const GameConfiguration* cfg = PlayerInfo::controlSettings ? PlayerInfo::controlSettings() : nullptr;
    if (!cfg)
        return false;
    // Two players because a shared keyboard carries both; a code of 0 is an unbound key and is
    // passed over.
    for (int player = 0; player < 2; ++player) {
        const int code = cfg->getKey(GameConfiguration::KEY_FIRE, player);
        if (code != 0 && in->isPressed(code))
            return true;
    }
    return false;
}

bool chatLineOpen()
{
    NetRole* role = THEROLE;
    // Any other root class counts as having no chat line.
    auto* root = role ? dynamic_cast<MyRootObject*>(role->root) : nullptr;
    return root && root->isChatOpen();
}

constexpr const wchar_t* THEME = L"musicTheme";

StoryScene scene(const wchar_t* name)
{
    // Leg -1, no spin and no music mark a plain scene, as opposed to a star map.
    return StoryScene{name, -1, false, nullptr};
}

StoryScene starMap(int leg, bool bSpin, const wchar_t* music)
{
    return StoryScene{L"CutsceneStarMap", leg, bSpin, music};
}

} // namespace

// These are assignable defaults, so scene creation and the skip test can be replaced as a whole.
Context* (*OverlayStack::makeScene)(const StoryScene& scene) = &makeSceneByClass;
bool (*OverlayStack::skipPressed)() = &inputSkipPressed;

OverlayStack::OverlayStack() = default;

OverlayStack::~OverlayStack()
{
    // Cleared first so it never refers to a scene that is being deleted.
    lastActivated = nullptr;
    // Each scene is unlinked before it is deleted, so the queue never holds a freed link; the loop
    // ends when firstChild is null.
    while (BasicLink* c = sceneQueue.firstChild) {
        auto* scene = static_cast<OvxBase*>(c);
        sceneQueue.removeChild(scene);
        delete scene;
    }
}

// Star-map legs run kind minus 2 (kind 2 is leg 0, kind 12 is leg 10); kinds 1 and 13 have no star
// map. For example, kind 7 gives three scenes: the entry, leg 5 spinning with no music of its own,
// and the exit.
std::vector<StoryScene> OverlayStack::scenesOf(int kind)
{
    switch (kind) {
    case 1:
        return {scene(L"CutsceneIntro1"), scene(L"CutsceneIntro2"), scene(L"CutsceneIntro3"),
                scene(L"CutsceneIntro4"), scene(L"CutsceneIntro5"), scene(L"CutsceneIntro6")};
    case 2: return {starMap(0, false, THEME), scene(L"CutsceneWingman")};
    case 3: return {starMap(1, false, THEME), scene(L"CutsceneSplitUp")};
    case 4: return {scene(L"CutsceneHenSoloLeaves"), starMap(2, false, nullptr)};
    case 5: return {starMap(3, false, THEME), scene(L"CutsceneSpaceBurger")};
    case 6: return {starMap(4, false, THEME), scene(L"CutsceneEggCity")};
    case 7: return {scene(L"CutsceneEnterBlackHole"), starMap(5, true, nullptr), scene(L"CutsceneExitBlackHole")};
    case 8: return {scene(L"CutsceneInvaderEnd"), starMap(6, true, nullptr), scene(L"CutsceneSupernova")};
    case 9:
        return {scene(L"CutsceneSupernovaEnd"), starMap(7, true, THEME), scene(L"CutsceneReturnToChickenGalaxy")};
    case 10: return {scene(L"CutsceneBurgerHQIntro"), starMap(8, true, nullptr), scene(L"CutsceneBurgerHQ")};
    case 11: return {scene(L"CutsceneMilkyWayIntro"), starMap(9, true, nullptr), scene(L"CutsceneMilkyWay")};
    case 12: return {starMap(10, false, THEME), scene(L"CutsceneSolarSystem")};
    case 13:
        return {scene(L"CutsceneWin1"), scene(L"CutsceneWin2"), scene(L"CutsceneTheEnd"), scene(L"CutsceneDroid")};
    default: return {};
    }
}

void OverlayStack::netReplicate(Packet& packet)
{
    TimedOverlay::netReplicate(packet);
    // Seeded with the current kind so that a writer sends it; a reader overwrites the copy.
    int32_t newKind = kind;
    packet.doInt(newKind);
    if (packet.bWriting)
        return;
    // Only a reader checks; a refused value leaves kind unchanged because it is assigned after the
    // test.
    if (!validKind(newKind)) {
        packet.fail();
        return;
    }
    kind = newKind;
}

void OverlayStack::netPostReplicate()
{
    TimedOverlay::netPostReplicate();
    // Only clients build scenes; where the block skips, the queue stays empty.
    if (ClientOnlyBlock block; block.bSkip)
        return;
    if (!validKind(kind)) {
        // Never arrives (refused on the wire); the empty queue closes.
        OVX_LOG(L"Unknown overlay stack %d.", kind);
        return;
    }
    // Appended in table order, so the first entry is the first child and plays first.
    for (const StoryScene& entry : scenesOf(kind)) {
        Context* made = makeScene ? makeScene(entry) : nullptr;
        if (!made)
            OVX_FAIL(L"No scene '" + std::wstring(entry.className) + L"' (overlay stack " + std::to_wstring(kind) +
                     L").");
        sceneQueue.addChild(made);
    }
    // Level and target are both set to 1, so the screen is fully black at once; tickContents sets
    // the target to 0 when a scene activates, which fades it in.
    if (ScreenFader* fader = getScreenFader())
        fader->level = fader->target = 1.0f;
}

Context* OverlayStack::getCurrentScene() const
{
    return static_cast<Context*>(static_cast<OvxBase*>(sceneQueue.firstChild));
}

int OverlayStack::countScenes() const
{
    return sceneQueue.countChildren();
}

void OverlayStack::tickContents(double time_, double dt_)
{
    TimedOverlay::tickContents(time_, dt_);
    Context* current = getCurrentScene();
    // A skip only marks the scene finished, so it is removed by the same path as a scene that
    // ended itself; while the chat line is open the keys belong to it.
    if (current && !chatLineOpen() && skipPressed && skipPressed())
        current->bFinished = 1;
    if (current && current->bFinished) {
        current->onDeactivate(true);
        // Cleared so that the comparison below cannot match the removed scene.
        if (lastActivated == current)
            lastActivated = nullptr;
        sceneQueue.removeChild(current);
        delete current;
        // At most one scene goes per tick; its successor is activated and ticked in the same tick.
        current = getCurrentScene();
    }
    if (!current) {
        bFinished = 1;
        return;
    }
    // Activation happens once per scene, and the fade from black starts with it.
    if (current != lastActivated) {
        current->onActivate(true);
        if (ScreenFader* fader = getScreenFader())
            fader->target = 0.0f;
        lastActivated = current;
    }
    current->tick(time_, dt_);
}

void OverlayStack::renderContents()
{
    TimedOverlay::renderContents();
    if (Context* current = getCurrentScene())
        current->render();
}

void OverlayStack::onDeactivate(bool bClosing)
{
    TimedOverlay::onDeactivate(bClosing);
    // The scene showing at close is deactivated as a closing one too.
    if (Context* current = getCurrentScene())
        current->onDeactivate(true);
    // A scene's music (the star map's theme) fades out under the game's.
    OvxAudio* audio = ovx ? ovx->pOvxAudio : nullptr;
    if (SoundStream* music = audio ? audio->getMusic() : nullptr) {
        music->setVolume(0.0f, MUSIC_FADE_SECONDS);
        audio->forgetMusic();
    }
}

void OverlayStack::setKind(int newKind)
{
    // Sent as a call so that every machine runs local_setKind.
    SetKindCall m;
    m.kind = newKind;
    m.call(this);
}

void OverlayStack::local_setKind(int newKind)
{
    // No range check here; arriving calls are already filtered by isAcceptable.
    kind = newKind;
}
