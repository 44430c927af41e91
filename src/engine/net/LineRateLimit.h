#pragma once
// Lets the first few log lines of one kind through in each second and counts
// the rest, so that traffic from anyone (handshake datagrams cost nothing to
// send) cannot grow the log faster than a trickle. The count held back is
// handed out once, at the first call after its second has passed.

class LineRateLimit {
public:
    static constexpr int LINES_PER_SECOND = 5;

    // True when a line may be written at `now` (seconds). `held` receives
    // the number of lines held back in the second that has just ended, once;
    // otherwise 0.
    bool allow(double now, int& held);
    // The lines held back in a second that has ended by `now`, once; else 0.
    int takeHeld(double now);

private:
    double windowStart = 0.0;
    int written = 0;
    int suppressed = 0;
    bool bStarted = false;
};
