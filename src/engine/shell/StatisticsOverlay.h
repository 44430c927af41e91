#pragma once
// The frame statistics drawn over everything while the engine's debugLevel
// is set: bit 1 the frame rate line, bit 2 the timing, counter, memory and
// input lines, bit 4 the frame-time and memory graphs. Laid out in the
// console's view (viewport pixels) with the default font.
class Ovx;

// `audioLoad`: the mixer's CPU load in percent.
void drawStatisticsOverlay(Ovx& e, double audioLoad);
