/*
 * Draws the engine's debug statistics over the console camera's view: text lines run down from the
 * view's top left corner, and the graphs are anchored at its bottom right. drawStatisticsOverlay
 * works out a View rectangle from the console camera. It then chooses the parts to draw from the
 * bits of debugLevel. The graphs read the per-frame history as a ring buffer, indexed by
 * frameNumber modulo FRAME_HISTORY. The newest frame sits at the right edge, and each older frame
 * is one unit further left.
 */
#include "engine/shell/StatisticsOverlay.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/FileData.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResidentBytes.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Camera.h"
#include "engine/present/Console.h"
#include "engine/present/FontGDI.h"
#include "engine/present/InputPointer.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/OvxInput.h"
#include "engine/present/VertexBuffer.h"
#include "engine/shell/FrameMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;

int ms(double seconds)
{
    // Truncates toward zero: 0.0159 s gives 15, and a negative span gives a negative figure.
    return static_cast<int>(seconds * 1000.0);
}

struct View {
    float left, right, top, bottom;
};

// Lines from the top left corner down, one font height apart.
struct LineWriter {
    FontGDI& font;
    float x, y;
    void write(const std::wstring& text)
    {
        font.drawTextAt(x, y, 0.0f, WHITE, 0, text);
        // The next line goes one font height lower, because y grows upward in this view.
        y -= static_cast<float>(font.heightPx);
    }
};

// Graph points are world positions: the texts drawn between the graphs leave
// their own transform behind.
void identityWorld()
{
    const Matrix identity = Matrix::identity();
    if (ovx && ovx->pOvxGraphics && ovx->pOvxGraphics->dxDevice)
        ovx->pOvxGraphics->dxDevice->setTransform(platform::TransformKind::WORLD, &identity.m[0][0]);
}

void drawStrip(VertexBuffer& strip)
{
    identityWorld();
    strip.upload();
    strip.draw(nullptr, VertexBuffer::LINESTRIP, 0, -1);
}

void drawFrameGraph(Ovx& e, FontGDI& font, const View& v)
{
    constexpr uint32_t RED = 0xFFFF0000;
    VertexBuffer strip(Ovx::FRAME_HISTORY);
    for (int i = 0; i < Ovx::FRAME_HISTORY; ++i) {
        // The second modulo keeps the slot in range while frameNumber - i is negative: with a
        // history of 4, frameNumber 1 and i = 3 give (-2 % 4 + 4) % 4 = 2.
        const int slot = ((e.frameNumber - i) % Ovx::FRAME_HISTORY + Ovx::FRAME_HISTORY) % Ovx::FRAME_HISTORY;
        const auto msValue = static_cast<float>(e.frameHistory[Ovx::HISTORY_WORK_MS][slot]);
        // One unit of height is one millisecond of work, so a 16 ms frame stands 16 units above
        // the bottom.
        strip.vertexArray[static_cast<size_t>(i)] = {v.right - static_cast<float>(i), v.bottom + msValue, 0.0f, RED,
                                                      0.0f, 0.0f};
    }
    drawStrip(strip);
    // Takes the newest frame's milliseconds back from vertex 0, so the label sits at the right end
    // of the curve.
    const float newest = strip.vertexArray[0].y - v.bottom;
    font.drawTextAt(v.right, v.bottom + newest, 0.0f, RED, 0x28, format(L"%.0lfms", static_cast<double>(newest)));

    VertexBuffer line(2);
    // A horizontal reference at the timer's interval in milliseconds: an interval of 1/60 s puts
    // it 16.67 units above the bottom, across the full width of the graph.
    const float y = v.bottom + static_cast<float>(e.timer.interval * 1000.0);
    line.vertexArray[0] = {v.right - static_cast<float>(Ovx::FRAME_HISTORY), y, 0.0f, 0x80FF0000, 0.0f, 0.0f};
    line.vertexArray[1] = {v.right, y, 0.0f, 0x80FF0000, 0.0f, 0.0f};
    // Reset again, because the label drawn just above changed the world transform.
    identityWorld();
    line.upload();
    line.draw(nullptr, VertexBuffer::LINELIST, 0, -1);
}

void drawMemoryGraph(Ovx& e, FontGDI& font, const View& v)
{
    static constexpr const wchar_t* names[4] = {L"tex", L"image", L"stream", L"sfx"};
    static constexpr int histories[4] = {Ovx::HISTORY_TEXTURE_BYTES, Ovx::HISTORY_IMAGE_BYTES,
                                         Ovx::HISTORY_STREAM_BYTES, Ovx::HISTORY_SOUND_BYTES};
    static constexpr uint32_t colours[4] = {0x8000FF00, 0x8000FF00, 0x8000FF00, 0xFF00FF00};
    // Reads series `series` at i frames back, in megabytes (bytes / 1048576).
    auto megabytes = [&](int series, int i) {
        const int slot = ((e.frameNumber - i) % Ovx::FRAME_HISTORY + Ovx::FRAME_HISTORY) % Ovx::FRAME_HISTORY;
        return static_cast<double>(e.frameHistory[histories[series]][slot]) / 1048576.0;
    };
    double total = 0.0;
    for (int s = 0; s < 4; ++s)
        total += megabytes(s, 0);
    // The scale starts at 16 units per MB and halves until the newest frame's stacked total fits
    // below the top. With a total of 40 MB, bottom 0 and top 300, 640 and then 320 are too high,
    // so the scale ends at 4. The 1e-6 floor ends the loop for any total. Older frames are not
    // measured, so a larger past total can reach past the top.
    double unitsPerMB = 16.0;
    while (unitsPerMB > 1e-6 && v.bottom + unitsPerMB * total > v.top)
        unitsPerMB /= 2.0;

    VertexBuffer strip(Ovx::FRAME_HISTORY);
    for (int s = 0; s < 4; ++s) {
        // Each series is drawn as the running sum of itself and the series before it. This stacks
        // the curves, so the fourth curve is the overall total.
        for (int i = 0; i < Ovx::FRAME_HISTORY; ++i) {
            double sum = 0.0;
            for (int k = 0; k <= s; ++k)
                sum += megabytes(k, i);
            strip.vertexArray[static_cast<size_t>(i)] = {v.right - static_cast<float>(i),
                                                          v.bottom + static_cast<float>(unitsPerMB * sum), 0.0f,
                                                          colours[s], 0.0f, 0.0f};
        }
        // One buffer serves all four series: each series is uploaded and drawn before the next one
        // overwrites the vertices.
        drawStrip(strip);
        const float y = strip.vertexArray[0].y;
        // The label shows this series' own megabytes, not the stacked height it is drawn at.
        font.drawTextAt(v.right, y, 0.0f, colours[s], 0x9, format(L"%s %.1lf", names[s], megabytes(s, 0)));
        if (s == 3)
            font.drawTextAt(v.right, y, 0.0f, colours[s], 0x28, format(L"%.1lfMB", total));
    }
}

void writeInputLines(Ovx& e, LineWriter& out)
{
    OvxInput* input = e.pOvxInput;
    if (!input)
        return;
    out.write(format(L"inputMode %d. mouse: %.3lf,%.3lf,%.3lf", input->inputMode, static_cast<double>(input->pointer.x),
                     static_cast<double>(input->pointer.y), static_cast<double>(input->pointer.z)));
    for (int n = 0; n < 4; ++n) {
        // Only this flag is checked against NUM_MOUSE_BUTTONS, because the loop always visits four
        // buttons.
        const bool bHeld = n < OvxInput::NUM_MOUSE_BUTTONS && (input->mouseButton[n] & OvxInput::HELD) != 0;
        out.write(format(L"button: %s %s %s | %s %s %s", input->isPointerDown(n) ? L"DOWN" : L"",
                         input->isPointerPressed(n) ? L"PRESSED" : L"", input->isPointerUp(n) ? L"UP" : L"",
                         input->isMouseButtonDownEvent(n) ? L"MDOWN" : L"", bHeld ? L"MPRESSED" : L"",
                         input->isMouseButtonUpEvent(n) ? L"MUP" : L""));
    }
    int index = 0;
    for (ChildIterator it(&input->pointerRoot); !it.done; it.step(), ++index) {
        const auto* p = static_cast<const InputPointer*>(it.current);
        // The handler is shown as the low 32 bits of its target's address.
        const auto handler = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p->handledBy.target));
        out.write(format(L"touch:%d tag:%08x state:%d pos:%.1lf, %.1lf %s usage:%d handled:%x", index,
                         static_cast<uint32_t>(p->touchId), p->state, static_cast<double>(p->pos.x),
                         static_cast<double>(p->pos.y), p->bDragged ? L"DRAG" : L"", p->usage, handler));
    }
}

} // namespace

void drawStatisticsOverlay(Ovx& e, double audioLoad)
{
    FontGDI* font = e.pDefaultFont;
    Console* console = e.pConsole;
    // Without a font, a console or a console camera, nothing is drawn.
    if (!font || !console || !console->camera)
        return;
    Camera& camera = *console->camera;
    camera.render();
    const float cz = camera.position.z;
    // The view spans cz on each side of the camera target and fovFactor * cz above and below it.
    // Left and top lie to the left and above only while cz is negative.
    const View v{camera.target.x + cz, camera.target.x - cz, camera.target.y - camera.fovFactor * cz,
                 camera.target.y + camera.fovFactor * cz};
    const FrameMarks& m = frameMarks;
    LineWriter out{*font, v.left, v.top};

    if (e.debugLevel & 1) {
        // Guarded so the first frame does not divide by zero.
        const double avg = e.frameNumber > 0 ? e.totalWorkTime * 1000.0 / e.frameNumber : 0.0;
        // The 0.00001 s floor caps the shown rate at 100000 fps when workTime is zero.
        out.write(format(L"frame: fps=%.1lf(forced=%.1lf), avg=%.1lfms, accuracy=%.1lfms, audio=%.2lf%%",
                         1.0 / std::max(m.workTime, 0.00001), e.frameRate, avg, e.timer.lateness * 1000.0, audioLoad));
    }
    if (e.debugLevel & 2) {
        out.write(format(L"global clock: %.3lf , delta %.3lf", e.timer.lastTick, e.getFrameDelta()));
        // Each phase is the difference between two consecutive frame marks; misc runs from
        // timerEnd to tickStart0.
        out.write(format(L"tick(%2dms), console(%2dms), render(%2dms), hud(%2dms), present(%2dms), timerwait(%2dms), "
                         L"misc(%2dms)",
                         ms(m.tickEnd - m.tickStart), ms(m.consoleEnd - m.tickEnd), ms(m.renderEnd - m.consoleEnd),
                         ms(m.hudTime), ms(m.presentEnd - m.presentStart), ms(m.timerEnd - m.presentEnd),
                         ms(m.tickStart0 - m.timerEnd)));
        const auto& c = m.copiedCounters; // renderables, drawn, vertices, collisions, writes, updates, inverses
        out.write(format(L"%d/%d renderables, %d vertices, %d vbuffer writes, %d update visuals, %d invXforms, "
                         L"%d collisions",
                         c[1], c[0], c[2], c[4], c[5], c[6], c[3]));
        // The texel count is widened before the multiply by 4, so 600 million texels (2.4e9 bytes)
        // do not overflow int before the division by 1024.
        out.write(format(L"resident: %dK textures (%d used: %dK), %dK memoryimagefiles, %dK sounds, %dK streams, "
                         L"%dK memoryfiles.",
                         textureBytes / 1024, e.numTexturesUsed,
                         static_cast<int>(static_cast<int64_t>(e.numTexelsUsed) * 4 / 1024), imageFileBytes / 1024,
                         soundBytes / 1024, streamBytes / 1024, memoryFileBytes / 1024));
        writeInputLines(e, out);
    }
    if (e.debugLevel & 4) {
        // Both graphs share the bottom right corner, and the memory curves are drawn over the
        // frame-time curve.
        drawFrameGraph(e, *font, v);
        drawMemoryGraph(e, *font, v);
    }
}
