/*
 * Tests of the input service's pointers on the fixture's scripted devices. Presses, moves and
 * releases made between frames take effect at the next poll, which sets each pointer's one-frame
 * flags and stamps. Drag or click is judged by the distance moved since the press, and velocity by
 * movement over time. A released pointer is removed at the poll after its release frame, and
 * pausing drops pointers and mouse buttons.
 */
#include "InputFixture.h"

#include <cmath>

// Window pixels of the fixture's 800 by 480 window map one to one onto
// logical units, with y turned upside down.

TEST_F(InputFixture, PressAndReleaseBetweenTwoFramesGiveOneFrameEach)
{
    frame();
    InputPointer* p = input->pressPointer(100, 80, 5);
    input->releasePointer(p, 100, 80);
    // frame() moves the frame number on before polling, so a press made now belongs to the next
    // frame, one past the current number.
    EXPECT_EQ(p->downFrame, engine.frameNumber + 1);
    EXPECT_EQ(p->upFrame, engine.frameNumber + 1);
    EXPECT_EQ(p->touchId, -1);

    struct Step {
        bool down, up, pressed, click;
    };
    // The first poll reports the press as down and pressed; the second reports it as up and a
    // click, no longer pressed.
    const Step steps[] = {{true, false, true, false}, {false, true, false, true}};
    for (const Step& s : steps) {
        frame();
        ASSERT_EQ(input->getPointer(0), p);
        EXPECT_EQ(p->bDown != 0, s.down);
        EXPECT_EQ(p->bUp != 0, s.up);
        EXPECT_EQ(p->bPressed != 0, s.pressed);
        EXPECT_EQ(p->bClick != 0, s.click);
        EXPECT_EQ(input->isPointerDown(0), s.down);
        EXPECT_EQ(input->isPointerUp(0), s.up);
    }
    // Window y is turned over in the 480-pixel height: 480 - 80 = 400.
    EXPECT_EQ(p->pressPos, Vector3(100, 400, 0));
    frame();
    EXPECT_EQ(input->getPointer(0), nullptr) << "gone one frame after the release";
}

TEST_F(InputFixture, MovingFartherThanTwentyPixelsIsADragNotAClick)
{
    struct Case {
        int dx, dy;
        bool bHeldFrame; // a frame of holding before the release
        bool dragged;
    };
    // The limit is strictly more than 20 pixels: (20, 0) and (12, 16), exactly 20 away, stay
    // clicks; (21, 0) and (15, 15), about 21.2 away, are drags.
    const Case cases[] = {
        {20, 0, true, false}, {21, 0, true, true},  {15, 15, true, true},
        {0, -21, false, true}, // moved and let go right after the press
        {12, 16, false, false},
    };
    for (const Case& c : cases) {
        // Removes the previous case's pointer so each case's press starts alone.
        input->deletePointers();
        InputPointer* p = input->pressPointer(300, 300, 1);
        frame();
        ASSERT_TRUE(p->bDown);
        if (c.bHeldFrame) {
            frame();
            ASSERT_TRUE(p->bPressed && !p->bDown);
        }
        input->movePointer(p, 300 + c.dx, 300 + c.dy);
        input->releasePointer(p, 300 + c.dx, 300 + c.dy);
        frame();
        EXPECT_TRUE(p->bUp);
        EXPECT_EQ(p->bDragged != 0, c.dragged) << c.dx << "," << c.dy;
        EXPECT_EQ(p->bClick != 0, !c.dragged) << c.dx << "," << c.dy;
    }
}

TEST_F(InputFixture, VelocityOfAMovingPointerAndOfOneAtRest)
{
    InputPointer* p = input->pressPointer(100, 240, 1);
    frame(0.02);
    input->movePointer(p, 200, 240); // 100 units in the 0.02 s since the press
    frame(0.02);
    EXPECT_NEAR(p->velocity.x, 5000.0f, 1.0f);
    EXPECT_EQ(p->velocity.y, 0.0f);
    EXPECT_EQ(p->delta, Vector3(100, 0, 0));
    for (int i = 0; i < 10; ++i)
        frame(0.02);
    EXPECT_NEAR(p->velocity.x, 5000.0f, 1.0f) << "ten frames still count as moving";
    frame(0.02);
    EXPECT_EQ(p->velocity, Vector3()) << "more than ten frames at rest";

    // One pixel since the move a quarter of a second ago is below ten units
    // per second.
    input->movePointer(p, 201, 240);
    // Twelve polls of 0.02 s since the move make 0.24 s, so one pixel is about 4 units per second.
    frame(0.02);
    EXPECT_EQ(p->velocity, Vector3());
}

TEST_F(InputFixture, PointerQueriesAndTheirTargets)
{
    OvxBase* widget = new OvxBase();
    InputPointer* a = input->pressPointer(10, 10, 3);
    InputPointer* b = input->pressPointer(20, 20, 4);
    a->handledBy.set(widget);
    b->usage = 3;
    EXPECT_EQ(input->findPointerByTouchId(4), b);
    EXPECT_EQ(input->findPointerByTouchId(9), nullptr);
    // The two presses sit at indexes 0 and 1, so 2 and -1 find nothing.
    EXPECT_EQ(input->getPointer(2), nullptr);
    EXPECT_EQ(input->getPointer(-1), nullptr);
    // Pointers pressed since the last poll do not count as down until a poll takes them in.
    EXPECT_FALSE(input->anyPointerDown());
    frame();
    EXPECT_TRUE(input->anyPointerDown());
    EXPECT_TRUE(input->isPointerPressed(1));
    EXPECT_FALSE(input->isPointerPressed(2));
    EXPECT_EQ(input->countPointersWithUsage3(), 1);
    // Only a has a target; b's usage of 3 is what the count above finds.
    EXPECT_EQ(input->getFirstPointerTarget(), widget);
    widget->destroy();
    EXPECT_EQ(input->getFirstPointerTarget(), nullptr) << "the reference cleared itself";
}

TEST_F(InputFixture, ASyntheticPointerClicksWhereTheVirtualPointerIs)
{
    input->setPointerPosition(200, 100, 0);
    InputPointer* p = input->addSyntheticPointer();
    // The virtual pointer's logical y of 100 becomes window y 480 - 100 = 380.
    EXPECT_EQ(p->rawPos, Vector3(200, 380, 0));
    EXPECT_EQ(p->touchId, -1);
    EXPECT_EQ(p->downFrame, engine.frameNumber + 1);
    EXPECT_EQ(p->upFrame, p->downFrame);
    frame();
    EXPECT_TRUE(p->bDown);
    EXPECT_TRUE(p->bUp && p->bClick) << "pressed and released in one frame";
    EXPECT_EQ(p->pos, Vector3(200, 100, 0));
    frame();
    EXPECT_EQ(input->getPointer(0), nullptr) << "gone after its frame";
}

TEST_F(InputFixture, PausingDropsPointersAndMouseButtons)
{
    input->pressPointer(10, 10, 1);
    input->onMouseButtonDown(0);
    frame();
    // Control 452 is the left mouse button.
    EXPECT_TRUE(input->isHeld(452));
    // Leaving OK for paused drops the pointers and button states at once; the next poll then stops
    // reporting 452 as held.
    input->onOVXmodeChange(MODE_OK, MODE_PAUSED);
    EXPECT_EQ(input->getPointer(0), nullptr);
    EXPECT_EQ(input->mouseButton[0], 0);
    frame();
    EXPECT_FALSE(input->isHeld(452)) << "a button held when the focus went is not held for ever";

    input->pressPointer(10, 10, 1);
    input->onOVXmodeChange(MODE_PAUSED, MODE_FROZEN);
    input->onOVXmodeChange(MODE_PAUSED, MODE_OK);
    EXPECT_NE(input->getPointer(0), nullptr) << "other changes keep the pointers";
}
