/*
 * Declares a window whose whole state is plain public fields. Its setters store what the caller
 * passed and its getters return it, and tests read or set the same fields to steer and check
 * behaviour. push appends to the queue that pollEvent drains from the front.
 */
#pragma once
// A window that exists only in memory: tests queue the events it returns.
#include "platform/Window.h"

#include <deque>

namespace platform {

class ScriptedWindow : public Window {
public:
    bool pollEvent(WindowEvent& event) override;
    bool isForeground() const override { return bForeground; }
    void show() override { bShown = true; }
    void setTitle(const std::string& utf8) override { title = utf8; }
    void setClientSize(int w, int h) override
    {
        width = w;
        height = h;
    }
    void getClientSize(int& w, int& h) const override
    {
        w = width;
        h = height;
    }
    void setPosition(int x, int y) override
    {
        left = x;
        top = y;
    }
    bool getWorkArea(int& l, int& t, int& r, int& b) const override;
    void showCursor(bool bShow) override { bCursorShown = bShow; }
    bool warpCursor(int x, int y) override;
    // No native window exists, so a caller that asks for a handle gets nullptr.
    void* nativeHandle() const override { return nullptr; }

    void push(const WindowEvent& event) { queue.push_back(event); }

    std::deque<WindowEvent> queue;
    bool bForeground = true;
    bool bShown = false;
    bool bCursorShown = true;
    bool bWarpAllowed = true;
    // -1 means no warp has succeeded yet; a successful warpCursor overwrites both values.
    int warpX = -1, warpY = -1;
    int width = 100, height = 100;
    int left = 0, top = 0;
    // The work area reported while bHasWorkArea is set.
    bool bHasWorkArea = false;
    int workLeft = 0, workTop = 0, workRight = 0, workBottom = 0;
    std::string title;
};

} // namespace platform
