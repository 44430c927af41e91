#pragma once
// The start operations that several wave classes share. Each runs on every
// machine inside the wave's start; what it sets after Wave::start (the
// play-field scale, the scroll angle) still counts, because the controller
// reads the fields once start has run. A class with a shared start
// overrides start with one line:
//
//   void start() override { runWaveStart(*this, WaveStart::SafeZone); }
#include "game/waves/WaveIndex.h"

class Wave;

// Wave::start alone for Base, PlainOwn, Unlisted and Supernova (the
// supernova classes have their own).
void runWaveStart(Wave& wave, WaveStart kind);
// The start the wave's row in the index names (Wave::start for a class
// without a row):
//
//   void start() override { runIndexedStart(*this); }
void runIndexedStart(Wave& wave);
