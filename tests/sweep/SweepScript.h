#pragma once
// The fixed script the campaign sweeps play a wave by, in one process and
// over two. The server kills, one at a time a few frames apart, the enemies
// in play that hold the wave open; the ships are shielded and the enemies'
// attack timers held, so no death interrupts a run. A wave whose enemies
// leave by themselves, or whose boss has a timed phase, simply runs on
// until its own end.
class GameController;
class MyRootObject;

struct SweepScript {
    static constexpr double LIMIT = 400.0; // seconds of play before a wave counts as stuck
    static constexpr int GAP = 6;          // frames between two kills

    // Server code: the campaign makes wave `number` and starts it.
    static void startWave(GameController& gc, int number);
    // Server code before each frame of the run.
    void beforeFrame(MyRootObject& root);
    // After a frame, on any machine: whether the campaign has left the wave
    // it formed.
    bool waveOver(GameController& gc);

    int kills = 0;
    int running = 0; // frames the formed wave has run
    bool bFormed = false;
};

// Whether a class of the game makes wave `number`.
bool waveIsBuilt(int number);
