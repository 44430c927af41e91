#pragma once
// What the network statistics display shows, built by the role and drawn by
// whoever installs the painter (NetRole::statsPainter): lines of text from a
// position downwards, then graphs of the traffic history.
#include <string>
#include <utility>
#include <vector>

struct NetStatsView {
    struct Line {
        float gap; // units to move down before this line
        std::wstring text;
    };
    struct Graph {
        float left = 0, top = 0, right = 0, bottom = 0;
        std::wstring caption;
        // One point per history window, oldest first; empty when fewer than
        // two windows exist (nothing is drawn then).
        std::vector<std::pair<float, float>> points;
        int maxValue = 0;  // the highest value, cut to an integer, shown at (left, top)
        int lastValue = 0; // the last finished window, shown at its point (the one before the last)
        static constexpr unsigned COLOUR = 0xFFFFFF00;
    };

    float x = 0, y = 0, z = 0;
    std::vector<Line> lines;
    std::vector<Graph> graphs;
};
