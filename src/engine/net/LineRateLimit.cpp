/*
 * Allows up to five lines in each one-second window that opens at the first call after the
 * previous window, and counts the lines it turns away. That count is handed out by allow or
 * takeHeld once the window has ended. For example, 7 calls within one second give 5 trues and 2
 * suppressed lines, and a call 1.2 s later reports held = 2 before it opens a new window.
 */
#include "engine/net/LineRateLimit.h"

bool LineRateLimit::allow(double now, int& held)
{
    // Taken before the window is reset, while windowStart still marks the window that held the
    // lines back.
    held = takeHeld(now);
    // A clock that has gone backwards also opens a fresh window, so a jump back cannot hold lines
    // back for long.
    if (!bStarted || now - windowStart >= 1.0 || now < windowStart) {
        bStarted = true;
        windowStart = now;
        written = 0;
    }
    if (written < LINES_PER_SECOND) {
        ++written;
        return true;
    }
    ++suppressed;
    return false;
}

int LineRateLimit::takeHeld(double now)
{
    // Nothing is handed out while the current window is still open; the count is cleared only when
    // it is handed out.
    if (suppressed == 0 || (now - windowStart < 1.0 && now >= windowStart))
        return 0;
    const int count = suppressed;
    suppressed = 0;
    return count;
}
