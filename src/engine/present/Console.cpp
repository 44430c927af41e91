/*
 * A developer console that is itself a context: each tick reads the input service's typed
 * character into inputLine, hands a finished line to executeCommand and scrolls, while print and
 * printLine append to lines and the log. renderContents draws the prompt, with lines above it,
 * from a corner derived from the camera that setupCamera places at construction and on every
 * presentation change.
 */
#include "engine/present/Console.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Camera.h"
#include "engine/present/FontGDI.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/OvxInput.h"

#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cwchar>

OVX_DEFINE_CLASS(Console, Context)

Console::Console()
{
    OVX_LOG(L"Starting console...");
    setupCamera();
}

Console::~Console() = default;

void Console::setupCamera()
{
    const OvxGraphics* g = ovx ? ovx->pOvxGraphics : nullptr;
    // Falls back to 800 by 480 without graphics or a positive viewport size.
    const int w = g && g->viewportWidth > 0 ? g->viewportWidth : 800;
    const int h = g && g->viewportHeight > 0 ? g->viewportHeight : 480;
    // At 800 by 480 the eye sits 400 units back and fovFactor is 0.6.
    camera->position = {0.0f, 0.0f, -static_cast<float>(w / 2)};
    camera->target = {0.0f, 0.0f, 0.0f};
    camera->fovFactor = static_cast<float>(h) / static_cast<float>(w);
    camera->tick(0.0, 0.0);
}

void Console::onPresentationChange()
{
    setupCamera();
}

void Console::print(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::wstring line = formatV(fmt, args);
    va_end(args);
    printLine(line);
}

void Console::printLine(const std::wstring& line)
{
    // With no lines scrollIndex is -1, equal to size - 1, so the first line is followed too; a
    // scrolled-back console stays put.
    const bool bFollow = scrollIndex == static_cast<int>(lines.size()) - 1;
    lines.push_back(line);
    if (bFollow)
        scrollIndex = static_cast<int>(lines.size()) - 1;
    if (ovx && ovx->pLogger)
        ovx->pLogger->writeLine(L"> " + line);
}

void Console::tickContents(double, double)
{
    OvxInput* input = ovx ? ovx->pOvxInput : nullptr;
    if (!input)
        return;
    // wasHeld limits the toggle to the tick the grave key goes down; returning skips that tick's
    // typing and scrolling.
    if (!ovx->bRelease && input->isHeld(KEY_LSHIFT) && input->isHeld(KEY_GRAVE) && !input->wasHeld(KEY_GRAVE)) {
        bOpen = !bOpen;
        return;
    }
    if (!bOpen)
        return;

    switch (const int c = input->typedChar) {
    case 0: break;
    case 13: {
        // A copy, so the command stays whole even if executeCommand changes inputLine, which is
        // cleared after it.
        const std::wstring command = inputLine;
        executeCommand(command);
        inputLine.clear();
        break;
    }
    case 8:
        if (!inputLine.empty())
            inputLine.pop_back();
        break;
    default: inputLine.push_back(static_cast<wchar_t>(c)); break;
    }

    // One line per tick while held.
    if (input->isHeld(KEY_PAGE_UP) && scrollIndex > 0)
        --scrollIndex;
    else if (input->isHeld(KEY_PAGE_DOWN) && scrollIndex < static_cast<int>(lines.size()) - 1)
        ++scrollIndex;
}

void Console::renderContents()
{
    FontGDI* font = ovx ? ovx->pDefaultFont : nullptr;
    if (!bOpen || !font)
        return;
    const int h = font->heightPx;
    // With that camera (position.z -400, fovFactor 0.6, target at the origin), left is -400 and
    // bottom is -240.
    const auto left = static_cast<int>(std::trunc(camera->target.x + camera->position.z));
    const auto bottom = static_cast<int>(std::trunc(camera->target.y + camera->fovFactor * camera->position.z));
    // Blinks every eighth of a second: the cursor shows while floor(lastTick * 8) is even.
    const bool bCursor = static_cast<int64_t>(std::trunc(ovx->timer.lastTick * 8.0)) % 2 == 0;
    const std::wstring prompt = format(bCursor ? L"> %s_" : L"> %s", inputLine.c_str());
    font->drawTextAt(static_cast<float>(left), static_cast<float>(bottom + h), 0.0f, 0xFFFFFFFF, 0, prompt);

    int y = bottom + 2 * h;
    for (int i = scrollIndex, drawn = 0; i >= 0 && drawn <= maxVisibleLines; --i, ++drawn, y += h)
        font->drawTextAt(static_cast<float>(left), static_cast<float>(y), 0.0f, 0xFFFFFFFF, 0,
                         lines[static_cast<size_t>(i)]);
}

void Console::executeCommand(const std::wstring& command)
{
    int number = 0;
    double seconds = 0.0;
    const wchar_t* s = command.c_str();
    // Patterns are tried in order and trailing text is ignored, so "debug 3x" sets level 3.
    if (std::swscanf(s, L"debug %d", &number) == 1) {
        if (ovx)
            ovx->debugLevel = number;
    } else if (std::swscanf(s, L"fps %lf", &seconds) == 1 && std::isfinite(seconds) && seconds >= 0.0) {
        if (ovx) {
            ovx->timer.interval = seconds;
            // Equal stamps make Context::engineStep's next difference zero.
            ovx->timer.lastTick = ovx->timer.previousTick = ovx->getTime();
        }
    } else if (std::swscanf(s, L"fontcache %d", &number) == 1) {
        if (ovx && ovx->pOvxGraphics)
            ovx->pOvxGraphics->bEnableFontCache = number != 0;
    } else if (std::swscanf(s, L"rel %d", &number) == 1) {
        if (ovx)
            ovx->bRelease = number != 0;
    } else if (command == L"crash") {
        OVX_FAIL(L"Crash requested.");
    } else if (command == L"crash2") {
        // The crash handler reports it and ends the process.
        std::raise(SIGSEGV);
    } else if (!command.empty()) {
        print(L"Unknown command: %s", command.c_str());
    }
}
