#pragma once
// The construct entry of the enemies a splitting group makes of its dying
// members (infinite chicks, chick bosses, astronauts, chickens, chicks),
// filled by their classes in the enemies and bosses libraries and used
// through createHigher (HigherClass.h). The caller creates the enemy and
// registers it, then calls initSplitSpawn, which sends the enemy's own init
// call.
class SplitSpawnEntry {
public:
    SplitSpawnEntry() = default;
    virtual ~SplitSpawnEntry() = default;
    SplitSpawnEntry(const SplitSpawnEntry&) = delete;
    SplitSpawnEntry& operator=(const SplitSpawnEntry&) = delete;

    // Sends the enemy's init call; a chick boss takes `colourIndex` with it,
    // the others ignore it.
    virtual void initSplitSpawn(int colourIndex) = 0;
    // A chicken sends its skin call (skin, frame) and then its look-mode
    // call; other kinds ignore it.
    virtual void setSplitLook(int skin, int frame, int lookMode)
    {
        (void)skin;
        (void)frame;
        (void)lookMode;
    }
};
