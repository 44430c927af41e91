/*
 * Starts the audio output and owns the mixer behind it. The constructor reads its settings from
 * the configuration, writing defaults for missing keys. It builds a mixer at the chosen rate,
 * lists the output devices and opens the first one that works, falling back to device 0 muted. The
 * destructor saves the rate and closes the output before dropping the mixer. Mode changes pause
 * and restart mixing, the music slot keeps at most one stream playing, and activeMixer hands out
 * the mixer only while sound is on.
 */
#include "engine/present/OvxAudio.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/PlatformCheck.h"
#include "engine/present/SoundStream.h"
#include "platform/AudioMixer.h"
#include "platform/AudioOutput.h"

OVX_DEFINE_CLASS_NO_FACTORY(OvxAudio, OvxAudio)

namespace {

const wchar_t* const SECTION = L"OvxAudio";
constexpr int DEFAULT_FREQUENCY = 22050;
// Rates outside this range are typing errors in the configuration file.
constexpr int MIN_FREQUENCY = 8000;
constexpr int MAX_FREQUENCY = 192000;

// A missing key is written with its default before reading, so the configuration afterwards lists
// it; a stored value wins over the default.
int userInt(MemoryIniFile& cfg, const wchar_t* key, int def)
{
    if (!cfg.exists(SECTION, key))
        cfg.setInt(SECTION, key, def);
    return cfg.getInt(SECTION, key);
}

bool userBool(MemoryIniFile& cfg, const wchar_t* key, bool def)
{
    if (!cfg.exists(SECTION, key))
        cfg.setBool(SECTION, key, def);
    return cfg.getBool(SECTION, key);
}

} // namespace

OvxAudio::OvxAudio(std::unique_ptr<platform::AudioOutput> out) : output(std::move(out))
{
    OVX_LOG(L"Starting...");
    // Without an output every later call would have no object, so a silent one stands in.
    if (!output)
        output = platform::createSilentAudioOutput();
    // Without a configuration the fields keep their initial values.
    if (ovx && ovx->pConfiguration) {
        MemoryIniFile& cfg = *ovx->pConfiguration;
        bNoAudio = userBool(cfg, L"bNoAudio", false);
        frequency = userInt(cfg, L"frequency", DEFAULT_FREQUENCY);
        numChannels = userInt(cfg, L"channels", 32);
    }
    // For example, 4410 typed for 44100 is below 8000 and becomes 22050.
    if (frequency < MIN_FREQUENCY || frequency > MAX_FREQUENCY) {
        OVX_LOG(L"frequency=%d cannot be used; using %d.", frequency, DEFAULT_FREQUENCY);
        frequency = DEFAULT_FREQUENCY;
    }

    const uint32_t version = platform::AUDIO_INTERFACE_VERSION;
    OVX_LOG(L"Using BASS version %08x", version);
    OVX_ASSERT_TEXT(version >= 0x02040A08, L"BASS_GetVersion()>=0x02040a08");
    // The mixer must exist before any open, which is handed it.
    mixer = std::make_unique<platform::AudioMixer>(frequency);

    OVX_LOG(L"Available audio devices: ");
    OVX_LOG(L"-1.  (default device)");
    int numDevices = 0;
    platform::AudioDeviceInfo info;
    // Devices are asked for from 0 up until one is refused; numDevices ends as the count.
    while (output->getDeviceInfo(numDevices, info)) {
        std::wstring driver = info.driver.empty() ? L"none" : utf8ToWide(info.driver);
        OVX_LOG(L"%d.  %s (driver=%s) flags=%s %s %s", numDevices, utf8ToWide(info.name).c_str(), driver.c_str(),
                (info.flags & platform::AUDIO_DEVICE_ENABLED) ? L"ENABLED" : L"",
                (info.flags & platform::AUDIO_DEVICE_DEFAULT) ? L"DEFAULT" : L"",
                (info.flags & platform::AUDIO_DEVICE_INIT) ? L"INIT" : L"");
        ++numDevices;
    }

    bool bOpen = false;
    if (bNoAudio) {
        OVX_LOG(L"Sound has been muted.");
    } else {
        OVX_LOG(L"Creating audio: %d Hz.", frequency);
        // The default device first, then every listed one but the silent one.
        for (int device = -1; device < numDevices && !bOpen; device = device == -1 ? 1 : device + 1) {
            OVX_LOG(L"Attempting to initialize device %d...", device);
            int rc = output->open(device, frequency, mixer.get());
            if (rc == platform::AUDIO_OK) {
                OVX_LOG(L"...success!");
                bOpen = true;
            } else {
                OVX_LOG(L"... failed with '%s'", getBASSErrorString(rc).c_str());
            }
        }
        // Failing every device counts as muted, so activeMixer returns null.
        if (!bOpen)
            bNoAudio = true;
    }
    // Both muted cases end here: device 0 still gets the mixer, and failure to open even it is
    // reported with the error's name.
    if (!bOpen) {
        OVX_LOG(L"Attempting to initialize device 0 (mute)...");
        int rc = output->open(0, frequency, mixer.get());
        OVX_CHECK_CALL(rc == platform::AUDIO_OK, getBASSErrorString(rc),
                       L"BASS_Init(0,frequency,BASS_DEVICE_3D,ovx->hWindowHandle,NULL)");
    }
    dumpInfo();
    OVX_LOG(L"Started.");
}

OvxAudio::~OvxAudio()
{
    // A rate corrected above is written back over the bad entry.
    if (ovx && ovx->pConfiguration)
        ovx->pConfiguration->setInt(SECTION, L"frequency", frequency);
    // The device's thread stops pulling before the mixer goes.
    output->close();
    output.reset();
    mixer.reset();
}

void OvxAudio::onOVXmodeChange(int oldMode, int newMode)
{
    // Only steps between MODE_OK and MODE_PAUSED change mixing; any other step, such as to
    // MODE_FROZEN, is ignored here.
    if (oldMode == MODE_OK && newMode == MODE_PAUSED)
        mixer->pauseOutput();
    else if (oldMode == MODE_PAUSED && newMode == MODE_OK)
        mixer->startOutput();
}

SoundStream* OvxAudio::getMusic() const
{
    return static_cast<SoundStream*>(currentMusic.target);
}

void OvxAudio::setMusic(SoundStream* stream)
{
    SoundStream* current = getMusic();
    // Setting the playing stream again does nothing, so it is not restarted.
    if (stream == current)
        return;
    // The old stream stops before the slot changes; null only stops the music.
    if (current)
        current->stopChannel();
    currentMusic.set(stream);
    // A new stream plays from 0.
    if (stream)
        stream->play(0.0f);
}

std::wstring OvxAudio::getBASSErrorString(int code)
{
    struct Name {
        int code;
        const wchar_t* name;
    };
    static const Name names[] = {
        {0, L"BASS_OK"},
        {1, L"BASS_ERROR_MEM"},
        {2, L"BASS_ERROR_FILEOPEN"},
        {3, L"BASS_ERROR_DRIVER"},
        {4, L"BASS_ERROR_BUFLOST"},
        {5, L"BASS_ERROR_HANDLE"},
        {6, L"BASS_ERROR_FORMAT"},
        {7, L"BASS_ERROR_POSITION"},
        {8, L"BASS_ERROR_INIT"},
        {9, L"BASS_ERROR_START"},
        {14, L"BASS_ERROR_ALREADY"},
        {18, L"BASS_ERROR_NOCHAN"},
        {19, L"BASS_ERROR_ILLTYPE"},
        {20, L"BASS_ERROR_ILLPARAM"},
        {21, L"BASS_ERROR_NO3D"},
        {22, L"BASS_ERROR_NOEAX"},
        {23, L"BASS_ERROR_DEVICE"},
        {24, L"BASS_ERROR_NOPLAY"},
        {25, L"BASS_ERROR_FREQ"},
        {27, L"BASS_ERROR_NOTFILE"},
        {29, L"BASS_ERROR_NOHW"},
        {31, L"BASS_ERROR_EMPTY"},
        {32, L"BASS_ERROR_NONET"},
        {33, L"BASS_ERROR_CREATE"},
        {34, L"BASS_ERROR_NOFX"},
        {37, L"BASS_ERROR_NOTAVAIL"},
        {38, L"BASS_ERROR_DECODE"},
        {39, L"BASS_ERROR_DX"},
        {40, L"BASS_ERROR_TIMEOUT"},
        {41, L"BASS_ERROR_FILEFORM"},
        {42, L"BASS_ERROR_SPEAKER"},
        {43, L"BASS_ERROR_VERSION"},
        {44, L"BASS_ERROR_CODEC"},
        {45, L"BASS_ERROR_ENDED"},
        {46, L"BASS_ERROR_BUSY"},
        {-1, L"BASS_ERROR_UNKNOWN"},
    };
    // A known code gives its name; others are shown as eight hex digits, e.g. 50 gives 00000032.
    for (const Name& n : names)
        if (n.code == code)
            return n.name;
    // A code from a newer audio layer is worth a message, not the program.
    return format(L"Unknown BASS error: %08x", static_cast<unsigned>(code));
}

void OvxAudio::dumpInfo()
{
    const platform::AudioOutputInfo info = output->getInfo();
    struct Cap {
        uint32_t bit;
        const wchar_t* name;
    };
    static const Cap caps[] = {
        {0x10, L" DSCAPS_CONTINUOUSRATE"},  {0x20, L" DSCAPS_EMULDRIVER"},      {0x40, L" DSCAPS_CERTIFIED"},
        {0x100, L" DSCAPS_SECONDARYMONO"},  {0x200, L" DSCAPS_SECONDARYSTEREO"}, {0x400, L" DSCAPS_SECONDARY8BIT"},
        {0x800, L" DSCAPS_SECONDARY16BIT"},
    };
    std::wstring supported, unsupported;
    // Each capability bit adds its name to either the supported or the unsupported list; e.g.
    // flags 0x30 list the first two names as supported.
    for (const Cap& c : caps)
        ((info.flags & c.bit) ? supported : unsupported) += c.name;
    OVX_LOG(L"\t%s:%s", L"info.flags", supported.c_str());
    if (!unsupported.empty())
        OVX_LOG(L"\t%s %s", L"(unsupported)", unsupported.c_str());
    OVX_LOG(L"\t%s: %u", L"info.hwsize", info.hardwareMemory);
    OVX_LOG(L"\t%s: %u", L"info.hwfree", info.hardwareMemoryFree);
    OVX_LOG(L"\t%s: %u", L"info.freesam", info.freeSampleSlots);
    OVX_LOG(L"\t%s: %u", L"info.free3d", info.free3dSlots);
    OVX_LOG(L"\t%s: %u", L"info.minrate", info.minRate);
    OVX_LOG(L"\t%s: %u", L"info.maxrate", info.maxRate);
    OVX_LOG(L"\tinfo.eax: %s", info.bEnvironmentEffects ? L"true" : L"false");
    OVX_LOG(L"\t%s: %u", L"info.minbuf", info.minBufferMs);
    OVX_LOG(L"\t%s: %u", L"info.dsver", info.driverVersion);
    OVX_LOG(L"\t%s: %u", L"info.latency", info.latencyMs);
    OVX_LOG(L"\t%s: %u", L"info.initflags", info.initFlags);
    OVX_LOG(L"\t%s: %u", L"info.speakers", info.speakers);
}

void OvxAudio::setSampleVolume(float volume)
{
    // The volume applies to every sound in the category at once.
    mixer->setGlobalVolume(platform::AudioVolume::SAMPLES, volume);
}

void OvxAudio::setStreamVolume(float volume)
{
    mixer->setGlobalVolume(platform::AudioVolume::STREAMS, volume);
}

void OvxAudio::setMusicVolume(float volume)
{
    mixer->setGlobalVolume(platform::AudioVolume::MUSIC, volume);
}

double OvxAudio::getCPU() const
{
    return mixer->getCpuLoad();
}

platform::AudioMixer* OvxAudio::activeMixer()
{
    // Null when there is no engine, no audio object, or sound is muted, so callers must check
    // before using it.
    if (!ovx || !ovx->pOvxAudio || ovx->pOvxAudio->bNoAudio)
        return nullptr;
    return ovx->pOvxAudio->mixer.get();
}
