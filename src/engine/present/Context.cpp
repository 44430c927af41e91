/*
 * Runs a context's per-frame work. tick and render visit the underlay, then this context inside a
 * CurrentContext guard, then the overlay. Each layer is current only for its own part, and the
 * previous current context comes back afterwards, even when layers nest. The step is engineStep
 * times timeScale and advances the context's own clock. The camera ticks before updatePointer and
 * tickContents and late-ticks after them, and render saves the device's view transform around the
 * camera and contents.
 */
#include "engine/present/Context.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Camera.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/OvxInput.h"

OVX_DEFINE_CLASS(Context, OvxBase)

namespace {

constexpr int KEY_F10 = 0x44; // a tenth of the speed
constexpr int KEY_F11 = 0x57; // five times the speed

// Remembers the engine's current context and makes another one current for
// the life of the guard.
class CurrentContext {
public:
    // Saves whatever was current, possibly an enclosing context, so guards nest like a stack;
    // copies are deleted so the restore happens once.
    explicit CurrentContext(Context* c) : saved(ovx ? ovx->currentContext : nullptr)
    {
        if (ovx)
            ovx->currentContext = c;
    }
    ~CurrentContext()
    {
        if (ovx)
            ovx->currentContext = saved;
    }
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    Context* saved;
};

platform::GraphicsDevice* device()
{
    return ovx && ovx->pOvxGraphics ? ovx->pOvxGraphics->dxDevice : nullptr;
}

} // namespace

Context::Context() : camera(new Camera()) {}

// Also deletes a camera a subclass put in place, such as ContextBlender's.
Context::~Context()
{
    delete camera;
    camera = nullptr;
}

double Context::engineStep()
{
    if (!ovx)
        return 0.0;
    // Example: ticks at 1.05 and 1.00 give 0.05. F11 makes it 0.25, and a maxFrameDuration of 0.1
    // cuts that to 0.1, since the cap comes after the speed-up.
    double step = ovx->timer.lastTick - ovx->timer.previousTick;
    const OvxInput* input = ovx->pOvxInput;
    if (!ovx->bRelease && input) {
        if (input->isHeld(KEY_F11))
            step *= 5.0;
        else if (input->isHeld(KEY_F10))
            step /= 10.0;
    }
    if (step > ovx->maxFrameDuration)
        step = ovx->maxFrameDuration;
    return step;
}

void Context::tick(double, double)
{
    if (underlay)
        underlay->tick(0.0, 0.0);
    {
        CurrentContext current(this);
        dt = engineStep() * timeScale;
        time += dt;
        // bFinished, once set, stays set; time keeps advancing.
        if (duration != 0.0 && time > duration)
            bFinished = 1;
        if (camera) {
            camera->tick(time, dt);
            updatePointer();
        }
        tickContents(time, dt);
        if (camera)
            camera->lateTick(time, dt);
    }
    if (overlay)
        overlay->tick(0.0, 0.0);
}

void Context::render()
{
    if (underlay)
        underlay->render();
    {
        CurrentContext current(this);
        platform::GraphicsDevice* d = device();
        if (d && backgroundColor != 0)
            d->clear(backgroundColor);
        // Only the view is put back; the projection stays this camera's.
        float savedView[16];
        // savedView is only read back under the same condition that filled it.
        if (d)
            d->getTransform(platform::TransformKind::VIEW, savedView);
        if (camera)
            camera->render();
        renderContents();
        if (d)
            d->setTransform(platform::TransformKind::VIEW, savedView);
    }
    if (overlay)
        overlay->render();
}

void Context::tickScreen(double time_, double dt_)
{
    tick(time_, dt_);
}

void Context::renderScreen()
{
    render();
}

void Context::onActivate(bool) {}
void Context::onDeactivate(bool) {}

void Context::tickContents(double time_, double dt_)
{
    OvxBase::tick(time_, dt_);
}

void Context::renderContents()
{
    OvxBase::render();
}

void Context::updatePointer()
{
    // Without a camera or input the pointer stays where it was, so pointerDelta becomes zero.
    prevPointer = pointer;
    const OvxInput* input = ovx ? ovx->pOvxInput : nullptr;
    if (camera && input) {
        const OvxGraphics* g = ovx->pOvxGraphics;
        const float halfWidth = (g ? static_cast<float>(g->logicalWidth) : 800.0f) / 2;
        const Vector3 s = input->pointer;
        // The camera sees d units to either side at depth d; k scales the
        // screen onto the plane z = 0 when the eye is not at the default
        // distance.
        const float d = camera->lookAt.z - camera->position.z;
        const float k = -camera->eye.z / halfWidth;
        // Example: lookAt.z 0, position.z and eye.z -400, and a logical width of 800 give d 400
        // and k 1; with the target at the origin, screen x 0 maps to -400 and 800 to 400.
        pointer = Vector3(s.x * k + camera->target.x - d, s.y * k + camera->target.y - d * camera->fovFactor, 0.0f);
    }
    pointerDelta = pointer - prevPointer;
}

Context* Context::findContext(OvxBase* object)
{
    OvxBase* c = object ? object->findAncestorOfKind(&Context::classRecord) : nullptr;
    if (!c)
        OVX_FAIL(L"Could not find any Context object.");
    return static_cast<Context*>(c);
}
