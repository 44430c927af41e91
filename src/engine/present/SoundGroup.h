#pragma once
// Alternative sounds for one event (the variants of a hit or a shout), with a
// shortest interval for the whole group. Gameplay asks pick() for a sound
// each time the event happens and plays what it gets: with three members or
// more the same sound never comes twice in a row, and within the interval
// the answer is a sound that stays silent when played.
#include "engine/core/BasicLink.h"
#include "engine/core/OvxBase.h"

#include <string>

class OvxBasePointer;
class Sound;

class SoundGroup : public OvxBase {
public:
    explicit SoundGroup(double minInterval);

    // Appends a member (not owned) and gives it the group's interval.
    void add(Sound* sound);
    // The member to play now. An empty group is a fatal error.
    Sound* pick();

    // Makes a group, registers it under `groupName`, and adds the registered
    // sounds named `baseName` followed by 1, 2, 3 ... while they exist. At
    // least the first must exist.
    static SoundGroup* create(const std::wstring& groupName, const std::wstring& baseName, double minInterval);

    double minInterval; // seconds
    // Its children are OvxBasePointers to the member Sounds, in the order added.
    BasicLink sounds;
    OvxBasePointer* pLastPicked = nullptr;
    // Engine seconds of the last pick allowed to sound; the first pick always is.
    double lastPlayTime = -1.0e9;
};
