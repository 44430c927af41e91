/*
 * Streams one file through the mixer from bytes held in sourceData, which are unpurged while the
 * stream exists and purged on release. recreateSoundStream builds the stream lazily, and every
 * public call that needs it tries this first. A freeze saves the playback position as a fraction
 * of the length and releases the stream. A return to normal mode resumes playback from that
 * fraction.
 */
#include "engine/present/SoundStream.h"

#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResidentBytes.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/ForceDiskScope.h"
#include "engine/present/OvxAudio.h"

#include <algorithm>

namespace {

platform::AudioMixer* serviceMixer()
{
    return ovx && ovx->pOvxAudio ? &ovx->pOvxAudio->getMixer() : nullptr;
}

} // namespace

SoundStream::SoundStream(int f, const std::wstring& name)
    : sourceData(FileData::DEFERRABLE, name), fileName(name), flags(f)
{
    if (FileManager* fm = audioFileManager())
        bSavedForceDisk = fm->bForceDisk;
    // While loading is deferred, the file data has checked that the file exists.
    if (!(ovx && ovx->bDeferredLoading))
        recreateSoundStream();
}

SoundStream::~SoundStream()
{
    release();
}

void SoundStream::recreateSoundStream()
{
    // Without a mixer, both fields stay unchanged, so a later call tries again.
    if (stream != 0 || bUndecodable)
        return;
    platform::AudioMixer* mixer = OvxAudio::activeMixer();
    if (!mixer)
        return;
    {
        ForceDiskScope mode(bSavedForceDisk);
        // The saved disk mode applies only while the bytes are loaded.
        sourceData.unpurge();
    }
    // The bytes are counted before creation and taken back on failure, so streamBytes counts only
    // live streams.
    streamBytes += sourceData.getSize();
    // The mixer reads the stream from sourceData's bytes while it plays.
    stream = mixer->createStream(sourceData.getData(), static_cast<size_t>(sourceData.getSize()),
                                 (flags & FLAG_LOOP) ? platform::AUDIO_LOOP : 0u);
    if (stream == 0) {
        bUndecodable = true;
        OVX_LOG(L"'%s' cannot be played: %s", fileName.c_str(),
                OvxAudio::getBASSErrorString(mixer->getLastError()).c_str());
        streamBytes -= sourceData.getSize();
        // bUndecodable stops every later attempt, so the bytes are not kept.
        sourceData.purge();
    }
}

void SoundStream::release()
{
    if (stream != 0) {
        // The subtraction comes while sourceData still has its size, before the purge below.
        streamBytes -= sourceData.getSize();
        if (platform::AudioMixer* mixer = serviceMixer()) {
            mixer->stop(stream);
            mixer->freeStream(stream);
        }
        stream = 0;
    }
    // sourceData is purged even when no stream exists.
    sourceData.purge();
}

void SoundStream::play(float fraction)
{
    if (stream == 0)
        recreateSoundStream();
    platform::AudioMixer* mixer = OvxAudio::activeMixer();
    // A stream that is already playing keeps its position and volume.
    if (mixer && mixer->isActive(stream) == platform::AUDIO_PLAYING)
        return;
    // The volume goes back to full before a restart, undoing an earlier fade or silence.
    setVolume(1.0f, 0.0f);
    bSilent = false;
    if (!mixer || stream == 0)
        return;
    const int64_t length = mixer->getLength(stream);
    int64_t start = 0;
    // Fractions above 1 are capped, and 0 or less starts at the beginning: a length of 1000000 at
    // fraction 0.25 starts at 250000.
    if (length > 0 && fraction > 0.0f)
        start = static_cast<int64_t>(static_cast<double>(length) * std::min(fraction, 1.0f));
    // Placed before it starts, so that not a frame of the beginning is heard.
    mixer->setPosition(stream, start);
    mixer->play(stream, false);
}

void SoundStream::setVolume(float v, float slide)
{
    if (stream == 0)
        recreateSoundStream();
    v = std::clamp(v, 0.0f, 1.0f);
    // bSilent is kept even without a stream, so a freeze records no position for a stream set
    // silent.
    bSilent = v == 0.0f;
    platform::AudioMixer* mixer = OvxAudio::activeMixer();
    if (!mixer || stream == 0)
        return;
    // A slide to 0 aims at -0.001, as in SoundChannel::setVolume, rather than at 0.
    if (slide == 0.0f)
        mixer->setAttribute(stream, platform::AudioAttribute::VOLUME, v);
    else
        mixer->slideAttribute(stream, platform::AudioAttribute::VOLUME, bSilent ? -0.001f : v,
                              static_cast<int>(static_cast<double>(slide) * 1000.0));
}

void SoundStream::stopChannel()
{
    if (stream == 0)
        recreateSoundStream();
    platform::AudioMixer* mixer = OvxAudio::activeMixer();
    if (mixer && stream != 0)
        mixer->stop(stream);
}

void SoundStream::onOVXmodeChange(int oldMode, int newMode)
{
    if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN) {
        platform::AudioMixer* mixer = serviceMixer();
        if (stream != 0 && mixer) {
            const int64_t length = mixer->getLength(stream);
            // Only an audible playback with a known length is remembered; a stopped or silent one
            // is not resumed.
            if (mixer->isActive(stream) != platform::AUDIO_STOPPED && !bSilent && length > 0) {
                double at = static_cast<double>(mixer->getPosition(stream)) / static_cast<double>(length);
                resumeFraction = static_cast<float>(std::clamp(at, 0.0, 1.0));
            }
        }
        release();
    } else if (oldMode == MODE_PAUSED && newMode == MODE_OK) {
        // A fraction of 0 means there is nothing to resume. It is cleared after use so that a
        // later pause does not replay it.
        if (resumeFraction > 0.0f) {
            play(resumeFraction);
            resumeFraction = 0.0f;
        }
    }
}

void SoundStream::purgeIfUnused()
{
    if (stream == 0)
        return;
    platform::AudioMixer* mixer = serviceMixer();
    // Paused and stopped streams both count as unused.
    if (!mixer || mixer->isActive(stream) != platform::AUDIO_PLAYING)
        release();
}
