#pragma once
// What holds a running wave open: the live, tangible enemies whose death the
// wave waits for. Harnesses that play waves to their end kill these on the
// server, one at a time, on a fixed script.
class Enemy;
class OvxBase;

// Whether a live enemy under `node` (searched through groups) is essential.
bool holdsEssential(OvxBase* node);
// The first live, tangible enemy under `node` that holds the wave open and
// can die: essential itself with health left, or a body with health whose
// parts hold the wave (a boss's limbs without health of their own). Groups
// without health are searched; anchors carry formations and die with them.
Enemy* firstHolder(OvxBase* node);
