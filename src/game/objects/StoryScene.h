#pragma once
// One scene of a story-scene queue as the queue tables name it: the scene's
// class (registered by the story library under the id of its name) and, for
// the star map, the leg of the journey, whether the map spins and the music
// stream it starts (null for none).
#include <cstdint>

struct StoryScene {
    const wchar_t* className = nullptr;
    int mapLeg = -1; // the star map's leg; -1 for every other scene
    bool bSpin = false;
    const wchar_t* music = nullptr;
};

// The construct entry of the story scenes, filled by the scene classes of
// the story library and used through createHigher by the overlay stack.
// A scene is local to its machine: it is never registered or replicated.
class StorySceneEntry {
public:
    StorySceneEntry() = default;
    virtual ~StorySceneEntry() = default;
    StorySceneEntry(const StorySceneEntry&) = delete;
    StorySceneEntry& operator=(const StorySceneEntry&) = delete;

    // Called once, right after the scene is made, with its table entry.
    virtual void setupScene(const StoryScene& scene) = 0;
};
