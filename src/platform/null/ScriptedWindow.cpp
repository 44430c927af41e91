/*
 * Implements the window calls that can fail or that consume events, using fields that tests set.
 * Events leave the queue oldest first. Cursor warps and work-area queries fail while their flags
 * say so, and they leave their outputs untouched when they fail.
 */
#include "platform/null/ScriptedWindow.h"

namespace platform {

bool ScriptedWindow::pollEvent(WindowEvent& event)
{
    if (queue.empty())
        return false;
    event = queue.front();
    queue.pop_front();
    return true;
}

bool ScriptedWindow::warpCursor(int x, int y)
{
    if (!bWarpAllowed)
        return false;
    warpX = x;
    warpY = y;
    return true;
}

bool ScriptedWindow::getWorkArea(int& l, int& t, int& r, int& b) const
{
    if (!bHasWorkArea)
        return false;
    l = workLeft;
    t = workTop;
    r = workRight;
    b = workBottom;
    return true;
}

} // namespace platform
