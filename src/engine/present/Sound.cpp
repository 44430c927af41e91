/*
 * Owns one decoded sample in the mixer and starts playbacks of it through short-lived
 * SoundChannels. recreateSound decodes lazily: on construction unless loading is deferred, and
 * again before any play after a release. release gives the sample back and keeps the soundBytes
 * total in step. A file that fails to decode is marked once and never tried again.
 */
#include "engine/present/Sound.h"

#include "engine/core/FileData.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResidentBytes.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/ForceDiskScope.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/PlatformCheck.h"
#include "engine/present/SoundChannel.h"

OVX_DEFINE_CLASS_NO_FACTORY(Sound, OvxBase)

namespace {

// The service's mixer, muted or not: a loaded sample is given back to it.
platform::AudioMixer* serviceMixer()
{
    // Null when the engine or its audio service is absent.
    return ovx && ovx->pOvxAudio ? &ovx->pOvxAudio->getMixer() : nullptr;
}

} // namespace

Sound::Sound(int f, int maxPlaybacks, const std::wstring& name)
    : fileName(name), flags(f), savedMaxPlaybacks(maxPlaybacks)
{
    if (FileManager* fm = audioFileManager())
        bSavedForceDisk = fm->bForceDisk;
    if (ovx && ovx->bDeferredLoading)
        verifyAudioFile(fileName);
    else
        recreateSound();
}

Sound::~Sound()
{
    release();
}

void Sound::recreateSound()
{
    if (sample != 0 || bUndecodable)
        return;
    // Without an active mixer, sample stays 0 and bUndecodable stays false, so the next use tries
    // again.
    platform::AudioMixer* mixer = OvxAudio::activeMixer();
    if (!mixer)
        return;
    platform::AudioHandle loaded;
    {
        // The saved disk mode applies only while the file is read and handed to the mixer.
        ForceDiskScope mode(bSavedForceDisk);
        FileData file(0, fileName);
        loaded = mixer->loadSample(file.getData(), static_cast<size_t>(file.getSize()), savedMaxPlaybacks,
                                   (flags & FLAG_LOOP) ? platform::AUDIO_LOOP : 0u);
    }
    if (loaded == 0) {
        // A damaged file plays nothing; it is not read again every time.
        bUndecodable = true;
        OVX_LOG(L"'%s' cannot be played: %s", fileName.c_str(),
                OvxAudio::getBASSErrorString(mixer->getLastError()).c_str());
        return;
    }
    OVX_CHECK_CALL(mixer->getSampleInfo(loaded, info), OvxAudio::getBASSErrorString(mixer->getLastError()),
                   L"BASS_SampleGetInfo(pSample,&info)");
    sample = loaded;
    // This is added only after a successful decode, and release subtracts the same lengthBytes, so
    // the total counts loaded samples only.
    soundBytes += static_cast<int32_t>(info.lengthBytes);
}

void Sound::release()
{
    if (sample == 0)
        return;
    if (platform::AudioMixer* mixer = serviceMixer())
        mixer->freeSample(sample);
    // The subtraction comes before info is reset, since the reset would clear lengthBytes.
    soundBytes -= static_cast<int32_t>(info.lengthBytes);
    sample = 0;
    info = platform::AudioSampleInfo();
}

void Sound::startOrDrop(SoundChannel& channel)
{
    const double now = ovx ? ovx->getTime() : 0.0;
    // With minInterval 0.1 and the last start at 5.0, a call at 5.05 stops the channel and a call
    // at 5.1 plays.
    if (now >= lastPlayTime + minInterval) {
        channel.play();
        lastPlayTime = now;
        // This keeps the channel's destructor from stopping the playback when the local
        // SoundChannel goes out of scope.
        channel.bLeavePlaying = true;
    } else {
        channel.stop();
    }
}

void Sound::play()
{
    if (!isLoaded())
        recreateSound();
    SoundChannel channel(this);
    // r scales the pitch spread. With pitchLow -0.1, pitchHigh 0.1 and r = 0.5 the ratio is 1.0,
    // which SoundChannel reads as a ratio because it is not above 100.
    const double r = static_cast<double>(privateRandomStep() >> 16) / 65536.0;
    channel.setFrequency(static_cast<float>(1.0 + pitchLow + r * (pitchHigh - pitchLow)), 0.0f);
    startOrDrop(channel);
}

void Sound::playAtPitch(float frequency)
{
    if (!isLoaded())
        recreateSound();
    SoundChannel channel(this);
    channel.setFrequency(frequency, 0.0f);
    startOrDrop(channel);
}

void Sound::onOVXmodeChange(int oldMode, int newMode)
{
    // Only the change from paused to frozen gives the sample back; the next play decodes it again.
    if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN)
        release();
}

void Sound::purgeIfUnused()
{
    if (sample == 0)
        return;
    platform::AudioMixer* mixer = serviceMixer();
    // A missing service mixer also counts as unused.
    if (!mixer || mixer->getSampleChannels(sample) <= 0)
        release();
}
