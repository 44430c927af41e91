// PlayerInfo's input: sampling the owner's controls, the input message, the
// server's edges and the delayed target the owner's ship is drawn at.
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "engine/present/InputPointer.h"
#include "engine/present/OvxInput.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalGame.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/GameRootFace.h"
#include "game/objects/HudFace.h"
#include "game/objects/LogicalScreen.h"
#include "game/player/PlayerInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// The key acceleration is KEY_ACCELERATION_BASE plus this range scaled by sensitivity /
// MAX_SENSITIVITY: sensitivity 2 gives 2048 + 0.5 × 8192 = 6144 logical units per second².
constexpr float KEY_ACCELERATION_RANGE = 8192.0f; // logical units per second², over the sensitivity range
constexpr float KEY_ACCELERATION_BASE = 2048.0f;  // logical units per second² at sensitivity 0
constexpr float MAX_SENSITIVITY = 4.0f;
// The most the touch target may move toward the pointer in a second, before sampleInput multiplies
// it by the view scale.
constexpr float TOUCH_TARGET_SPEED = 1024.0f; // logical units per second
// A free finger within this distance of a HUD button's centre takes that button's role.
constexpr float TOUCH_BUTTON_REACH = 55.0f;   // display units
// Indexed by the drag sensitivity setting clamped to 0..4; it multiplies a steering finger's
// movement in relative touch control.
constexpr float DRAG_FACTORS[5] = {0.75f, 1.0f, 2.0f, 3.0f, 4.0f};
// The control code the menu touch button accumulates.
constexpr int ESCAPE_CONTROL = 1;
// History samples older than the delayed time minus this span are dropped.
constexpr double HISTORY_SPAN = 1.0; // seconds kept beyond the round trip

// A touch pointer's usage value; the order matters, since TOUCH_STEER is usage 3, the one
// countPointersWithUsage3 counts.
enum TouchRole { TOUCH_FREE, TOUCH_MENU, TOUCH_MISSILE, TOUCH_STEER, TOUCH_FIRE };

// The owner's request. Only the connection that owns the player may send it;
// a control or character outside its range arrives as none.
class PlayerInputCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    PlayerInputCall() : RPC(true, false, true) {}
    const RuntimeClass* getTargetClass() const override { return &PlayerInfo::classRecord; }
    CallOwner getCallOwner() const override { return CallOwner::Target; }
    // Reads and writes the fields in one fixed order that both ends share. On reading, an
    // out-of-range control or character is logged against the peer and set to 0, while a
    // non-finite float is left for isAcceptable to refuse.
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(pointerX);
        p.doFloat(pointerY);
        p.doFloat(targetX);
        p.doFloat(targetY);
        p.doBool(bFire);
        p.doBool(bAltFire);
        p.doBool(bMissile);
        p.doInt(code);
        p.doInt(character);
        if (!p.bWriting && !p.bError &&
            (code < 0 || code >= GameConfiguration::NUMCONTROLCODES || character < 0 || character > 0xFFFF)) {
            if (NetRole* role = NetRole::getCurrent())
                role->peerLine(p, L"PlayerInputCall::serialize",
                               format(L"Control %d or character %d out of range taken as none.", code, character));
            if (code < 0 || code >= GameConfiguration::NUMCONTROLCODES)
                code = 0;
            if (character < 0 || character > 0xFFFF)
                character = 0;
        }
    }
    bool isAcceptable() const override
    {
        // A message with any non-finite coordinate is refused, so NaN or infinity never reaches
        // inputTarget.
        return RPC::isAcceptable() && std::isfinite(pointerX) && std::isfinite(pointerY) && std::isfinite(targetX) &&
               std::isfinite(targetY);
    }
    void execute() override
    {
        static_cast<PlayerInfo*>(target)->local_setInput(Vector3(pointerX, pointerY, 0.0f),
                                                         Vector3(targetX, targetY, 0.0f), bFire, bAltFire, bMissile,
                                                         code, character);
    }
    float pointerX = 0.0f, pointerY = 0.0f, targetX = 0.0f, targetY = 0.0f;
    bool bFire = false, bAltFire = false, bMissile = false;
    int code = 0;
    int character = 0;
};
OVX_DEFINE_CLASS(PlayerInputCall, RPC)

int engineFrame()
{
    // Reports 0 while no engine instance exists.
    return ovx ? ovx->frameNumber : 0;
}

// The application's configuration when one exists; otherwise one detached default configuration,
// made on first use and kept for the program's life.
const GameConfiguration* defaultSettings()
{
    if (GlobalGame* app = getGlobalGame())
        return &app->config;
    static const GameConfiguration defaults(GameConfiguration::DETACHED);
    return &defaults;
}

// The input service's logical pointer (x from the left, y from the bottom)
// from the screen centre.
Vector3 fromCentre(const Vector3& logical)
{
    // For example the centre point (LOGICAL_WIDTH / 2, LOGICAL_HEIGHT / 2) becomes (0, 0); z is
    // always 0.
    return {logical.x - LOGICAL_WIDTH / 2.0f, logical.y - LOGICAL_HEIGHT / 2.0f, 0.0f};
}

float distanceSquared(const Vector3& a, const Vector3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// False without a HUD or when the HUD reports no such button; the test compares squared distances,
// so no square root is taken.
bool nearButton(HudFace* hud, int button, const Vector3& at)
{
    Vector3 centre;
    return hud && hud->getTouchButton(button, centre) &&
           distanceSquared(centre, at) <= TOUCH_BUTTON_REACH * TOUCH_BUTTON_REACH;
}

bool boundHeld(const OvxInput& in, const GameConfiguration& cfg, int action, int player)
{
    // Code 0 means unbound and never counts as held.
    const int code = cfg.getKey(action, player);
    return code != 0 && in.isHeld(code);
}

// Moves v toward zero by step without crossing it, then caps its magnitude: v = 600, step 50, cap
// 512 gives 512; v = 30, step 50 gives 0; v = -20, step 5 gives -15.
float decelerate(float v, float step, float cap)
{
    if (v > 0.0f)
        return std::min(std::max(v - step, 0.0f), cap);
    if (v < 0.0f)
        return std::max(std::min(v + step, 0.0f), -cap);
    return v;
}

// Calls fn on each live InputPointer under the input service's pointer root, in list order; other
// children are skipped.
template <class Fn>
void forEachPointer(OvxInput& in, Fn&& fn)
{
    for (BasicLink* c = in.pointerRoot.firstChild; c; c = c->next)
        if (auto* p = dynamic_cast<InputPointer*>(static_cast<OvxBase*>(c)); p && !p->bDead)
            fn(*p);
}

} // namespace

// Controls are read through this pointer; sampleInput reads no controls while it is null or
// returns null.
const GameConfiguration* (*PlayerInfo::controlSettings)() = &defaultSettings;

// Packs the arguments into one PlayerInputCall; only x and y of the pointer and target travel, so
// z arrives as 0.
void PlayerInfo::setInput(const Vector3& pointer, const Vector3& target, bool fire, bool altFire, bool missile,
                          int code, int character)
{
    PlayerInputCall m;
    m.pointerX = pointer.x;
    m.pointerY = pointer.y;
    m.targetX = target.x;
    m.targetY = target.y;
    m.bFire = fire;
    m.bAltFire = altFire;
    m.bMissile = missile;
    m.code = code;
    m.character = character;
    m.call(this);
}

// Edges compare against the buttons as they stood before this frame's first message: that message
// saves them in bPrev*, and later messages in the same frame reuse the snapshot. For example fire
// held last frame and false now gives bFireReleased. Within one frame the first non-zero control
// code is kept, and typedChar is taken along with it.
void PlayerInfo::local_setInput(const Vector3& pointer, const Vector3& target, bool fire, bool altFire,
                                bool missile, int code, int character)
{
    const int frame = engineFrame();
    if (frame > inputFrame) {
        bPrevFire = bFire;
        bPrevAltFire = bAltFire;
        bPrevMissile = bMissile;
        controlCode = code;
        typedChar = character;
    } else if (controlCode == 0) {
        controlCode = code;
        typedChar = character;
    }
    inputPointer = Vector3(pointer.x, pointer.y, 0.0f);
    const Vector3 old(inputTarget[0], inputTarget[1], 0.0f);
    // Measured against the previous target before it is overwritten.
    bTargetStill = distanceSquared(target, old) < 1.0f;
    inputTarget[0] = target.x;
    inputTarget[1] = target.y;
    inputTarget[2] = 0.0f;
    bFire = fire;
    bFirePressed = fire && !bPrevFire;
    bFireReleased = !fire && bPrevFire;
    bAltFire = altFire;
    bAltFirePressed = altFire && !bPrevAltFire;
    bAltFireReleased = !altFire && bPrevAltFire;
    bMissile = missile;
    bMissilePressed = missile && !bPrevMissile;
    bMissileReleased = !missile && bPrevMissile;
    inputFrame = frame;
}

// Runs each server frame: edges stay set through the frame whose message brought them and are
// cleared on any later frame, or at once when bInputReset is set. The control code and typed
// character are cleared with them as one-frame events.
void PlayerInfo::expireInputEdges()
{
    if (!bInputReset && engineFrame() <= inputFrame)
        return;
    bFirePressed = bFireReleased = false;
    bAltFirePressed = bAltFireReleased = false;
    bMissilePressed = bMissileReleased = false;
    controlCode = 0;
    typedChar = 0;
    bInputReset = false;
}

// A mouse pointer maps directly; any other input mode raises the target TOUCH_POINTER_OFFSET
// units. The result is scaled by the view scale: pointer (10, 20) in touch mode with scale 2 gives
// (20, 140).
Vector3 PlayerInfo::pointerToTarget(const Vector3& pointer)
{
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    pointerOffset = in && in->inputMode == OvxInput::INPUT_MOUSE ? 0 : TOUCH_POINTER_OFFSET;
    GameControllerFace* gc = currentGameController();
    const float k = gc ? gc->getViewScale() : 1.0f;
    return Vector3(pointer.x, pointer.y + static_cast<float>(pointerOffset), pointer.z) * k;
}

// Button states are OR-ed into the accumulators every frame and cleared only after a network tick
// sends them, so a press shorter than one tick still reaches the server. Nothing runs on the
// server or for another machine's player.
void PlayerInfo::sampleInput(double time, double dt)
{
    NetRole* role = NetRole::getCurrent();
    if (!role || role->isServer || !isLocalPlayer())
        return;
    OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    const GameConfiguration* cfg = controlSettings ? controlSettings() : nullptr;
    GameControllerFace* gc = currentGameController();
    GameRootFace* root = currentGameRoot();
    HudFace* hud = root ? root->getHud() : nullptr;
    const float k = gc ? gc->getViewScale() : 1.0f;
    const float fdt = static_cast<float>(dt);
    const bool bFirstPlayer = !role->bSecondPlayer;
    // The second player on this machine uses its own key bindings (binding 1); pointers never
    // drive it.
    if (!bFirstPlayer)
        bPointerActive = false;
    const int mode = in ? in->inputMode : 0;
    const bool bMouse = mode == OvxInput::INPUT_MOUSE;
    const bool bTouch = mode == OvxInput::INPUT_TOUCH;

    if (in && bMouse)
        localPointer = fromCentre(in->pointer);
    // While an overlay is open no control is read, but the target is still clamped, the delayed
    // target updated and the message sent.
    if (in && cfg && !(root && root->isOverlayOpen())) {
        const int binding = bFirstPlayer ? 0 : 1;
        const float sensitivity = static_cast<float>(std::clamp(cfg->sensitivity, 0, 4));
        const float a = sensitivity / MAX_SENSITIVITY * KEY_ACCELERATION_RANGE + KEY_ACCELERATION_BASE;
        // Each held direction adds a·dt, then decelerate takes a/2·dt off: holding a key nets a/2
        // per second² up to maxKeySpeed, and a released key decays at a/2. With a = 6144 that is
        // 3072 units/s², reaching 512 in 1/6 s.
        if (boundHeld(*in, *cfg, GameConfiguration::KEY_LEFT, binding))
            keyVelocity.x -= a * fdt;
        if (boundHeld(*in, *cfg, GameConfiguration::KEY_RIGHT, binding))
            keyVelocity.x += a * fdt;
        if (boundHeld(*in, *cfg, GameConfiguration::KEY_UP, binding))
            keyVelocity.y += a * fdt;
        if (boundHeld(*in, *cfg, GameConfiguration::KEY_DOWN, binding))
            keyVelocity.y -= a * fdt;
        keyVelocity.x = decelerate(keyVelocity.x, a * 0.5f * fdt, maxKeySpeed);
        keyVelocity.y = decelerate(keyVelocity.y, a * 0.5f * fdt, maxKeySpeed);
        // The velocity is in logical units; the view scale k turns the step into world units.
        localTarget = localTarget + keyVelocity * (k * fdt);
        bAccFire |= boundHeld(*in, *cfg, GameConfiguration::KEY_FIRE, binding);
        bAccAltFire |= boundHeld(*in, *cfg, GameConfiguration::KEY_SATELLITE, binding);
        bAccMissile |= boundHeld(*in, *cfg, GameConfiguration::KEY_MISSILE, binding);

        if (bFirstPlayer) {
            // Keys moving faster than 1 unit per second take control from the pointer; any pointer
            // press gives it back.
            if (bPointerActive && length(keyVelocity) > 1.0f)
                bPointerActive = false;
            else if (!bPointerActive && in->anyPointerDown())
                bPointerActive = true;
            if (bTouch) {
                const int firingMode = cfg->firingMode;
                // First pass: each new finger takes a role once, by the button it lands near;
                // otherwise it steers if no finger steers, or in firing mode 3 fires if exactly
                // one finger steers. A finger that gets no role stays free and is tried again next
                // frame.
                forEachPointer(*in, [&](InputPointer& p) {
                    if (p.usage != TOUCH_FREE)
                        return;
                    const Vector3 at = fromCentre(p.pos);
                    if (nearButton(hud, HudFace::TOUCH_MISSILE, at))
                        p.usage = TOUCH_MISSILE;
                    else if (nearButton(hud, HudFace::TOUCH_MENU, at))
                        p.usage = TOUCH_MENU;
                    else if ((firingMode == 1 || firingMode == 2) && nearButton(hud, HudFace::TOUCH_FIRE, at))
                        p.usage = TOUCH_FIRE;
                    else if (in->countPointersWithUsage3() == 0)
                        p.usage = TOUCH_STEER;
                    else if (in->countPointersWithUsage3() == 1 && firingMode == 3)
                        p.usage = TOUCH_FIRE;
                });
                const float drag = DRAG_FACTORS[std::clamp(cfg->dragSensitivity, 0, 4)];
                // Second pass acts on the roles: menu and missile count only while p.bDown is set,
                // while a fire finger fires for as long as it has that role.
                forEachPointer(*in, [&](InputPointer& p) {
                    switch (p.usage) {
                    case TOUCH_MENU:
                        if (p.bDown)
                            accControlCode = ESCAPE_CONTROL;
                        break;
                    case TOUCH_MISSILE:
                        if (p.bDown)
                            bAccMissile = true;
                        break;
                    case TOUCH_FIRE: bAccFire = true; break;
                    case TOUCH_STEER:
                        // A finger's first frame moves it from nowhere.
                        if (cfg->controlMethod == 1 && !p.bDown)
                            localTarget = localTarget + p.delta * (drag * k);
                        else if (cfg->controlMethod == 0)
                            localPointer = fromCentre(p.pos);
                        if (firingMode == 0)
                            bAccFire = true;
                        break;
                    default: break;
                    }
                });
            }
            // Absolute pointer control: the mouse, or touch in control method 0.
            if (bPointerActive && (bMouse || (bTouch && cfg->controlMethod == 0))) {
                const Vector3 p = pointerToTarget(localPointer);
                if (bTouch) {
                    const Vector3 to = p - localTarget;
                    const float d = length(to);
                    // Touch moves the target toward the pointer by at most k × 1024 × dt: with k =
                    // 1 and dt = 1/60 about 17 units, so a pointer 100 units away is reached over
                    // several frames. The mouse target jumps there at once.
                    const float most = k * TOUCH_TARGET_SPEED * fdt;
                    localTarget = d <= most ? p : localTarget + to * (most / d);
                } else {
                    localTarget = p;
                }
            }
            if (bTouch) {
                // On touch the satellite fire follows the main fire.
                bAccAltFire |= bAccFire;
            } else if (bMouse) {
                // mouseButtons[i] names the mouse button for action i, in the order fire,
                // satellite, missile; a button number outside the service's range is ignored.
                bool* accs[3] = {&bAccFire, &bAccAltFire, &bAccMissile};
                for (int i = 0; i < GameConfiguration::NUMMOUSEBUTTONS; ++i) {
                    const int b = cfg->mouseButtons[i];
                    if (b >= 0 && b < OvxInput::NUM_MOUSE_BUTTONS && in->isHeld(OvxInput::FIRST_MOUSE_BUTTON_CODE + b))
                        *accs[i] = true;
                }
            }
            // The lowest-numbered control pressed, taken only while none is accumulated, and kept
            // until sent.
            if (accControlCode == 0)
                for (int code = 0; code < GameConfiguration::NUMCONTROLCODES; ++code)
                    if (in->isPressed(code)) {
                        accControlCode = code;
                        break;
                    }
            if (accTypedChar == 0)
                accTypedChar = in->typedChar;
        }
        if (cfg->bSatelliteAutoFire)
            bAccAltFire |= bAccFire;
    }
    if (gc) {
        const PlayfieldRect& f = gc->playfield;
        // min and max order the edges, so the clamp holds whichever way the playfield's left/right
        // and top/bottom are stored.
        localTarget.x = std::clamp(localTarget.x, std::min(f.left, f.right), std::max(f.left, f.right));
        localTarget.y = std::clamp(localTarget.y, std::min(f.top, f.bottom), std::max(f.top, f.bottom));
    }
    updateDelayedTarget(time, dt);
    // The sample holds the same target the message carries, so updateDelayedTarget replays what
    // the server receives.
    if (role->bNetTick) {
        inputHistory.push_back({time, localTarget});
        setInput(localPointer, localTarget, bAccFire, bAccAltFire, bAccMissile, accControlCode, accTypedChar);
        bAccFire = bAccAltFire = bAccMissile = false;
        accControlCode = 0;
        accTypedChar = 0;
    }
}

// Finds where the target was one round trip ago, d = time - roundTrip: it takes the newest sample
// older than d and interpolates toward the next sample, or toward localTarget if it is the last.
// E.g. samples A at 10.0 and B at 10.1, time 10.15, round trip 0.12: d = 10.03, so delayedTarget =
// A + 0.3(B - A). With no sample older than d it uses the oldest; with an empty history,
// localTarget.
void PlayerInfo::updateDelayedTarget(double time, double dt)
{
    NetRole* role = NetRole::getCurrent();
    double roundTrip = 0.0;
    if (!role || !role->getServerRoundTrip(roundTrip))
        return;
    const double d = time - roundTrip;
    const Vector3 previous = delayedTarget;
    // Samples older than d - HISTORY_SPAN are dropped.
    while (!inputHistory.empty() && inputHistory.front().time < d - HISTORY_SPAN)
        inputHistory.pop_front();
    auto lerp = [](const Vector3& a, const Vector3& b, double f) {
        return a + (b - a) * static_cast<float>(std::clamp(f, 0.0, 1.0));
    };
    if (inputHistory.empty()) {
        delayedTarget = localTarget;
    } else {
        delayedTarget = inputHistory.front().target;
        for (size_t i = inputHistory.size(); i-- > 0;) {
            const InputSample& s = inputHistory[i];
            if (!(s.time < d))
                continue;
            if (i + 1 == inputHistory.size()) {
                const double span = time - s.time;
                delayedTarget = lerp(s.target, localTarget, span > 0.0 ? (d - s.time) / span : 1.0);
            } else {
                const InputSample& n = inputHistory[i + 1];
                const double span = n.time - s.time;
                delayedTarget = lerp(s.target, n.target, span > 0.0 ? (d - s.time) / span : 1.0);
            }
            break;
        }
    }
    // When the role has no round trip the early return leaves targetDelta and normVelocity as they
    // were.
    targetDelta = delayedTarget - previous;
    // A frame without time keeps the last velocity: the flames need no NaN.
    if (dt > 0.0) {
        const float v[2] = {targetDelta.x / static_cast<float>(dt), targetDelta.y / static_cast<float>(dt)};
        // Maps each velocity from -MAX_KEY_SPEED..MAX_KEY_SPEED onto -1..1 and clamps: 256 units/s
        // gives (256 + 512) / 1024 × 2 - 1 = 0.5; anything beyond ±512 gives ±1.
        for (int i = 0; i < 2; ++i)
            normVelocity[i] = std::clamp((v[i] + MAX_KEY_SPEED) / (2.0f * MAX_KEY_SPEED), 0.0f, 1.0f) * 2.0f - 1.0f;
    }
}
