// One engine frame: settle the device and the engine mode, then tick, render,
// measure, present and pace.
#include "engine/core/Logger.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/FileData.h"
#include "engine/core/FramePhaseLog.h"
#include "engine/core/Ovx.h"
#include "engine/core/OvxBase.h"
#include "engine/core/Product.h"
#include "engine/core/ResidentBytes.h"
#include "engine/core/ResultCodes.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/TimeKeeper.h"
#include "engine/shell/EngineServices.h"
#include "engine/shell/FrameMarks.h"
#include "platform/System.h"

#include <algorithm>

// Shared with the statistics overlay. The marks carry over between frames, which the pacing phases
// of the next frame rely on.
FrameMarks frameMarks;

namespace {

// The testCooperativeLevel result that, like 0, still lets a frozen engine try to restore
// presentation.
constexpr int32_t DEVICE_NOT_RESET = static_cast<int32_t>(0x88760869u);

constexpr int KEY_RSHIFT = 0x36;
constexpr int KEY_F9 = 0x43;
constexpr int KEY_F10 = 0x44;
constexpr int KEY_F11 = 0x57;

// The file is named after the user data folder, the product, the wall-clock time and the engine
// time to a thousandth of a second. Holding right shift picks tga instead of bmp.
void takeScreenshot(Ovx& e, OvxBase* root)
{
    const wchar_t* ext = e.pServices->isControlHeld(e, KEY_RSHIFT) ? L"tga" : L"bmp";
    std::wstring path = format(L"%s%s %s %.3lf.%s", getUserDataPath().c_str(), getGameName().c_str(),
                               formatTime(platform::wallClockSeconds()).c_str(), e.getTime(), ext);
    e.pServices->saveScreenshot(e, path, root);
}

void frameBody(Ovx& e, OvxBase* root)
{
    EngineServices& s = *e.pServices;
    FrameMarks& m = frameMarks;
    // Ticking happens in MODE_OK, or in MODE_PAUSED when bTickWhilePaused is set. Otherwise the
    // frame only renders and presents, with no timing, history, console, screenshot or pacing.
    bool bTicking = e.ovxMode == MODE_OK || (e.ovxMode == MODE_PAUSED && e.bTickWhilePaused);

    // The counters restart at zero on every frame, ticking or not, so they describe this frame's
    // work only.
    e.numRenderables = e.numRenderablesDrawn = e.numVertices = e.numTexturesUsed = e.numTexelsUsed = 0;
    e.numCollisions = e.numVertexBufferWrites = e.numVisualUpdates = e.numInverseTransforms = 0;
    framePhases.frameStarted();
    // The interval that ends with this frame's present began with the last
    // frame's present and its wait for the timer.
    const double previousShown = m.presentEnd;
    const double previousWaitEnd = m.timerEnd;
    // Page faults are counted from here until after the present, for the phase log.
    const uint64_t faultsBefore = platform::threadPageFaults();

    if (bTicking) {
        ++e.frameNumber;
        s.pollInput(e);
        s.updateAudio(e);
        m.tickStart0 = e.getTime();
        m.tickStart = e.getTime();
        // The first ticked frame has no previous render, so its interval runs from its own tick
        // start.
        if (e.lastRenderTime == 0.0)
            e.lastRenderTime = m.tickStart;
        if (root) {
            // Contexts take their own time step; the two arguments are unused.
            root->tick(0.0, 0.0);
            s.dispatchPointerEvents(e, root);
        }
        m.tickEnd = e.getTime();
        s.tickConsole(e);
        m.consoleEnd = e.getTime();
    }

    s.beginScene(e);
    s.clearBorders(e);
    if (root)
        root->render();

    if (bTicking) {
        m.renderEnd = e.getTime();
        // work covers the tick, the console and the scene render; interval runs from the previous
        // ticked frame's render end. totalWorkTime takes work before both are floored at 0.01 ms,
        // a floor that keeps the rate finite. For example, an interval of 0.016 s gives a
        // frameRate of 62.5.
        double work = m.renderEnd - m.tickStart;
        double interval = m.renderEnd - e.lastRenderTime;
        e.lastRenderTime = m.renderEnd;
        e.totalWorkTime += work;
        work = std::max(work, 0.00001);
        interval = std::max(interval, 0.00001);
        m.workTime = work;
        e.frameRate = 1.0 / interval;

        // The histories are ring buffers indexed by frame number, so each slot is overwritten
        // FRAME_HISTORY ticked frames later.
        int slot = e.frameNumber % Ovx::FRAME_HISTORY;
        e.frameHistory[Ovx::HISTORY_WORK_MS][slot] = static_cast<int>(work * 1000.0);
        e.frameHistory[Ovx::HISTORY_TEXTURE_BYTES][slot] = textureBytes;
        e.frameHistory[Ovx::HISTORY_IMAGE_BYTES][slot] = imageFileBytes;
        e.frameHistory[Ovx::HISTORY_SOUND_BYTES][slot] = soundBytes;
        e.frameHistory[Ovx::HISTORY_STREAM_BYTES][slot] = streamBytes;

        // A screenshot is taken only on the frame where F9 goes down, not while it stays held.
        if (s.isControlHeld(e, KEY_F9) && !s.wasControlHeld(e, KEY_F9))
            takeScreenshot(e, root);

        // The overlay shows the counts without the console's own drawing;
        // the two texture counters stay live.
        m.copiedCounters = {e.numRenderables, e.numRenderablesDrawn, e.numVertices, e.numCollisions,
                            e.numVertexBufferWrites, e.numVisualUpdates, e.numInverseTransforms};
        // The console and the overlay draw only on ticked frames, after the counters have been
        // copied.
        s.renderConsole(e);
        if (e.debugLevel != 0)
            s.drawStatistics(e);
    }

    s.endScene(e);
    if (bTicking) {
        m.presentStart = e.getTime();
        m.hudTime = m.presentStart - m.renderEnd;
    }
    s.present(e);
    if (bTicking) {
        m.presentEnd = e.getTime();
        // The frame reaches the screen here: what a player sees of the pacing.
        e.frameIntervals.frameShown(m.presentEnd, e.timer.interval);
        FramePhaseLog::Phases p;
        // On the first ticked frame there is no previous present, so wait and before keep their
        // Phases defaults.
        if (previousShown > 0.0) {
            // wait is the previous frame's pacing sleep; before runs from the end of that sleep to
            // the start of this tick.
            p.wait = previousWaitEnd - previousShown;
            p.before = m.tickStart0 - previousWaitEnd;
        }
        p.tick = m.consoleEnd - m.tickStart;
        p.render = m.renderEnd - m.consoleEnd;
        p.finish = m.hudTime;
        p.present = m.presentEnd - m.presentStart;
        p.pageFaults = platform::threadPageFaults() - faultsBefore;
        framePhases.frameShown(m.presentEnd, e.timer.interval, p);
        // Paced after the present: the next frame starts one interval after
        // the end of this wait.
        e.timer.wait();
        m.timerEnd = e.getTime();
    }
    s.clearTypedChar(e);

    // A pending presentation change freezes the engine after the frame; later calls to frame()
    // restore presentation through the MODE_FROZEN branch.
    if (e.bPresentationChangePending) {
        OVX_ASSERT_TEXT(e.ovxMode == MODE_OK, L"ovxMode==MODE_OK");
        e.changeOVXmode(MODE_FROZEN);
        e.bPresentationChangePending = false;
    }
}

} // namespace

// Settles the mode first: a device test failure freezes the engine, and focus switches between
// MODE_OK and MODE_PAUSED. A call that changes the mode, or finds the engine frozen, returns
// without running frameBody.
void Ovx::frame(OvxBase* root)
{
    const std::wstring fn = L"Ovx::frame";
    if (!pServices)
        return;
    EngineServices& s = *pServices;
    switch (ovxMode) {
    case MODE_OK: {
        int32_t r = s.testCooperativeLevel(*this);
        if (r != 0) {
            ovxLogFrom(fn, format(L"OK dxDevice->TestCooperativeLevel() returned %s.", hresultToString(r).c_str()));
            changeOVXmode(MODE_FROZEN);
            return;
        }
        if (!bHasFocus) {
            changeOVXmode(MODE_PAUSED);
            return;
        }
        break;
    }
    case MODE_PAUSED: {
        int32_t r = s.testCooperativeLevel(*this);
        if (r != 0) {
            ovxLogFrom(fn,
                       format(L"PAUSED dxDevice->TestCooperativeLevel() returned %s.", hresultToString(r).c_str()));
            changeOVXmode(MODE_FROZEN);
            return;
        }
        if (bHasFocus) {
            changeOVXmode(MODE_OK);
            return;
        }
        // Paused without ticking, the engine sleeps half a second per call, so it runs at most two
        // frames a second.
        if (!bTickWhilePaused)
            platform::sleepMs(500);
        break;
    }
    case MODE_FROZEN: {
        // Without focus, a frozen engine waits 100 ms and checks again on the next call, without
        // testing the device.
        if (!bHasFocus) {
            platform::sleepMs(100);
            return;
        }
        int32_t r = s.testCooperativeLevel(*this);
        // A working device, or one that only needs a reset, is restored and moves to MODE_PAUSED,
        // from where focus brings it back to MODE_OK. Any other result waits a second before the
        // next try.
        if (r == 0 || r == DEVICE_NOT_RESET) {
            if (s.restorePresentation(*this)) {
                changeOVXmode(MODE_PAUSED);
            } else {
                ovxLogFrom(fn, L"restorePresentation() failed. Aborting...");
                // The mode stays MODE_FROZEN after a failed restore, so the next call tries again.
                platform::sleepMs(1000);
            }
            return;
        }
        ovxLogFrom(fn, format(L"FROZEN dxDevice->TestCooperativeLevel() returned %s.", hresultToString(r).c_str()));
        platform::sleepMs(1000);
        return;
    }
    default:
        break;
    }
    frameBody(*this, root);
}

// The time step between the timer's last two ticks. In debug runs, holding F11 makes it five times
// longer and holding F10 makes it a tenth, with F11 taking precedence when both are held. For
// example, 0.02 s becomes 0.1 s or 0.002 s.
double Ovx::getFrameDelta() const
{
    double delta = timer.lastTick - timer.previousTick;
    if (!bRelease && pServices) {
        Ovx& self = const_cast<Ovx&>(*this);
        if (pServices->isControlHeld(self, KEY_F11))
            delta *= 5.0;
        else if (pServices->isControlHeld(self, KEY_F10))
            delta /= 10.0;
    }
    return delta;
}
