// The yardstick of frame pacing: how many frame intervals this machine keeps
// on the beat when a frame's work never changes. Each frame the main thread
// computes for MAIN_MS, then hands WORK_MS of thread time, cut into 160
// pieces (the bins of a scene), to one worker per core this process may use
// (as the software rasteriser does) and waits for them. The frame is counted
// shown there, where the engine presents, against the period as the engine
// counts it; then it sleeps to the deadline as the engine's frame timer
// does, one period after the end of the previous wait. A late interval here
// is the machine's (its scheduler, other processes, the host of a virtual
// machine), not a program's.
//
//   machine_pacing [FRAMES [MAIN_MS [WORK_MS [PERIOD_MS]]]]
//
// Defaults: 2100 frames (35 s), 2.3 ms, 15 thread-ms and 10 ms: what the
// game's replay of wave 82 takes per frame under Mesa's software rasteriser.
// The work is counted in loop rounds measured once at start, so a worker
// held up takes longer, as a rasteriser's thread would.
#include "engine/core/FrameIntervals.h"
#include "platform/System.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int PIECES = 160;
constexpr size_t TILE_WORDS = 4096; // 16 KiB: a 64 x 64 tile of 32-bit pixels

// One round: a pass over a tile, reading and writing it.
void workRounds(std::vector<uint32_t>& tile, int64_t rounds)
{
    for (int64_t r = 0; r < rounds; ++r)
        for (size_t i = 0; i < tile.size(); ++i)
            tile[i] = tile[i] * 1664525u + 1013904223u;
}

// Rounds in a millisecond: the best of several short measurements.
double roundsPerMs()
{
    std::vector<uint32_t> tile(TILE_WORDS, 1);
    double best = 0;
    for (int i = 0; i < 20; ++i) {
        const double start = platform::monotonicSeconds();
        workRounds(tile, 50);
        const double ms = (platform::monotonicSeconds() - start) * 1000.0;
        if (ms > 0)
            best = std::max(best, 50 / ms);
    }
    return best;
}

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

// Workers that share each frame's pieces; the main thread waits for all.
class Pool {
public:
    Pool(int threads, int64_t roundsPerPiece) : rounds(roundsPerPiece)
    {
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([this] { run(); });
    }
    ~Pool()
    {
        {
            std::lock_guard lock(mutex);
            bStop = true;
        }
        wake.notify_all();
        for (std::thread& t : workers)
            t.join();
    }
    void frame()
    {
        {
            std::lock_guard lock(mutex);
            next = 0;
            busy = static_cast<int>(workers.size());
            ++generation;
        }
        wake.notify_all();
        std::unique_lock lock(mutex);
        done.wait(lock, [this] { return busy == 0; });
    }

private:
    void run()
    {
        std::vector<uint32_t> tile(TILE_WORDS, 1);
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return bStop || generation != seen; });
                if (bStop)
                    return;
                seen = generation;
            }
            while (next.fetch_add(1) < PIECES)
                workRounds(tile, rounds);
            std::lock_guard lock(mutex);
            if (--busy == 0)
                done.notify_one();
        }
    }

    const int64_t rounds;
    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable wake, done;
    std::atomic<int> next{0};
    int busy = 0;
    uint64_t generation = 0;
    bool bStop = false;
};

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 2100;
    const double mainMs = argc > 2 ? std::atof(argv[2]) : 2.3;
    const double workMs = argc > 3 ? std::atof(argv[3]) : 15.0;
    const double period = (argc > 4 ? std::atof(argv[4]) : 10.0) / 1000.0;
    if (frames < 2 || mainMs < 0 || workMs < 0 || period <= 0) {
        std::fprintf(stderr, "usage: machine_pacing [FRAMES [MAIN_MS [WORK_MS [PERIOD_MS]]]]\n");
        return 2;
    }
    const double perMs = roundsPerMs();
    const int threads = usableCores();
    const auto mainRounds = static_cast<int64_t>(mainMs * perMs);
    const auto pieceRounds = static_cast<int64_t>(workMs * perMs / PIECES);
    std::vector<uint32_t> tile(TILE_WORDS, 1);
    Pool pool(threads, pieceRounds);
    FrameIntervals intervals, firstSecond;
    // The frames of the first second: 99 intervals at 10 ms, as the program counts them.
    const int firstFrames = static_cast<int>(1.0 / period);
    double lastWaitEnd = platform::monotonicSeconds();
    double worked = 0; // seconds of the frames' work, waits left out
    for (int f = 0; f < frames; ++f) {
        const double start = platform::monotonicSeconds();
        workRounds(tile, mainRounds);
        pool.frame();
        const double shown = platform::monotonicSeconds();
        worked += shown - start;
        intervals.frameShown(shown, period);
        if (f < firstFrames)
            firstSecond.frameShown(shown, period);
        // The engine's timer: the deadline is one period after the end of
        // the previous wait, however late that wait ended.
        const double deadline = lastWaitEnd + period;
        if (deadline > platform::monotonicSeconds())
            platform::sleepUntil(deadline);
        lastWaitEnd = platform::monotonicSeconds();
    }
    std::printf("machine pacing: %.2f %% of %d intervals within 1 ms of %.0f ms, first second %.2f %% of %d (main "
                "%.1f ms, workers %.1f thread-ms on %d threads: %.1f ms of work a frame on average)\n",
                intervals.percentWithin(), intervals.count(), period * 1000.0, firstSecond.percentWithin(),
                firstSecond.count(), mainMs, workMs, threads, worked / frames * 1000.0);
    return 0;
}
