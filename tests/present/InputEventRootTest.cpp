// Pointer and key events through a screen: scripted presses, moves and keys
// reach the input service, the screen maps the pointer into its world, and
// the event root finds the object under it, moves the focus and sends the
// events. The window of 800 by 480 pixels maps one to one onto the logical
// screen (y turned over), and the screen's world has its origin in the middle.
#include "InputFixture.h"

#include "engine/core/Event.h"
#include "engine/present/Context.h"
#include "engine/present/InputEventRoot.h"

#include <vector>

namespace {

constexpr int KEY_A = 0x1E;

// A rectangle of the screen's world that records the events it is sent.
struct Box : OvxBase {
    float x1, y1, x2, y2;
    bool bConsumes = true;
    std::vector<int> events;
    std::vector<OvxBase*> others; // object2 of each event
    Box(float x1, float y1, float x2, float y2) : x1(x1), y1(y1), x2(x2), y2(y2) {}
    // What a drawable node does: test the pointer of its context.
    bool isHit() override
    {
        const Vector3& p = Context::findContext(this)->pointer;
        return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2;
    }
    bool onEvent(Event& e) override
    {
        // The root's own weak references tell it when they clear.
        if (e.type == EVENT_REFERENCE_CLEARED)
            return false;
        events.push_back(e.type);
        others.push_back(e.object2);
        return bConsumes;
    }
    bool onBubbleEvent(Event& e) override
    {
        events.push_back(100 + e.type); // seen on the way up
        return bConsumes;
    }
    std::vector<int> take()
    {
        std::vector<int> out;
        out.swap(events);
        others.clear();
        return out;
    }
};

struct InputEventRootTest : InputFixture {
    Context screen;
    InputEventRoot events;
    Box* root = nullptr; // takes what is sent without a focus

    void SetUp() override
    {
        InputFixture::SetUp();
        engine.pInputEventRoot = &events;
        input->initPointer(); // touch mode, the middle of the screen
        auto* catcher = new Box(0, 0, -1, -1); // never hit
        screen.addChild(catcher);
        events.pEventHandler = catcher;
        root = catcher;
    }
    void TearDown() override
    {
        engine.pInputEventRoot = nullptr;
        events.focus.set(nullptr);
        events.hot.set(nullptr);
        screen.deleteChildren();
        InputFixture::TearDown();
    }

    // The part of a frame after the poll: the tree ticks, then the dispatch.
    void dispatch()
    {
        frame();
        screen.tick(0.0, 0.0);
        events.tick(&screen);
    }
    Box* box(float x1, float y1, float x2, float y2, OvxBase* parent = nullptr)
    {
        auto* b = new Box(x1, y1, x2, y2);
        (parent ? parent : &screen)->addChild(b);
        return b;
    }
    // World coordinates to window pixels.
    static int px(float x) { return static_cast<int>(x + 400); }
    static int py(float y) { return static_cast<int>(240 - y); }

    // As the window reports the mouse.
    void mouseMove(float x, float y)
    {
        input->setInputMode(OvxInput::INPUT_MOUSE);
        input->onMouseMove(px(x), py(y));
        if (InputPointer* p = input->getPointer(0))
            input->movePointer(p, px(x), py(y));
    }
    void mouseDown(float x, float y)
    {
        input->setInputMode(OvxInput::INPUT_MOUSE);
        input->onMouseButtonDown(0);
        input->deletePointers();
        input->pressPointer(px(x), py(y), 0);
    }
    void mouseUp(float x, float y)
    {
        input->onMouseButtonUp(0);
        if (InputPointer* p = input->getPointer(0))
            input->releasePointer(p, px(x), py(y));
    }
    // A touch pressed and released between two frames, then the two frames.
    // The virtual pointer is there already, so the press is no movement.
    void tap(float x, float y)
    {
        input->setPointerPosition(x + 400, y + 240, 0);
        InputPointer* p = input->pressPointer(px(x), py(y), 1);
        input->releasePointer(p, px(x), py(y));
        dispatch();
        dispatch();
    }
};

using Events = std::vector<int>;

} // namespace

TEST_F(InputEventRootTest, AClickWithinOneFrameFocusesThenClicks)
{
    Box* button = box(-100, -50, 100, 50);
    mouseMove(10, 0);
    dispatch();
    EXPECT_EQ(events.hot.target, button);
    EXPECT_EQ(root->take(), Events({EVENT_POINTER_MOVED})) << "without a focus the root takes the events";

    mouseDown(10, 0);
    mouseUp(10, 0);
    dispatch();
    EXPECT_EQ(events.focus.target, button);
    // The left button is control 452, typed like a key.
    EXPECT_EQ(button->take(), Events({EVENT_FOCUS_GAINED, EVENT_KEY}));
    dispatch();
    EXPECT_EQ(button->take(), Events({EVENT_CLICK}));
    dispatch();
    EXPECT_EQ(button->take(), Events());
    EXPECT_EQ(input->getPointer(0), nullptr);
    EXPECT_EQ(root->take(), Events());
}

TEST_F(InputEventRootTest, TheDragThresholdAndTheClickDistanceAreApart)
{
    Box* pad = box(-300, -200, 300, 200);
    struct Case {
        int dx;            // window pixels moved while held
        bool bClickFlag;   // the pointer's own: not dragged beyond 20 pixels
        bool bClickEvent;  // the event root's: released within 2 logical units
    };
    const Case cases[] = {
        {0, true, true}, {1, true, true}, {2, true, false}, {10, true, false}, {20, true, false}, {21, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        input->setPointerPosition(400, 240, 0);
        InputPointer* p = input->pressPointer(400, 240, 1);
        dispatch();
        dispatch();
        ASSERT_EQ(events.focus.target, pad);
        pad->take();
        input->movePointer(p, 400 + c.dx, 240);
        dispatch();
        EXPECT_EQ(pad->take(), c.dx ? Events({EVENT_POINTER_MOVED, EVENT_DRAG}) : Events());
        input->releasePointer(p, 400 + c.dx, 240);
        dispatch();
        EXPECT_TRUE(p->bUp);
        EXPECT_EQ(p->bClick != 0, c.bClickFlag);
        EXPECT_EQ(pad->take(), c.bClickEvent ? Events({EVENT_CLICK}) : Events());
        dispatch(); // the pointer goes
    }
}

TEST_F(InputEventRootTest, TheHotObjectIsTheTopmostUnderThePointerAndTabReachesBelow)
{
    Box* back = box(-200, -200, 200, 200);
    Box* front = box(-50, -50, 50, 50);
    Box* inner = box(-10, -10, 10, 10, front);
    struct Case {
        float x, y;
        bool bTab;
        bool bFrontDisabled;
        Box* hot;
    };
    const Case cases[] = {
        {0, 0, false, false, inner},     // children are above their parent
        {0, 0, true, false, front},      // Tab: the second object under the pointer
        {30, 30, false, false, front},
        {30, 30, true, false, back},
        {100, 100, false, false, back},
        {300, 0, false, false, nullptr},
        {0, 0, false, true, back},       // a disabled object and its children are never hit
    };
    for (const Case& c : cases) {
        front->bDisabled = c.bFrontDisabled;
        device->setKey(InputEventRoot::KEY_TAB, c.bTab);
        mouseMove(c.x, c.y);
        dispatch();
        EXPECT_EQ(events.hot.target, c.hot) << c.x << "," << c.y << " tab " << c.bTab;
    }
}

TEST_F(InputEventRootTest, TheFocusFollowsPressesButNotOntoDisabledWidgets)
{
    Box* a = box(-300, -100, -100, 100);
    Box* b = box(100, -100, 300, 100);
    Box* greyed = box(-50, 150, 50, 200);
    greyed->bDisabled = true;
    auto* panel = box(-50, -200, 50, -100);
    panel->bDisabled = true;
    Box* inPanel = box(-40, -190, 40, -110, panel);
    Box* overB = box(150, -50, 250, 50); // disabled, above b
    overB->bDisabled = true;

    tap(-200, 0);
    EXPECT_EQ(events.focus.target, a);
    EXPECT_EQ(a->take(), Events({EVENT_FOCUS_GAINED, EVENT_CLICK}));

    tap(200, 80); // onto b, beside the disabled box above it
    EXPECT_EQ(events.focus.target, b);
    EXPECT_EQ(a->events, Events({EVENT_FOCUS_LOST}));
    EXPECT_EQ(a->others, std::vector<OvxBase*>({b})) << "the focus lost names the new focus";
    a->take();
    EXPECT_EQ(b->take(), Events({EVENT_FOCUS_GAINED, EVENT_CLICK}));

    tap(-200, 0);
    EXPECT_EQ(events.focus.target, a);
    a->take();
    b->take();

    // Presses on disabled widgets leave the focus where it is, whether the
    // widget lies over nothing, inside a disabled panel or over another
    // widget.
    const Vector3 disabledSpots[] = {{0, 175, 0}, {0, -150, 0}, {200, 0, 0}};
    for (const Vector3& at : disabledSpots) {
        tap(at.x, at.y);
        EXPECT_EQ(events.focus.target, a) << at.x << "," << at.y;
        EXPECT_EQ(a->take(), Events({EVENT_CLICK})) << "the click still goes to the focus";
    }
    EXPECT_EQ(b->events, Events());
    EXPECT_EQ(greyed->events, Events());
    EXPECT_EQ(inPanel->events, Events());
    EXPECT_EQ(overB->events, Events());

    tap(0, 0); // where nothing is hit
    EXPECT_EQ(events.focus.target, nullptr);
    EXPECT_EQ(a->take(), Events({EVENT_FOCUS_LOST}));
    EXPECT_EQ(root->take(), Events({EVENT_CLICK})) << "the click of a press on nothing goes to the root";
}

TEST_F(InputEventRootTest, AFocusThatIsDisabledInactiveOrGoneIsDropped)
{
    auto* panel = box(-300, -200, 300, 200);
    Box* a = box(-100, -50, 100, 50, panel);
    struct Case {
        const char* what;
        void (*apply)(Box* panel, Box* item);
    };
    const Case cases[] = {
        {"disabled", [](Box*, Box* item) { item->bDisabled = true; }},
        {"inside a disabled panel", [](Box* p, Box*) { p->bDisabled = true; }},
        {"inactive", [](Box*, Box* item) { item->bInactive = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->bDisabled = a->bDisabled = a->bInactive = false;
        events.setFocus(a);
        a->take();
        c.apply(panel, a);
        dispatch();
        EXPECT_EQ(events.focus.target, nullptr);
    }
    panel->bDisabled = a->bDisabled = a->bInactive = false;
    a->take();
    // An inactive focus is told; a disabled one cannot hear it.
    events.setFocus(a);
    a->bInactive = true;
    dispatch();
    EXPECT_EQ(a->take(), Events({EVENT_FOCUS_GAINED, EVENT_FOCUS_LOST}));

    a->bInactive = false;
    events.setFocus(a);
    mouseMove(0, 0);
    dispatch();
    ASSERT_EQ(events.hot.target, a);
    a->destroy();
    EXPECT_EQ(events.focus.target, nullptr) << "the references clear themselves";
    EXPECT_EQ(events.hot.target, nullptr);
    dispatch();
    EXPECT_EQ(events.hot.target, panel);
}

TEST_F(InputEventRootTest, KeysGoToTheFocusAndBubbleUpWhenItDoesNotTakeThem)
{
    auto* panel = box(-300, -200, 300, 200);
    Box* field = box(-100, -50, 100, 50, panel);
    events.setFocus(field);
    field->take();

    device->setKey(KEY_A, true);
    dispatch();
    EXPECT_EQ(field->take(), Events({EVENT_KEY}));
    dispatch(); // held: no repeat yet
    EXPECT_EQ(field->take(), Events());

    device->setKey(KEY_A, false);
    field->bConsumes = false;
    input->typedChar = u'x';
    dispatch();
    EXPECT_EQ(field->take(), Events({EVENT_KEY}));
    EXPECT_EQ(panel->take(), Events({100 + EVENT_KEY}));
}

TEST_F(InputEventRootTest, SettingTheFocusTellsBothSidesOnce)
{
    Box* a = box(-100, -50, 100, 50);
    Box* b = box(200, -50, 300, 50);
    events.setFocus(a);
    events.setFocus(a);
    EXPECT_EQ(a->take(), Events({EVENT_FOCUS_GAINED}));
    events.setFocus(b);
    EXPECT_EQ(a->take(), Events({EVENT_FOCUS_LOST}));
    EXPECT_EQ(b->take(), Events({EVENT_FOCUS_GAINED}));

    // A handler that ends the new focus while the old one is told.
    struct Killer : Box {
        OvxBase* victim = nullptr;
        Killer() : Box(0, 0, 0, 0) {}
        bool onEvent(Event& e) override
        {
            if (e.type == EVENT_FOCUS_LOST && victim)
                victim->destroy();
            return true;
        }
    };
    auto* killer = new Killer();
    screen.addChild(killer);
    events.setFocus(killer);
    killer->victim = a;
    events.setFocus(a);
    EXPECT_EQ(events.focus.target, nullptr);
}
