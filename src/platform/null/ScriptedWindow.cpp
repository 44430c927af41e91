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

} // namespace platform
