#pragma once
// The scroll steering of a wave that turns the scroll direction every so
// often: the server's clocks and its decision when the next turn is due.
// Only the server turns the scroll (the controller sends the turn); these
// clocks are server bookkeeping, never replicated, and stay 0 on clients.
class ScrollTurns {
public:
    explicit ScrollTurns(double interval) : turnInterval(interval) {}

    // On the server: advances the clocks by dt and answers whether a turn
    // is due now. A due turn restarts the timer at 0: the surplus is
    // dropped, so a long frame gives one turn. On clients: false, and the
    // clocks stay as they are.
    bool serverTurnDue(double dt);
    // The controller's scroll turns to `angle` (radians) at `rate` (of the
    // turn a second); nothing without a controller.
    static void turnScroll(float angle, float rate);

    // Seconds.
    double turnTimer = 0.0;
    double turnInterval;
    double runTime = 0.0;
};
