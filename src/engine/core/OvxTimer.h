#pragma once
// Paces frames: after each frame waits until one interval has passed since
// the end of the previous wait. Times are engine seconds.
class OvxTimer {
public:
    // Waits for the deadline (one interval after lastTick), then moves the
    // tick times on. A frame longer than the interval does not wait.
    void wait();
    // Both tick times become `now`; used whenever the interval is set anew.
    void restart(double now);

    double lateness = 0.0; // how far the end of the last wait was after its deadline
    double lastTick = 0.0;
    double previousTick = 0.0;
    double interval = 0.001; // target frame time
};
