// The players' input on a server and two clients: key steering, the pointer
// and its hand-over, touch roles, mouse buttons, the input message and its
// edges, the owner rule, the wire's ranges and the delayed target.
#include "GameFixture.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/present/InputPointer.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int SPACE = 57;

// Each test starts with one joined player: p is the server's copy, mine() finds the same player on
// the first client, which owns it, and hud() is the first client's HUD.
struct InputFixture : GameFixture {
    PlayerInfo* p = nullptr;
    void SetUp() override
    {
        GameFixture::SetUp();
        p = join();
    }
    PlayerInfo* mine() { return on(first, p); }
    PlayerTestHud& hud() { return rootOf(first).hud; }
    // A finger (or the mouse) at logical units from the screen centre, in
    // window pixels of the 800 by 480 screen.
    InputPointer* press(const Vector3& at, int touchId)
    {
        // Logical x is shifted by half the width and logical y is flipped about half the height,
        // because window y grows downward: (100, 60) becomes pixel (500, 180).
        return rig.input.pressPointer(static_cast<int>(at.x + 400.0f), static_cast<int>(240.0f - at.y), touchId);
    }
    void moveTo(InputPointer* finger, const Vector3& at)
    {
        rig.input.movePointer(finger, static_cast<int>(at.x + 400.0f), static_cast<int>(240.0f - at.y));
    }
    void release(InputPointer* finger)
    {
        // Releasing at the finger's current raw position means the release itself never moves it.
        rig.input.releasePointer(finger, static_cast<int>(finger->rawPos.x), static_cast<int>(finger->rawPos.y));
    }
    // The mouse at logical units from the screen centre (800 by 480 window).
    void mouseAt(const Vector3& at)
    {
        rig.input.onMouseMove(static_cast<int>(at.x + 400.0f), static_cast<int>(240.0f - at.y));
    }
    // Sends an input message as `client` would, with these values.
    void sendInput(PipeClient& client, int code, int character, bool fire, float x = 0.0f)
    {
        // Builds the remote call that the owner's machine would send: class id, target UID, four
        // floats with x third, three flags with fire first, then the control code and the
        // character.
        Packet pk(Packet::NETWORK, 64);
        writeCode(pk, NetRole::RPCCALL);
        const RuntimeClass* cls = RuntimeClassManager::getInstance()->findByName(L"PlayerInputCall");
        pk.doClassID(cls);
        int target = p->objectUID;
        pk.doUInt(target);
        float zero = 0.0f;
        pk.doFloat(zero);
        pk.doFloat(zero);
        pk.doFloat(x);
        pk.doFloat(zero);
        bool b[3] = {fire, false, false};
        for (bool& v : b)
            pk.doBool(v);
        pk.doInt(code);
        pk.doInt(character);
        // Pushed straight onto the client's outgoing queue, so the message skips that client's own
        // sampling and the server sees exactly these values.
        client.link->toServer.push_back(contentOf(pk));
    }
};

} // namespace

TEST_F(InputFixture, KeysAccelerateToTheCapAndStopWithinTheSameTime)
{
    struct Case {
        int sensitivity;
        double seconds; // to the cap and back to rest
    };
    // Each case pairs a sensitivity with the time to reach 512 from rest, which is also the time
    // to fall back to rest.
    const Case cases[] = {{0, 0.5}, {2, 1.0 / 6.0}, {4, 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensitivity);
        rig.config.sensitivity = c.sensitivity;
        // The frame count for that time; subtracting 1e-6 keeps an exact multiple from rounding
        // up. At 60 frames a second, 0.1 s gives 6 frames, 1/6 s gives 10 and 0.5 s gives 30.
        const int n = static_cast<int>(std::ceil(c.seconds / testFrameStep - 1e-6));
        holdKey(GameConfiguration::KEY_RIGHT, true);
        // After n - 1 frames the velocity must still be below the cap, and the nth frame must
        // reach it, so the time is pinned to one frame.
        for (int i = 0; i < n - 1; ++i)
            frame();
        EXPECT_LT(mine()->keyVelocity.x, 512.0f);
        frame();
        EXPECT_NEAR(mine()->keyVelocity.x, 512.0f, 1e-3f);
        // Holding the key for another 0.2 s must not push the velocity past the cap.
        frames(0.2);
        EXPECT_FLOAT_EQ(mine()->keyVelocity.x, 512.0f) << "capped";
        // Braking is checked the same way: the velocity is still moving after n - 1 frames and
        // exactly zero after n, with no overshoot below zero.
        holdKey(GameConfiguration::KEY_RIGHT, false);
        for (int i = 0; i < n - 1; ++i)
            frame();
        EXPECT_GT(mine()->keyVelocity.x, 0.0f);
        frame();
        EXPECT_EQ(mine()->keyVelocity.x, 0.0f);
        EXPECT_EQ(mine()->keyVelocity.y, 0.0f);
    }
}

TEST_F(InputFixture, TheShipFollowsTheTargetTheOwnerSends)
{
    // Holding the key for half a second and then coasting for another half second must move the
    // target well over 100 units upward.
    holdKey(GameConfiguration::KEY_UP, true);
    frames(0.5);
    holdKey(GameConfiguration::KEY_UP, false);
    frames(0.5);
    const float y = mine()->localTarget.y;
    EXPECT_GT(y, 100.0f);
    EXPECT_EQ(mine()->localTarget.x, 0.0f);
    // The owner's sampled target has to reach the server's input and the server's ship, each
    // within 0.1 unit.
    EXPECT_NEAR(p->inputTarget[1], y, 0.1f) << "the server has what the owner sent";
    EXPECT_NEAR(p->getShip()->target[1], y, 0.1f);
    // The second client holds a copy of the same player, but its local target never moves.
    EXPECT_EQ(on(second, p)->localTarget.y, 0.0f) << "only the owner's machine samples";
}

TEST_F(InputFixture, KeysTakeOverFromThePointerAndAPressGivesItBack)
{
    // In mouse mode, moving the mouse makes the pointer active, and the target jumps to the
    // mouse's logical position in the same frame.
    rig.input.inputMode = OvxInput::INPUT_MOUSE;
    mouseAt(Vector3(100.0f, 60.0f, 0.0f));
    frame();
    EXPECT_TRUE(mine()->bPointerActive);
    EXPECT_EQ(mine()->localTarget, Vector3(100.0f, 60.0f, 0.0f)) << "the target jumps to the pointer";
    // A steering key hands control to the keys in the frame where it is pressed.
    holdKey(GameConfiguration::KEY_LEFT, true);
    frame();
    EXPECT_FALSE(mine()->bPointerActive);
    frames(0.2);
    holdKey(GameConfiguration::KEY_LEFT, false);
    frames(0.3);
    EXPECT_LT(mine()->localTarget.x, 90.0f) << "the keys steer";
    // A click makes the pointer active again. The target goes back to the last mouse position
    // (100, 60), not to the spot where the click landed. It is checked after two frames.
    InputPointer* click = press(Vector3(0.0f, 0.0f, 0.0f), 0);
    frame();
    frame();
    EXPECT_TRUE(mine()->bPointerActive);
    EXPECT_EQ(mine()->localTarget, Vector3(100.0f, 60.0f, 0.0f));
    release(click);
    frames(0.1);
}

TEST_F(InputFixture, TheConfiguredMouseButtonsFireAndAButtonBeyondThreeIsNone)
{
    struct Case {
        int fireButton;
        int pressed;
        bool bFire;
    };
    // Each case gives the configured fire button, the button pressed and the expected fire. A
    // configured button of 4 matches no pressed button, so pressing button 0 does not fire.
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {1, 1, true}, {4, 0, false}};
    rig.input.inputMode = OvxInput::INPUT_MOUSE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fireButton);
        rig.config.mouseButtons[GameConfiguration::MOUSE_FIRE] = c.fireButton;
        rig.input.onMouseButtonDown(c.pressed);
        frame();
        frame();
        EXPECT_EQ(p->bFire, c.bFire);
        rig.input.onMouseButtonUp(c.pressed);
        frames(0.05);
        // Fire must clear after the button comes up, so the next case starts from rest.
        EXPECT_FALSE(p->bFire);
    }
}

TEST_F(InputFixture, TheSameMouseInputGivesTheSameTargetsInAnyWindow)
{
    rig.input.inputMode = OvxInput::INPUT_MOUSE;
    const float moves[][2] = {{0.1f, 0.2f}, {0.5f, 0.5f}, {0.9f, 0.75f}, {0.375f, 0.625f}};
    std::vector<Vector3> targets[2];
    const int sizes[2][2] = {{800, 480}, {1920, 1080}};
    for (int w = 0; w < 2; ++w) {
        rig.input.setViewport(0, 0, sizes[w][0], sizes[w][1]);
        for (const auto& m : moves) {
            // The same window fractions are scaled to each window size. For example, 0.5, 0.5
            // lands on (400, 240) in the small window and (960, 540) in the large one, and both
            // must give identical targets.
            rig.input.onMouseMove(static_cast<int>(m[0] * sizes[w][0]), static_cast<int>(m[1] * sizes[w][1]));
            frame();
            targets[w].push_back(mine()->localTarget);
        }
    }
    EXPECT_EQ(targets[0], targets[1]);
}

TEST_F(InputFixture, FingersTakeTheirRolesByWhereTheyLandAndTheFiringMode)
{
    // With the on-screen buttons shown, the roles used in these cases are: 1 on the menu button, 2
    // on the missile button, 3 steering, 4 firing and 0 waiting.
    hud().bTouchButtons = true;
    rig.input.inputMode = OvxInput::INPUT_TOUCH;
    const Vector3 menu = hud().touchButtons[HudFace::TOUCH_MENU];
    const Vector3 missile = hud().touchButtons[HudFace::TOUCH_MISSILE];
    const Vector3 fireButton = hud().touchButtons[HudFace::TOUCH_FIRE];
    const Vector3 open(0.0f, 0.0f, 0.0f);
    const Vector3 aside(-200.0f, -100.0f, 0.0f);
    struct Case {
        const char* what;
        int firingMode;
        std::vector<Vector3> fingers;
        std::vector<int> roles;
    };
    // The missile button takes a finger 54 units away but not one 56 away, so its reach lies
    // between the two. Later cases check that extra fingers fire or wait depending on the firing
    // mode.
    const Case cases[] = {
        {"the missile button, 54 units off", 0, {missile + Vector3(54.0f, 0.0f, 0.0f)}, {2}},
        {"beyond its reach", 0, {missile + Vector3(0.0f, 56.0f, 0.0f)}, {3}},
        {"the menu button", 0, {menu}, {1}},
        {"the fire button in mode 1", 1, {fireButton}, {4}},
        {"the fire button in mode 2", 2, {fireButton}, {4}},
        {"the fire button in mode 0 steers", 0, {fireButton}, {3}},
        {"a second finger in mode 3 fires", 3, {open, aside}, {3, 4}},
        {"a second finger in mode 0 waits", 0, {open, aside}, {3, 0}},
        {"a third finger in mode 3 fires too", 3, {open, aside, aside + aside}, {3, 4, 4}},
        {"a third finger in mode 1 waits", 1, {open, aside, aside + aside}, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.config.firingMode = c.firingMode;
        std::vector<InputPointer*> fingers;
        for (size_t i = 0; i < c.fingers.size(); ++i) {
            // Fingers get touch ids from 1, with one frame after each landing, so every finger's
            // role is settled before the next one lands.
            fingers.push_back(press(c.fingers[i], static_cast<int>(i) + 1));
            frame();
        }
        for (size_t i = 0; i < fingers.size(); ++i)
            EXPECT_EQ(fingers[i]->usage, c.roles[i]) << "finger " << i;
        for (InputPointer* f : fingers)
            release(f);
        // All fingers are lifted and 0.1 s passes, so no role carries over into the next case.
        frames(0.1);
    }
}

TEST_F(InputFixture, TouchFiresByModeAndTheMissileButtonOncePerPress)
{
    hud().bTouchButtons = true;
    rig.input.inputMode = OvxInput::INPUT_TOUCH;
    // In firing mode 0, a steering finger fires both the weapon and the alternate fire.
    rig.config.firingMode = 0;
    InputPointer* steer = press(Vector3(0.0f, 0.0f, 0.0f), 1);
    frames(0.05);
    EXPECT_TRUE(p->bFire) << "steering fires in automatic mode";
    EXPECT_TRUE(p->bAltFire) << "touch fires the satellites with the weapon";
    int missilePresses = 0;
    // The missile button is held for ten frames on each of two presses. The missile flag must be
    // set in exactly one frame per press, for a total of 2.
    for (int press_ = 0; press_ < 2; ++press_) {
        InputPointer* m = press(hud().touchButtons[HudFace::TOUCH_MISSILE], 2);
        for (int i = 0; i < 10; ++i) {
            frame();
            missilePresses += p->bMissilePressed ? 1 : 0;
        }
        release(m);
        frames(0.1);
    }
    EXPECT_EQ(missilePresses, 2) << "one per press, not one per frame";
    release(steer);
    frames(0.1);
    EXPECT_FALSE(p->bFire);
}

TEST_F(InputFixture, DraggingMovesTheTargetByTheDragSensitivity)
{
    rig.input.inputMode = OvxInput::INPUT_TOUCH;
    rig.config.controlMethod = 1;
    // Drag sensitivity 0 to 4 scales the finger's motion by these factors. The drag of (10, 4)
    // units below should move the target by 7.5, 3 at setting 0 and by 40, 16 at setting 4.
    const float factors[] = {0.75f, 1.0f, 2.0f, 3.0f, 4.0f};
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        rig.config.dragSensitivity = s;
        InputPointer* f = press(Vector3(-100.0f, -100.0f, 0.0f), 1);
        frames(0.05);
        const Vector3 before = mine()->localTarget;
        moveTo(f, Vector3(-90.0f, -96.0f, 0.0f));
        frame();
        frame();
        const Vector3 moved = mine()->localTarget - before;
        EXPECT_NEAR(moved.x, 10.0f * factors[s], 1e-3f);
        EXPECT_NEAR(moved.y, 4.0f * factors[s], 1e-3f);
        release(f);
        frames(0.05);
    }
}

TEST_F(InputFixture, ATouchSteersAPointAboveTheFingerAtAtMostItsSpeed)
{
    rig.input.inputMode = OvxInput::INPUT_TOUCH;
    // Control method 0 steers the target toward a point above the finger. Firing mode 3 is set so
    // the single finger steers.
    rig.config.controlMethod = 0;
    rig.config.firingMode = 3;
    InputPointer* f = press(Vector3(0.0f, 100.0f, 0.0f), 1);
    frame();
    // Starting from the origin, one frame moves the target by 1024 units a second times the frame
    // step. At 60 frames a second that is about 17.07 units.
    EXPECT_NEAR(length(mine()->localTarget), 1024.0f * testFrameStep, 1e-3f) << "1024 units a second";
    frames(0.5);
    // The goal is (0, 150), 50 above the finger. That is 150 units from the origin and takes about
    // 0.15 s at 1024 units a second, so half a second is enough to arrive exactly.
    EXPECT_EQ(mine()->localTarget, Vector3(0.0f, 150.0f, 0.0f)) << "50 above the finger";
    release(f);
    frames(0.05);
}

TEST_F(InputFixture, EdgesLastTheFrameOfTheirMessageAndCountFromBeforeItsFirst)
{
    struct Case {
        const char* what;
        std::vector<bool> messages; // fire in each message of one frame
        bool bFire, bPressed, bReleased;
    };
    // The cases run in order, and each starts from the fire state the previous one left. The press
    // sets the fire flag, so the second true is held without an edge. Press and release in one
    // frame leaves fire false and raises neither edge.
    const Case cases[] = {
        {"a press", {true}, true, true, false},
        {"a press held", {true}, true, false, false},
        {"a release", {false}, false, false, true},
        {"press and release in one frame", {true, false}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Advancing the frame number starts a new frame; the messages are then applied directly in
        // the server's scope.
        ++engine.frameNumber;
        NetRole::Scope scope(&server);
        for (bool fire : c.messages)
            p->local_setInput(Vector3(), Vector3(), fire, false, false, 0, 0);
        EXPECT_EQ(p->bFire, c.bFire);
        EXPECT_EQ(p->bFirePressed, c.bPressed);
        EXPECT_EQ(p->bFireReleased, c.bReleased);
        // A tick in the same frame must keep the edge the message raised.
        p->tick(0.0, 0.0);
        EXPECT_EQ(p->bFirePressed, c.bPressed) << "kept in the frame of the message";
        // A tick in a later frame with no message clears both edges.
        ++engine.frameNumber;
        p->tick(0.0, 0.0);
        EXPECT_FALSE(p->bFirePressed || p->bFireReleased) << "gone in a frame without one";
    }
}

TEST_F(InputFixture, ControlsAndCharactersOutsideTheirRangesArriveAsNone)
{
    struct Case {
        int code, character;
        int codeAfter, characterAfter;
    };
    // Codes from 0 to 455 and characters up to 0xFFFF arrive unchanged. In each case, both values
    // are either in range or out of it, and an out-of-range pair arrives as 0, 0.
    const Case cases[] = {{SPACE, 0x41, SPACE, 0x41}, {455, 0xFFFF, 455, 0xFFFF}, {456, 0x10000, 0, 0}, {-1, -5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        frame();
        // One normal frame first, then the outgoing queue is emptied, so only the hand-made
        // message reaches the server.
        first.link->toServer.clear();
        sendInput(first, c.code, c.character, false);
        ++engine.frameNumber;
        server.tick(0, 0);
        EXPECT_EQ(p->controlCode, c.codeAfter);
        EXPECT_EQ(p->typedChar, c.characterAfter);
        // A value out of range is turned into none; it does not end the sender's session.
        EXPECT_EQ(first.link->state, PipeLink::CONNECTED);
        first.tick(0, 0);
        second.tick(0, 0);
    }
}

TEST_F(InputFixture, AnotherClientCanNeitherSteerNorFireForThePlayer)
{
    frames(0.1);
    // The second client sends fire and a target x of 200 for a player owned by the first client.
    sendInput(second, 0, 0, true, 200.0f);
    // The frames of the server and the owner only: the forger has gone.
    auto frameWithoutForger = [&] {
        // These frames skip the lockstep check on the second client, whose session the server is
        // expected to drop.
        beforeFrame();
        server.tick(0, 0);
        first.tick(0, 0);
        second.tick(0, 0);
        expectLockstep(first);
    };
    frameWithoutForger();
    EXPECT_EQ(second.link->state, PipeLink::DROPPED) << "the server ends the session of a forger";
    EXPECT_FALSE(p->bFire);
    EXPECT_EQ(p->inputTarget[0], 0.0f);
    // Six more frames give any late effect of the forged message time to show on the ship and on
    // the owner's copy.
    for (int i = 0; i < 6; ++i)
        frameWithoutForger();
    EXPECT_EQ(p->getShip()->target[0], 0.0f);
    EXPECT_EQ(on(first, p)->inputTarget[0], 0.0f);
    EXPECT_EQ(first.link->state, PipeLink::CONNECTED) << "the owner plays on";
}

TEST_F(InputFixture, TheSecondPlayerOfAMachineUsesItsOwnKeysAndNeverThePointer)
{
    // The second client is marked as a machine's second player before it joins its own player,
    // two.
    second.bSecondPlayer = true;
    PlayerInfo* two = join(OTHER_UID);
    rig.input.inputMode = OvxInput::INPUT_MOUSE;
    mouseAt(Vector3(300.0f, 160.0f, 0.0f));
    InputPointer* click = press(Vector3(), 0);
    frames(0.1);
    EXPECT_FALSE(on(second, two)->bPointerActive);
    EXPECT_EQ(on(second, two)->localTarget, Vector3()) << "the pointer moves only the first player";
    // The second player steers with the KEY_RIGHT binding at index 1, its own binding, which moves
    // only its target.
    rig.hold(rig.config.getKey(GameConfiguration::KEY_RIGHT, 1), true);
    frames(0.2);
    rig.hold(rig.config.getKey(GameConfiguration::KEY_RIGHT, 1), false);
    EXPECT_GT(on(second, two)->localTarget.x, 0.0f) << "its own binding";
    // The first player's target stays at the mouse position (300, 160) throughout.
    EXPECT_EQ(mine()->localTarget, Vector3(300.0f, 160.0f, 0.0f)) << "the first player keeps the pointer";
    release(click);
    frames(0.05);
}

TEST_F(InputFixture, WhileAnOverlayIsOpenNothingIsSampledButTheTargetStaysInTheField)
{
    // While the overlay is open, held fire and steering keys are not sampled at all.
    rootOf(first).bOverlay = true;
    holdKey(GameConfiguration::KEY_FIRE, true);
    holdKey(GameConfiguration::KEY_UP, true);
    frames(0.3);
    EXPECT_FALSE(p->bFire);
    EXPECT_EQ(mine()->localTarget, Vector3());
    // A target forced far outside the field is clamped within one frame, to the playfield's right
    // edge and bottom edge.
    mine()->localTarget = Vector3(5000.0f, -5000.0f, 0.0f);
    frame();
    const PlayfieldRect& f = controllerOf(first).playfield;
    EXPECT_EQ(mine()->localTarget, Vector3(f.right, f.bottom, 0.0f));
    holdKey(GameConfiguration::KEY_FIRE, false);
    holdKey(GameConfiguration::KEY_UP, false);
}

TEST_F(InputFixture, TheDelayedTargetTrailsByOneRoundTripWithinABoundedHistory)
{
    // With a round trip of 0.1 s, the history's oldest entry must never be older than 1.1 s, which
    // is one second plus the round trip.
    first.roundTrip = 0.1;
    for (int i = 0; i < 90; ++i) {
        frame();
        ASSERT_FALSE(mine()->inputHistory.empty());
        EXPECT_GE(mine()->inputHistory.front().time, first.localTime - 1.1 - 1e-9) << "a second and a round trip";
    }
    std::vector<Vector3> sent;
    holdKey(GameConfiguration::KEY_RIGHT, true);
    // 36 frames of steering right record the target that was sampled in each frame.
    for (int i = 0; i < 36; ++i) {
        frame();
        sent.push_back(mine()->localTarget);
    }
    holdKey(GameConfiguration::KEY_RIGHT, false);
    // 0.1 s is 6 frames back: exactly a sent sample.
    EXPECT_NEAR(mine()->delayedTarget.x, sent[sent.size() - 1 - 6].x, 1e-3f);
    EXPECT_LT(mine()->delayedTarget.x, mine()->localTarget.x);
    EXPECT_GT(mine()->normVelocity[0], 0.0f) << "flying right";
    // Half a frame further back: halfway between two samples.
    first.roundTrip = 0.1 + testFrameStep / 2;
    frame();
    sent.push_back(mine()->localTarget);
    const size_t n = sent.size();
    EXPECT_NEAR(mine()->delayedTarget.x, (sent[n - 8].x + sent[n - 7].x) / 2.0f, 1e-2f);
}

TEST_F(InputFixture, AFrameWithoutTimeKeepsTheVelocity)
{
    holdKey(GameConfiguration::KEY_RIGHT, true);
    frames(0.3);
    const float before = mine()->normVelocity[0];
    EXPECT_GT(before, 0.0f);
    {
        NetRole::Scope scope(&first);
        // An update with a step of zero must leave the velocity exactly as it was.
        mine()->updateDelayedTarget(first.localTime, 0.0);
    }
    EXPECT_EQ(mine()->normVelocity[0], before);
    // The y component must stay a number even though no time passed.
    EXPECT_FALSE(std::isnan(mine()->normVelocity[1]));
    holdKey(GameConfiguration::KEY_RIGHT, false);
}
