#pragma once
// One piece of music (or any long sound): the whole file kept in memory and
// decoded while it plays. It can start from a fraction of its length and be
// faded. When the graphics device is lost, and when it is idle, it gives
// back its stream and its memory; after a device loss it resumes at the same
// fraction of its length, unless it was silent or stopped.
#include "engine/core/FileData.h"
#include "engine/core/OvxBase.h"
#include "platform/AudioMixer.h"

#include <string>

class SoundStream : public OvxBase {
public:
    enum { FLAG_LOOP = 1 };

    // Creates the stream at once unless the engine defers loading; then it
    // only checks that the file exists.
    SoundStream(int flags, const std::wstring& fileName);
    ~SoundStream() override;
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Starts from `fraction` (0..1) of the length at full volume, unless it
    // plays already.
    void play(float fraction = 0.0f);
    // v clamped to 0..1; a slide to 0 fades out and then stops the stream.
    // A volume of 0 marks it silent.
    void setVolume(float v, float slide);
    // Stops the stream where it is (creating it first when it was given back).
    void stopChannel();
    // Creates the stream unless it exists, audio is muted, or the file has
    // already been found undecodable.
    void recreateSoundStream();
    // Stops and frees the stream, and frees the file's memory.
    void release();
    void onOVXmodeChange(int oldMode, int newMode) override;
    // Releases a stream that is not playing.
    void purgeIfUnused() override;

    bool isCreated() const { return stream != 0; }
    platform::AudioHandle getStream() const { return stream; }

    FileData sourceData;
    bool bSilent = false;
    float resumeFraction = 0.0f; // where to go on after the device comes back
    std::wstring fileName;
    int flags = 0;
    bool bSavedForceDisk = false;

private:
    platform::AudioHandle stream = 0;
    bool bUndecodable = false;
};
