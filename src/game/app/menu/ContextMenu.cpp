/*
 * Turns the menu's navigation list into key and joystick control of the pointer. Each tick,
 * tickContents reads the direction and fire controls and asks findNavigationTarget for the best
 * point. That method scores every point of every visible MenuNavigable item with
 * scoreNavigationCandidate, and the pointer is warped to the winner. A fire release whose press
 * happened on this screen adds a synthetic pointer to click the item under it. The navigation mode
 * and its change frame are statics shared by all menu screens, and pointer motion hands control
 * back to the pointer.
 */
#include "game/app/menu/ContextMenu.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Camera.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/OvxInput.h"
#include "engine/present/RectDrawing.h"
#include "engine/present/Renderable.h"
#include "game/app/menu/MenuNavigable.h"
#include "lang/Language.h"

#include <cmath>

OVX_DEFINE_CLASS_ID(ContextMenu, Context, 0x4229753a)

int ContextMenu::menuNavigationMode = ContextMenu::MODE_POINTER;
// -1 lets keys work from frame 1 on. tickContents reads keys only when the last mode change is two
// or more frames old, e.g. a change at frame 10 blocks frames 10 and 11.
int ContextMenu::menuNavigationModeFrame = -1;

// These start as left to right. setReadingDirection(1) swaps every start and end pair, and since
// the values are static, every screen built afterwards reads the swapped values.
float ContextMenu::readingSign = 1.0f;
int ContextMenu::readingSignInt = 1;
int ContextMenu::alignStart = 2;
int ContextMenu::alignEnd = 8;
int ContextMenu::alignStartPlus1 = 3;
int ContextMenu::alignEndPlus1 = 9;
int ContextMenu::alignStartVCentre = 18;
int ContextMenu::alignEndVCentre = 24;
int ContextMenu::alignStartBelow = 34;
int ContextMenu::alignEndBelow = 40;
int ContextMenu::anchorStart = 4;
int ContextMenu::anchorEnd = 6;

namespace {

// Moving the pointer farther than this (squared logical units) in one frame
// hands navigation back to the pointer.
constexpr float POINTER_MOVE_SQ = 4.0f;
// Nearer candidates than this are where the pointer already is.
constexpr float MIN_STEP = 4.0f;
constexpr float MARKER_HALF_SIZE = 5.0f;

OvxInput* input()
{
    return ovx ? ovx->pOvxInput : nullptr;
}

int frameCounter()
{
    return ovx ? ovx->frameNumber : 0;
}

// Uses the graphics' logical size when there is one, and the input service's default logical size
// otherwise.
float logicalWidth()
{
    return ovx && ovx->pOvxGraphics ? static_cast<float>(ovx->pOvxGraphics->logicalWidth)
                                    : static_cast<float>(OvxInput::LOGICAL_WIDTH);
}

float logicalHeight()
{
    return ovx && ovx->pOvxGraphics ? static_cast<float>(ovx->pOvxGraphics->logicalHeight)
                                    : static_cast<float>(OvxInput::LOGICAL_HEIGHT);
}

// True only on the frame a control goes up: held last frame and not held now.
bool released(const OvxInput& in, int code)
{
    return !in.isHeld(code) && in.wasHeld(code);
}

} // namespace

void ContextMenu::setReadingDirection(int rightToLeft)
{
    if (rightToLeft != 0 && rightToLeft != 1)
        return;
    const bool r = rightToLeft == 1;
    readingSign = r ? -1.0f : 1.0f;
    readingSignInt = r ? -1 : 1;
    alignStart = r ? 8 : 2;
    alignEnd = r ? 2 : 8;
    alignStartPlus1 = r ? 9 : 3;
    alignEndPlus1 = r ? 3 : 9;
    alignStartVCentre = r ? 24 : 18;
    alignEndVCentre = r ? 18 : 24;
    alignStartBelow = r ? 40 : 34;
    alignEndBelow = r ? 34 : 40;
    anchorStart = r ? 6 : 4;
    anchorEnd = r ? 4 : 6;
}

// With an 800 by 480 logical screen and the default steps, rightColumnX = 25 + 400 - 40 = 385 and
// topRowY = 240 - 40 = 200.
ContextMenu::ContextMenu() : navigationList(new OvxBase())
{
    const int width = static_cast<int>(logicalWidth());
    const int height = static_cast<int>(logicalHeight());
    rightColumnX = rowStep / 2 + width / 2 - marginX;
    topRowY = height / 2 - marginY;
    // A starting remembered pointer for onActivate: the world point (0, half height) converted to
    // pointer coordinates.
    rememberedPointer = worldToPointer(*this, Vector3(0.0f, static_cast<float>(height) / 2, 0.0f));
    if (ovx && ovx->pLanguage)
        setReadingDirection(ovx->pLanguage->isRightToLeft() ? 1 : 0);
}

ContextMenu::~ContextMenu()
{
    delete navigationList;
    navigationList = nullptr;
}

namespace {
// How the screen's camera maps the pointer (Context::updatePointer): world =
// pointer * k + target - (d, d * fovFactor).
struct PointerMapping {
    float d;
    float k;
};
PointerMapping pointerMapping(const Camera& c)
{
    // k scales half the logical width to the eye distance, e.g. eye.z = -400 on an 800-unit screen
    // gives k = 1.
    return {c.lookAt.z - c.position.z, -c.eye.z / (logicalWidth() / 2)};
}
// Calls f(point) for each of the item's navigation points, in order, up to
// its end marker.
template <class F>
void forEachNavigationPoint(MenuNavigable& nav, F&& f)
{
    // Relies on getNavigationPoint giving endMarker() at some index. If index 0 is already the
    // marker, f is never called.
    for (int i = 0;; ++i) {
        Vector3 p;
        nav.getNavigationPoint(p, i);
        if (p == MenuNavigable::endMarker())
            return;
        f(p);
    }
}
} // namespace

Vector3 ContextMenu::worldToPointer(const Context& screen, const Vector3& world)
{
    // The inverse of Context::updatePointer.
    const Camera* c = screen.camera;
    if (!c)
        return world;
    const auto [d, k] = pointerMapping(*c);
    // A zero scale cannot be inverted, so the point comes back unchanged, as it does without a
    // camera.
    if (k == 0.0f)
        return world;
    return Vector3((world.x - c->target.x + d) / k, (world.y - c->target.y + d * c->fovFactor) / k, world.z);
}

Vector3 ContextMenu::pointerToWorld(const Context& screen, const Vector3& p)
{
    const Camera* c = screen.camera;
    if (!c)
        return p;
    const auto [d, k] = pointerMapping(*c);
    return Vector3(p.x * k + c->target.x - d, p.y * k + c->target.y - d * c->fovFactor, p.z);
}

void ContextMenu::addItem(OvxBase* item)
{
    // With a delegate, the outer screen's list gets the item, so that screen's keys reach items
    // that are children of this one.
    addChild(item);
    (delegate ? delegate : this)->addNavigationItem(item);
}

void ContextMenu::addNavigationItem(OvxBase* item)
{
    // The list holds references, not the items. findNavigationTarget skips a holder whose target
    // is null.
    navigationList->addChild(new ObjectRefHolder(item));
}

float ContextMenu::scoreNavigationCandidate(const Vector3& from, const Vector3& point, int direction)
{
    const Vector3 d = point - from;
    const float l = length(d);
    // Nearest ignores direction and scores 256 / distance, with the distance floored at 1 unit, so
    // any point within 1 unit scores 256.
    if (direction == NAV_NEAREST)
        return 256.0f / std::max(l, 1.0f);
    if (l < MIN_STEP)
        return -1.0f;
    static const Vector3 directions[4] = {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    if (direction < 0 || direction > 3)
        return -1.0f;
    // The score is the cosine to the direction divided by the distance. From (100,100) going up
    // (+y), a point at (100,150) scores 256/50 = 5.12. A point at (140,130) is as far but off-axis
    // and scores 0.6 × 5.12 = 3.07. Points behind score below zero and are dropped.
    return dot(d * (1.0f / l), directions[direction]) * 256.0f / l;
}

Vector3 ContextMenu::findNavigationTarget(const Vector3& from, int direction)
{
    const float width = logicalWidth(), height = logicalHeight();
    bool bFound = false;
    float best = 0.0f;
    Vector3 bestPoint = from;
    for (ChildIterator it(navigationList); !it.done; it.step()) {
        OvxBase* item = static_cast<ObjectRefHolder*>(it.current)->ref.target;
        if (!item)
            continue;
        if (auto* r = dynamic_cast<Renderable*>(item); r && r->bHidden)
            continue;
        auto* nav = dynamic_cast<MenuNavigable*>(item);
        if (!nav)
            continue;
        forEachNavigationPoint(*nav, [&](const Vector3& p) {
            // Points off the logical screen are ignored: x must be in [0, width) and y in (0,
            // height].
            if (!(p.x >= 0.0f && p.x < width && p.y > 0.0f && p.y <= height))
                return;
            const float score = scoreNavigationCandidate(from, p, direction);
            if (score <= 0.0f)
                return;
            // Ties keep the item registered first.
            if (!bFound || score > best) {
                bFound = true;
                best = score;
                bestPoint = p;
            }
        });
    }
    return bestPoint;
}

void ContextMenu::setMenuNavigationMode(int mode)
{
    // Setting the current mode again keeps the earlier change frame, so it does not restart the
    // key delay.
    if (mode == menuNavigationMode)
        return;
    OVX_LOG(L"Setting menu navigation mode to %d", mode);
    menuNavigationMode = mode;
    menuNavigationModeFrame = frameCounter();
}

void ContextMenu::onInputModeChange()
{
    const OvxInput* in = input();
    if (in && in->inputMode == OvxInput::INPUT_TOUCH)
        setMenuNavigationMode(MODE_POINTER);
}

void ContextMenu::onActivate(bool)
{
    bFireLatch = false; // a press on the screen before cannot click here
    OvxInput* in = input();
    if (!in)
        return;
    if (menuNavigationMode == MODE_POINTER && in->inputMode == OvxInput::INPUT_TOUCH) {
        // Away from the items, so that none shows as hovered.
        const Vector3 p = worldToPointer(*this, Vector3(0.0f, logicalHeight() / 2, 0.0f));
        in->setPointerPosition(p.x, p.y, p.z);
    }
    if (menuNavigationMode == MODE_KEYBOARD) {
        // From where the pointer was when this screen was covered, onto the
        // nearest item. One warp only: a display reports the motion of every
        // warp, and the window drops just the last one's.
        const Vector3 p = findNavigationTarget(rememberedPointer, NAV_NEAREST);
        // The input mode is set before the warp. updatePointer then makes this screen's pointer
        // follow the warp in the same frame.
        in->setInputMode(OvxInput::INPUT_MOUSE);
        in->setPointerPosition(p.x, p.y, p.z);
        updatePointer();
    }
}

void ContextMenu::onDeactivate(bool)
{
    // Stored in pointer coordinates with the world pointer's z, the form onActivate passes to
    // findNavigationTarget.
    const Vector3 p = worldToPointer(*this, pointer);
    rememberedPointer = Vector3(p.x, p.y, pointer.z);
}

void ContextMenu::tickContents(double time_, double dt_)
{
    Context::tickContents(time_, dt_);
    OvxInput* in = input();
    if (!in)
        return;
    // Keys are read only when this screen allows keyboard navigation and the mode has not changed
    // in this frame or the last.
    if (bKeyboardNavigation && menuNavigationModeFrame < frameCounter() - 1) {
        const bool bUp = in->isPressed(KEY_UP) || in->isPressed(JOY_UP);
        const bool bDown = in->isPressed(KEY_DOWN) || in->isPressed(JOY_DOWN);
        const bool bLeft = in->isPressed(KEY_LEFT) || in->isPressed(JOY_LEFT);
        const bool bRight = in->isPressed(KEY_RIGHT) || in->isPressed(JOY_RIGHT);
        const bool bFirePressed = in->isPressed(KEY_RETURN) || in->isPressed(JOY_FIRE);
        const bool bFireReleased = released(*in, KEY_RETURN) || released(*in, JOY_FIRE);
        // The latch records that fire went down here, and onActivate clears it. A release left
        // over from the previous screen therefore switches to keyboard mode and leaves the pointer
        // where it is, without a click.
        if (bFirePressed)
            bFireLatch = true;
        if (bUp || bDown || bLeft || bRight || bFireReleased) {
            setMenuNavigationMode(MODE_KEYBOARD);
            // Every direction starts from where the pointer was; the last
            // one pressed in this order wins.
            const Vector3 start = in->pointer;
            Vector3 p = start;
            const bool pressed[4] = {bUp, bDown, bLeft, bRight};
            for (int direction = NAV_UP; direction <= NAV_RIGHT; ++direction)
                if (pressed[direction])
                    p = findNavigationTarget(start, direction);
            in->setInputMode(OvxInput::INPUT_MOUSE);
            in->setPointerPosition(p.x, p.y, p.z);
            if (bFireReleased && bFireLatch)
                in->addSyntheticPointer();
        }
    }
    const Vector3& moved = in->pointerDelta;
    // The squared threshold 4 means a motion longer than 2 units in one frame switches back to
    // pointer mode.
    if (menuNavigationMode == MODE_KEYBOARD && dot(moved, moved) > POINTER_MOVE_SQ)
        setMenuNavigationMode(MODE_POINTER);
}

void ContextMenu::renderContents()
{
    Context::renderContents();
    if (!ovx || ovx->bRelease)
        return;
    // Where the keys can take the pointer; blinking while they do.
    const bool bBlink = menuNavigationMode == MODE_KEYBOARD && static_cast<int>(time * 5.0) % 2 == 1;
    // time * 5 switches phase every 0.2 s, so in keyboard mode the markers blink 2.5 times a
    // second; otherwise they keep the second colour.
    const uint32_t colour = bBlink ? 0xFFFF00FF : 0xFF000000;
    for (ChildIterator it(navigationList); !it.done; it.step()) {
        auto* nav = dynamic_cast<MenuNavigable*>(static_cast<ObjectRefHolder*>(it.current)->ref.target);
        if (!nav)
            continue;
        forEachNavigationPoint(*nav, [&](const Vector3& p) {
            // Navigation points are in pointer coordinates, so each is converted to world space
            // and outlined with a 10 by 10 square.
            const Vector3 w = pointerToWorld(*this, p);
            drawRectOutline(w.x - MARKER_HALF_SIZE, w.y - MARKER_HALF_SIZE, w.x + MARKER_HALF_SIZE,
                            w.y + MARKER_HALF_SIZE, colour);
        });
    }
}
