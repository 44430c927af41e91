#pragma once
// Where the time of the frames shown in a stretch of time went: the
// stretch's own interval count, and the phases of each frame whose interval
// missed the target. Seconds.
#include "engine/core/FrameIntervals.h"

#include <cstdint>
#include <string>
#include <vector>

class FramePhaseLog {
public:
    // One frame's work between the end of the previous present and the end
    // of its own.
    struct Phases {
        double before = 0;  // input, audio and the window's events, before the tick
        double tick = 0;    // the screens' tick and the console (a wave's build included)
        double build = 0;   // of which building a wave and making its device textures ahead
        double built = 0;   // of which making those textures
        int numBuilt = 0;
        double render = 0;  // the screen tree drawn (device textures made on first use included)
        double loads = 0;   // of which making device textures on first use
        int numLoads = 0;
        double finish = 0;  // overlay, console and the scene's end (the rasteriser finishing)
        double wait = 0;    // for the frame timer
        double present = 0; // the picture shown
        uint64_t pageFaults = 0; // memory pages the frame's thread touched for the first time
    };

    // The long frames kept at most; later ones are only counted.
    static constexpr int MAX_KEPT = 120;

    // Counts the frames shown from the next one until `span` seconds later;
    // that first frame starts the count (the time spent on building what
    // they show, before it, is not theirs).
    void start(double span);
    // A frame's work begins: the device textures it makes count from here.
    void frameStarted();
    // A device texture named `name` was made and filled in `seconds`: on
    // first use, or ahead inside a build.
    void textureMade(double seconds, const std::wstring& name);
    // A build (a wave's objects made and their device textures made ahead)
    // for as long as it lives: its time and what it makes count under the
    // build's phase, not the first uses'.
    class Building {
    public:
        explicit Building(FramePhaseLog& log);
        ~Building();
        Building(const Building&) = delete;
        Building& operator=(const Building&) = delete;

    private:
        FramePhaseLog& log;
        double started;
    };
    // Every frame shown, at `time`, whether or not a stretch is being
    // counted: the interval since the previous frame counts against
    // `target` while it ends inside the stretch. The textures made since
    // frameStarted go into its phases.
    void frameShown(double time, double target, Phases phases);

    const FrameIntervals& intervals() const { return counted; }
    // The summary of the stretch, then one line per long frame kept:
    // "frame 12: 41.3 ms: before 0.1, tick 2.0 (build 0.0, 0 made 0.0), render 35.2 (3 loads 20.1), finish 3.0,
    // wait 0.0, present 1.0, page faults 12; first used: chick, key, coin" (the textures made on first use, when
    // any).
    std::vector<std::wstring> report() const;

private:
    struct Kept {
        int index;       // of the frame in the stretch, from 1
        double interval; // seconds
        Phases phases;
        std::vector<std::wstring> firstUsed; // the textures made on first use
    };
    int numMade = 0;        // device textures made on first use since the frame started
    double madeTime = 0.0;  // seconds spent on them
    std::vector<std::wstring> madeNames;
    int buildDepth = 0;     // builds under way (one inside another counts once)
    int numBuilt = 0;       // device textures made ahead by builds since the frame started
    double builtTime = 0.0; // seconds spent on them
    double buildTime = 0.0; // seconds spent on builds since the frame started
    double lastShown = -1.0; // negative: nothing shown yet
    double pendingSpan = 0.0; // of a stretch started before its first frame
    double end = -1.0;       // the stretch's end; negative: none being counted
    int numShown = 0;        // frames shown in the stretch
    FrameIntervals counted;
    std::vector<Kept> kept;
};

// The running engine's: its frame records every frame shown, a texture every
// device texture it makes, a wave its build, and a game's screens start a
// stretch.
extern FramePhaseLog framePhases;
