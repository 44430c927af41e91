#pragma once
// The chunk stream of the supernova waves: one timed-release group in the
// enemy layer holding `count` chunks of the largest size, each waiting
// beyond the right edge at a height drawn over the whole field and rushing
// left at `speed` once let out, one every `interval` seconds.
class WaveScript;

void buildSupernovaStream(WaveScript& s, int count, float speed, double interval);

// Both supernova classes' start: the banner, then the field turned to
// scroll sideways and zoomed out threefold.
class Wave;
void supernovaView(Wave& wave);
