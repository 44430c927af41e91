#pragma once
// What one process of a two-process game saw, frame by frame: the world view
// the lockstep comparer reads (ids, classes, parents, states, values,
// positions, copies, the replicated generator, the next id), written to a file as
// the frames pass and compared with the other process's file afterwards.
//
// The file is a run of records, native byte order:
//   'N' int32 index, int32 length, the UTF-8 bytes   a class name and its C++
//                                                     name, numbered in order
//                                                     of first use
//   'S' uint32 host, float field left, top, right, bottom, double round
//       trip, double frame step, float heading lead, int32 ships, then per
//       ship: int32 id, uint32 owner host, int32 state, float at x, y,
//       input x, y, recoil value, from, rate, progress, heading; int32
//       riders, then per rider: int32 id, ship id, kind, float offset x, y,
//       slack, unturned, recoil value, from, rate, progress
//                                                     the ships as drawn
//                                                     (DrawnShips.h), of
//                                                     the frame that follows
//   'H' uint32 host, double frame step, int32 game type, uint8 second view,
//       int32 players, then per player: int32 id, uint32 owner host, int32
//       score, lives, missiles, food, uint8 has a ship, int32 power, float
//       heat, uint8 overheated, float ping, the name; uint8 progress shown,
//       float progress; uint8 drawn, and when drawn: int32 player, score,
//       float the heat bars, uint8 grey, int32 the counters, uint8 progress
//       shown, float progress, uint8 scoreboard, int32 column, int32 rows,
//       then per row: int32 player, the name, the value; each text as int32
//       length and the UTF-8 bytes            the heads-up display as drawn
//                                                     and what it is drawn
//                                                     from (DrawnHud.h), of
//                                                     the frame that follows
//   'F' int32 frame, uint8 loose positions, int32 next id, uint64 generator
//       hash, int32 count, then per object: int32 id, class, parent, state,
//       value, buddy; uint8 has position; float x, y, z; uint64 copy
#include <cstdio>
#include <map>
#include <string>

struct DrawnSights;
struct HudSights;
struct WorldView;

class FrameDigest {
public:
    // Writes a new file (check isOpen).
    explicit FrameDigest(const std::string& path);
    ~FrameDigest();
    FrameDigest(const FrameDigest&) = delete;
    FrameDigest& operator=(const FrameDigest&) = delete;

    bool isOpen() const { return file != nullptr; }
    // The view after frame `frame`; with bLoosePositions the comparison
    // leaves positions out from this frame on (the server's say counts).
    // With `sights`, the ships as drawn too, and with `hud` the heads-up
    // display, each compared when both files hold it.
    void write(int frame, bool bLoosePositions, const WorldView& view, const DrawnSights* sights = nullptr,
               const HudSights* hud = nullptr);
    // Flushes and closes the file.
    void close();

    // The first frame at which the client's file differs from the server's,
    // with the objects that differ there (or the ships as drawn, compared as
    // DrawnComparison compares them over UDP), or the frame counts when one
    // file ends early; empty when they agree. `agreed` is the number of frames
    // found equal. With bClientLeft the client's file may end first (it left
    // the game; the server wrote on until it saw it go). With `panels`, the
    // number of frames in which the client's display of its player was
    // compared.
    static std::string firstDifference(const std::string& serverPath, const std::string& clientPath, int& agreed,
                                       bool bClientLeft = false, int* panels = nullptr);

private:
    std::FILE* file = nullptr;
    std::map<std::wstring, int> classIndex;
};
