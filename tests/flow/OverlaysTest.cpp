// The story-scene stack, the pause menu and the chat line on a server and two
// clients: scenes queued by the table and skipped by a new press only, an
// empty queue that closes, a pause menu opened once per Escape, and a chat
// line that takes the keys while it is open.
#include "engine/core/RuntimeClass.h"
#include "engine/present/InputPointer.h"
#include "engine/present/OvxInput.h"
#include "platform/null/ScriptedInput.h"
#include "game/app/GameConfiguration.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/MenuItemCheckboxApply.h"
#include "game/app/menu/MenuItemEditBox.h"
#include "game/flow/ChatEntryLine.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"
#include "game/flow/PauseOverlay.h"
#include "game/player/PlayerInfo.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// File-level state behind the captureless hooks installed in SetUp; a key counts as newly pressed
// when it is in keysNow but not in keysBefore.
std::set<int> keysNow;
std::set<int> keysBefore;
bool skipNow = false;
// Class names for which makeTestScene returns null, so the stack cannot build that entry.
std::set<std::wstring> missingScenes;

// A scene that remembers its table entry and counts what happens to it.
struct TestScene : Context {
    // Keeps a copy of its table entry so tests can read the leg, spin and music it was built with.
    explicit TestScene(const StoryScene& s) : entry(s), name(s.className) {}
    void onActivate(bool bFirst) override
    {
        Context::onActivate(bFirst);
        ++activations;
    }
    void tickContents(double t, double step) override
    {
        Context::tickContents(t, step);
        ++ticks;
    }
    StoryScene entry;
    std::wstring name;
    int activations = 0;
    int ticks = 0;
};

// Installed as OverlayStack::makeScene, so every scene in the tests is a TestScene unless its name
// is listed in missingScenes.
Context* makeTestScene(const StoryScene& scene)
{
    if (missingScenes.count(scene.className))
        return nullptr;
    return new TestScene(scene);
}

struct OverlaysTest : GameSessionFixture {
    NetRole* roles[3] = {&server, &first, &second};
    Context* (*savedMaker)(const StoryScene&) = nullptr;
    bool (*savedSkip)() = nullptr;
    std::vector<std::wstring> shownLines;

    void SetUp() override
    {
        // The globals outlive each test, so they are reset here after the session is set up.
        GameSessionFixture::SetUp();
        keysNow.clear();
        keysBefore.clear();
        skipNow = false;
        missingScenes.clear();
        // bPrevious selects the previous frame's keys, which keyFrame keeps one frame behind.
        NetRole::controlHeld = [](int code, bool bPrevious) {
            return (bPrevious ? keysBefore : keysNow).count(code) != 0;
        };
        savedMaker = OverlayStack::makeScene;
        savedSkip = OverlayStack::skipPressed;
        OverlayStack::makeScene = &makeTestScene;
        OverlayStack::skipPressed = [] { return skipNow; };
        join(first, 0x101, L"Ann");
        join(second, 0x102, L"Bob");
        // Every line a machine shows goes into shownLines, one entry per machine that shows it.
        MyRootObject::messageViewer = [this](const std::wstring& text) { shownLines.push_back(text); };
    }
    void TearDown() override
    {
        OverlayStack::makeScene = savedMaker;
        OverlayStack::skipPressed = savedSkip;
        GameSessionFixture::TearDown();
    }
    // One frame with these keys held; the previous frame's keys are the
    // previous state.
    void keyFrame(std::set<int> keys)
    {
        keysBefore = keysNow;
        keysNow = std::move(keys);
        frame();
    }
    // Down for one frame and up on the next, so code that acts on a release sees it on the second
    // frame.
    void tap(int key)
    {
        keyFrame({key});
        keyFrame({});
    }
    // The stack is made, registered and replicated on the server only; the frame that follows
    // brings it to the clients.
    OverlayStack* showStack(int kind)
    {
        OverlayStack* stack = nullptr;
        onServer([&] {
            stack = new OverlayStack;
            server.registerObject(stack, 0);
            stack->setKind(kind);
            stack->netPostReplicateAll();
            stack->netPostSpawnAll();
            rootOf(server).setContextOverlay(stack);
        });
        frame();
        return stack;
    }
    // Null when no overlay is open or when the open overlay is not a stack, such as the pause
    // menu.
    OverlayStack* stackOn(NetRole& role) { return dynamic_cast<OverlayStack*>(rootOf(role).getContextOverlay()); }
    TestScene* sceneOn(NetRole& role)
    {
        OverlayStack* stack = stackOn(role);
        // The static cast holds because the installed makeScene builds only TestScene objects.
        return stack ? static_cast<TestScene*>(stack->getCurrentScene()) : nullptr;
    }
    std::vector<std::wstring> queueOn(NetRole& role)
    {
        std::vector<std::wstring> names;
        // Walks the stack's linked scene queue from its head; the role must have a stack open.
        for (BasicLink* c = stackOn(role)->sceneQueue.firstChild; c; c = c->next)
            names.push_back(static_cast<TestScene*>(static_cast<OvxBase*>(c))->name);
        return names;
    }
    // True only if none of the three machines has a context overlay.
    bool shownNowhere()
    {
        for (NetRole* role : roles)
            if (rootOf(*role).getContextOverlay())
                return false;
        return true;
    }
    // Input the server holds as if the owner's message had brought it.
    void reportControl(int playerIndex, int code)
    {
        int i = 0;
        for (BasicLink* c = rootOf(server).getPlayerInfoList()->firstChild; c; c = c->next, ++i)
            if (i == playerIndex) {
                auto* player = static_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
                player->controlCode = code;
                player->inputFrame = INT32_MAX;
            }
    }
    void clearReports()
    {
        // Resets every player, so a report followed by this call lasts exactly one frame.
        for (BasicLink* c = rootOf(server).getPlayerInfoList()->firstChild; c; c = c->next) {
            auto* player = static_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
            player->controlCode = 0;
            player->inputFrame = -1;
        }
    }
};

} // namespace

// --- Overlay stack ---

TEST_F(OverlaysTest, ClientsQueueTheScenesOfTheKindAndTheServerNone)
{
    struct Case {
        int kind;
        std::vector<std::wstring> names;
    };
    // Kind number and the names of its queue in order; both clients must build the same queue.
    const Case cases[] = {
        {1, {L"CutsceneIntro1", L"CutsceneIntro2", L"CutsceneIntro3", L"CutsceneIntro4", L"CutsceneIntro5",
             L"CutsceneIntro6"}},
        {4, {L"CutsceneHenSoloLeaves", L"CutsceneStarMap"}},
        {7, {L"CutsceneEnterBlackHole", L"CutsceneStarMap", L"CutsceneExitBlackHole"}},
        {13, {L"CutsceneWin1", L"CutsceneWin2", L"CutsceneTheEnd", L"CutsceneDroid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        showStack(c.kind);
        ASSERT_NE(stackOn(first), nullptr);
        EXPECT_EQ(stackOn(first)->kind, c.kind);
        EXPECT_EQ(queueOn(first), c.names);
        EXPECT_EQ(queueOn(second), c.names);
        // The server holds the stack itself but never builds its scenes.
        EXPECT_EQ(stackOn(server)->countScenes(), 0) << "the server builds no scenes";
        // Closed on the server before the next case so each kind opens a new stack.
        onServer([&] { rootOf(server).clearContextOverlay(); });
        frame();
    }
    // The star map's leg, spin and music come with the entry.
    showStack(7);
    // In kind 7 the second queue entry is the star map, so it is reached through firstChild->next.
    auto* map = static_cast<TestScene*>(static_cast<OvxBase*>(stackOn(first)->sceneQueue.firstChild->next));
    EXPECT_EQ(map->entry.mapLeg, 5);
    EXPECT_TRUE(map->entry.bSpin);
    EXPECT_EQ(map->entry.music, nullptr);
    // The table can be read directly; kinds 0 and 14 give an empty list.
    const std::vector<StoryScene> two = OverlayStack::scenesOf(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].mapLeg, 0);
    EXPECT_FALSE(two[0].bSpin);
    EXPECT_EQ(std::wstring(two[0].music), L"musicTheme");
    EXPECT_TRUE(OverlayStack::scenesOf(0).empty());
    EXPECT_TRUE(OverlayStack::scenesOf(14).empty());
}

TEST_F(OverlaysTest, AKindOutsideTheTablesIsRefused)
{
    // Kinds below or above the table are stored as 0; each refused stack is destroyed on the
    // server before the next kind.
    for (int kind : {0, 14, -1}) {
        SCOPED_TRACE(kind);
        OverlayStack* stack = nullptr;
        onServer([&] {
            stack = new OverlayStack;
            server.registerObject(stack, 0);
            stack->setKind(kind);
        });
        frame();
        EXPECT_EQ(stack->kind, 0);
        onServer([&] { stack->destroy(); });
        frame();
    }
}

TEST_F(OverlaysTest, ANewSkipPlaysTheNextSceneAndAnOpenChatLineBlocksIt)
{
    // Kind 3 starts with the star map; three frames let it activate once and tick more than once.
    showStack(3);
    frames(3);
    TestScene* firstScene = sceneOn(first);
    ASSERT_NE(firstScene, nullptr);
    EXPECT_EQ(firstScene->name, L"CutsceneStarMap");
    EXPECT_EQ(firstScene->activations, 1);
    EXPECT_GT(firstScene->ticks, 1);

    // The second client has its chat line open: the skip acts on the first
    // client only.
    rootOf(second).chatEntryLine = new ChatEntryLine;
    // Skip is true for one frame only; a skip still held on the next frame must not move on again.
    skipNow = true;
    frame();
    skipNow = false;
    frame();
    ASSERT_NE(sceneOn(first), nullptr);
    // The new scene is activated once; the first client has moved on while the second stays on the
    // star map.
    EXPECT_EQ(sceneOn(first)->name, L"CutsceneSplitUp");
    EXPECT_EQ(sceneOn(first)->activations, 1);
    EXPECT_EQ(sceneOn(second)->name, L"CutsceneStarMap");
    delete rootOf(second).chatEntryLine;
    rootOf(second).chatEntryLine = nullptr;

    // The last scene skipped: the queue is empty and the overlay goes.
    skipNow = true;
    frame();
    skipNow = false;
    frames(3);
    EXPECT_TRUE(shownNowhere());
}

TEST_F(OverlaysTest, AQueueEntryWithoutASceneIsAProgramError)
{
    // Every entry of the tables names a scene of the program: a client that
    // cannot make one stops with the scene's name.
    missingScenes = {L"CutsceneSplitUp"};
    // A local stack of kind 3 replicated in the first client's scope makes the client build its
    // queue, which fails on the listed name with a FatalError naming the scene and the kind.
    OverlayStack stack;
    stack.kind = 3;
    NetRole::Scope scope(&first);
    try {
        stack.netPostReplicate();
        ADD_FAILURE() << "not fatal";
    } catch (const FatalError& e) {
        EXPECT_NE(e.text.find(L"No scene 'CutsceneSplitUp' (overlay stack 3)"), std::wstring::npos);
    }
}

TEST_F(OverlaysTest, TheInputSkipsOnANewPointerOrFirePressOnly)
{
    // savedSkip is the real skip check kept in SetUp, tested here against a real input service.
    ASSERT_NE(savedSkip, nullptr);
    auto owned = std::make_unique<platform::ScriptedInput>();
    // The input service owns the device; the raw pointer lets the test press keys on it.
    platform::ScriptedInput* device = owned.get();
    OvxInput input(std::move(owned));
    engine.pOvxInput = &input;
    // The frame number advances before each poll, so a press is new on one frame and held on the
    // next.
    auto poll = [&] {
        ++engine.frameNumber;
        input.poll(0.02);
    };
    poll();
    EXPECT_FALSE(savedSkip()) << "nothing pressed";
    InputPointer* p = input.pressPointer(10, 10, 1);
    poll();
    EXPECT_TRUE(savedSkip()) << "a pointer newly down";
    poll();
    EXPECT_FALSE(savedSkip()) << "a pointer held down";
    input.releasePointer(p, 10, 10);
    // Two polls after the release so nothing is down before the key cases start.
    poll();
    poll();
    for (int key : {57, 42}) { // either player's default fire key
        SCOPED_TRACE(key);
        device->setKey(key, true);
        poll();
        EXPECT_TRUE(savedSkip()) << "a fire key newly down";
        poll();
        EXPECT_FALSE(savedSkip()) << "a fire key held";
        device->setKey(key, false);
        poll();
    }
    engine.pOvxInput = nullptr;
}

// --- Pause menu ---

TEST_F(OverlaysTest, EscapeOrPauseOpensOneMenuThatResumeCloses)
{
    for (int code : {MyRootObject::KEY_ESCAPE, MyRootObject::KEY_PAUSE}) {
        SCOPED_TRACE(code);
        // The report lasts one frame; the menu is checked on the frame after it is cleared, on all
        // three machines.
        reportControl(1, code);
        frame();
        clearReports();
        frame();
        auto* menu = dynamic_cast<PauseOverlay*>(rootOf(server).getContextOverlay());
        ASSERT_NE(menu, nullptr);
        for (NetRole* role : roles)
            EXPECT_NE(dynamic_cast<PauseOverlay*>(rootOf(*role).getContextOverlay()), nullptr);
        // A second report while it is shown opens no second menu.
        reportControl(0, MyRootObject::KEY_ESCAPE);
        frame();
        clearReports();
        EXPECT_EQ(rootOf(server).getContextOverlay(), menu);
        // The client's game time must not move during ten paused frames.
        const double paused = controllerOf(first).time;
        frames(10);
        EXPECT_DOUBLE_EQ(controllerOf(first).time, paused);
        // Clicking resume on the first client's menu closes it on all three machines within three
        // frames.
        static_cast<PauseOverlay*>(rootOf(first).getContextOverlay())->resumeButton->bClicked = true;
        frames(3);
        EXPECT_TRUE(shownNowhere());
    }
}

TEST_F(OverlaysTest, ThePauseMenuStopsTheGameInTheSameTurnOnEveryMachine)
{
    // The clients take the menu before their turn of the frame in which the
    // server opens it.
    const int id = addWorldDrone();
    frame();
    // Seconds a server-made drone has spent in its state, read from each machine's copy of it.
    auto ticked = [&](NetRole& role) { return role.lookupObject(id)->timeInState; };
    reportControl(1, MyRootObject::KEY_ESCAPE);
    frame();
    clearReports();
    ASSERT_NE(dynamic_cast<PauseOverlay*>(rootOf(first).getContextOverlay()), nullptr);
    // Equal on the opening frame: the clients stopped in the same turn as the server.
    EXPECT_EQ(ticked(first), ticked(server)) << "seconds ticked when the menu opened";
    frames(10);
    static_cast<PauseOverlay*>(rootOf(first).getContextOverlay())->resumeButton->bClicked = true;
    frames(3);
    ASSERT_TRUE(shownNowhere());
    for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)})
        EXPECT_EQ(ticked(*role), ticked(server)) << "seconds ticked after the pause";
    for (PipeClient* client : {&first, &second})
        EXPECT_EQ(controllerOf(*client).scrollAngle.t, controllerOf(server).scrollAngle.t);
}

TEST_F(OverlaysTest, QuitWorksOnlyAfterTheFirstTenthOfASecond)
{
    reportControl(0, MyRootObject::KEY_ESCAPE);
    frame();
    clearReports();
    frame();
    auto* menu = dynamic_cast<PauseOverlay*>(rootOf(first).getContextOverlay());
    ASSERT_NE(menu, nullptr);
    // A quit click in the menu's first tenth of a second is ignored; after ten more frames the
    // same click quits.
    menu->quitButton->bClicked = true;
    frame();
    EXPECT_EQ(first.quitReason, NetRole::QUIT_NONE);
    frames(10);
    menu->quitButton->bClicked = true;
    frame();
    EXPECT_EQ(first.quitReason, NetRole::QUIT_USERQUIT);
    // The quit reason is set only on the client whose menu was clicked.
    EXPECT_EQ(second.quitReason, NetRole::QUIT_NONE) << "only the machine that chose it";
}

TEST_F(OverlaysTest, MuteIsTheSettingAndThePointerReturns)
{
    // Static so the captureless replacement for applySettings can count its calls; reset because a
    // static keeps its value between tests.
    static int applied = 0;
    applied = 0;
    auto savedApply = MenuItemCheckboxApply::applySettings;
    MenuItemCheckboxApply::applySettings = [] { ++applied; };

    reportControl(0, MyRootObject::KEY_ESCAPE);
    frame();
    clearReports();
    frame();
    auto* menu = dynamic_cast<PauseOverlay*>(rootOf(first).getContextOverlay());
    ASSERT_NE(menu, nullptr);
    // The box edits the mute setting itself, not a copy, so flipping it changes the setting; the
    // setting is put back afterwards.
    EXPECT_EQ(menu->muteBox->value, PauseOverlay::muteSetting());
    const bool before = *PauseOverlay::muteSetting();
    *menu->muteBox->value = !before;
    menu->muteBox->onClick();
    EXPECT_EQ(applied, 1);
    EXPECT_NE(*PauseOverlay::muteSetting(), before);
    *PauseOverlay::muteSetting() = before;

    frames(10);
    // After ten frames the menu is past its first tenth, so a tapped Escape closes it.
    tap(TimedOverlay::KEY_ESCAPE);
    frames(2);
    EXPECT_TRUE(shownNowhere()) << "Escape after the first tenth closes it";
    MenuItemCheckboxApply::applySettings = savedApply;

    // Closed after the keyboard moved the pointer: it is put back; in touch
    // mode it stays.
    for (int mode : {OvxInput::INPUT_MOUSE, 0, OvxInput::INPUT_TOUCH}) {
        SCOPED_TRACE(mode);
        // An input service without a device, used only for its pointer and mode.
        OvxInput input(nullptr);
        engine.pOvxInput = &input;
        input.inputMode = mode;
        input.pointer = Vector3(100.0f, 200.0f, 0.0f);
        PauseOverlay local;
        local.onActivate(true);
        input.pointer = Vector3(700.0f, 50.0f, 0.0f);
        local.onActivate(false);
        local.onDeactivate(true);
        if (mode == OvxInput::INPUT_TOUCH) {
            EXPECT_NE(input.pointer, Vector3(100.0f, 200.0f, 0.0f)) << "a finger is not followed back";
        } else {
            EXPECT_EQ(input.pointer, Vector3(100.0f, 200.0f, 0.0f));
        }
        engine.pOvxInput = nullptr;
    }
}

// --- Chat line ---

TEST_F(OverlaysTest, TheChatKeyOpensTheLineOnClientsOfNetworkGames)
{
    const int chatKey = PlayerInfo::controlSettings()->keys[GameConfiguration::KEY_CHAT];
    ASSERT_NE(chatKey, 0);
    // Only the first client is a network client; the second stays a local game and gets no line.
    first.gameType = MyRootObject::GAME_NETWORK_CLIENT;
    server.gameType = MyRootObject::GAME_NETWORK_SERVER;
    // Pressing the key does nothing; the line opens when it is released.
    keyFrame({chatKey});
    EXPECT_EQ(rootOf(first).chatEntryLine, nullptr) << "opens on the release";
    keyFrame({});
    EXPECT_NE(rootOf(first).chatEntryLine, nullptr);
    EXPECT_TRUE(rootOf(first).isOverlayOpen()) << "the player's controls are not sampled";
    EXPECT_EQ(rootOf(second).chatEntryLine, nullptr) << "a local game has no chat";
    EXPECT_EQ(rootOf(server).chatEntryLine, nullptr) << "the server has no chat line";
}

TEST_F(OverlaysTest, EnterSendsANonEmptyLineAndEscapeDropsIt)
{
    // An input service without a device, used only to supply the typed character.
    OvxInput input(nullptr);
    first.gameType = MyRootObject::GAME_NETWORK_CLIENT;
    struct Case {
        std::wstring typed;
        int key;
        std::wstring sent; // empty: nothing
    };
    // Typed text, closing key and the expected line; empty means nothing is shown, and the
    // 26-character case expects 25 to be sent.
    const Case cases[] = {
        {L"hello", ChatEntryLine::KEY_ENTER, L"Ann: hello"},
        {L"", ChatEntryLine::KEY_ENTER, L""},
        {L"bye", ChatEntryLine::KEY_ESCAPE, L""},
        {std::wstring(26, L'x'), ChatEntryLine::KEY_ENTER, L"Ann: " + std::wstring(25, L'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        shownLines.clear();
        tap(PlayerInfo::controlSettings()->keys[GameConfiguration::KEY_CHAT]);
        ChatEntryLine* line = rootOf(first).chatEntryLine;
        ASSERT_NE(line, nullptr);
        // The edit box takes one character per tick (the input service's
        // typed character); the session's frames run without a live input.
        engine.pOvxInput = &input;
        for (wchar_t ch : c.typed) {
            input.typedChar = static_cast<uint16_t>(ch);
            line->editBox->tick(0.0, 0.0);
        }
        input.typedChar = 0;
        engine.pOvxInput = nullptr;
        EXPECT_EQ(line->text, c.typed.substr(0, ChatEntryLine::MAX_TEXT));
        tap(c.key);
        frames(2);
        EXPECT_EQ(rootOf(first).chatEntryLine, nullptr) << "a finished line goes";
        std::vector<std::wstring> expected;
        if (!c.sent.empty())
            expected = {c.sent, c.sent}; // both clients show it
        EXPECT_EQ(shownLines, expected);
    }
}

TEST_F(OverlaysTest, TheEscapeThatClosesTheChatLeavesTheOverlay)
{
    // The pause menu is opened first and given ten frames, so it is past its first tenth when
    // Escape comes.
    first.gameType = MyRootObject::GAME_NETWORK_CLIENT;
    reportControl(0, MyRootObject::KEY_ESCAPE);
    frame();
    clearReports();
    frames(10);
    ASSERT_NE(rootOf(first).getContextOverlay(), nullptr);
    tap(PlayerInfo::controlSettings()->keys[GameConfiguration::KEY_CHAT]);
    ASSERT_NE(rootOf(first).chatEntryLine, nullptr);
    // A line set directly on the second client, so the Escape must close the chat on both
    // machines.
    rootOf(second).chatEntryLine = new ChatEntryLine; // both machines type
    tap(TimedOverlay::KEY_ESCAPE);
    frame();
    EXPECT_EQ(rootOf(first).chatEntryLine, nullptr);
    EXPECT_EQ(rootOf(second).chatEntryLine, nullptr);
    frames(3);
    // The Escape went to the chat lines, so the pause menu is still open on all three machines.
    for (NetRole* role : roles)
        EXPECT_NE(dynamic_cast<PauseOverlay*>(rootOf(*role).getContextOverlay()), nullptr)
            << "the Escape that closed the chat line left the menu";
}
