// The audio service: configuration, the choice of device, the log, the mode
// steps and the names of error codes.
#include "AudioFixture.h"

using namespace platform;

namespace {

// Gives these tests their own suite name over the shared audio fixture.
struct OvxAudioFixture : AudioFixture {};

} // namespace

TEST_F(OvxAudioFixture, FirstStartWritesTheDefaultKeys)
{
    // A fresh configuration gets bNoAudio No, frequency 22050 and channels 32 written, and the
    // active mixer is the fixture's one, running at 22050 Hz.
    OvxAudio& audio = startAudio();
    MemoryIniFile& cfg = *engine.pConfiguration;
    EXPECT_EQ(cfg.getString(L"OvxAudio", L"bNoAudio"), L"No");
    EXPECT_EQ(cfg.getString(L"OvxAudio", L"frequency"), L"22050");
    EXPECT_EQ(cfg.getString(L"OvxAudio", L"channels"), L"32");
    EXPECT_FALSE(audio.bNoAudio);
    EXPECT_EQ(audio.frequency, 22050);
    EXPECT_EQ(mixer().getOutputFrequency(), 22050);
    EXPECT_EQ(OvxAudio::activeMixer(), &mixer());
}

TEST_F(OvxAudioFixture, OpensTheFirstDeviceThatWorks)
{
    struct Case {
        const char* name;
        bool bMuted;
        int defaultResult;
        // defaultResult answers device -1 and deviceResults answer devices 1, 2 in order; attempts
        // is the expected order of opens and opened the device left open.
        std::vector<int> deviceResults; // devices 1, 2, ...
        std::vector<int> attempts;
        int opened;
        bool bNoAudio;
    };
    // The cases show the order: device -1 first, then devices from 1 upward until one opens, and
    // the silent device 0 last, which sets bNoAudio; a muted configuration goes straight to device
    // 0.
    const Case cases[] = {
        {"default works", false, AUDIO_OK, {AUDIO_OK, AUDIO_OK}, {-1}, -1, false},
        {"device 2 works", false, AUDIO_ERROR_DRIVER, {AUDIO_ERROR_DRIVER, AUDIO_OK}, {-1, 1, 2}, 2, false},
        {"none works", false, AUDIO_ERROR_DRIVER, {AUDIO_ERROR_INIT, AUDIO_ERROR_DRIVER}, {-1, 1, 2, 0}, 0, true},
        {"no devices", false, AUDIO_ERROR_DRIVER, {}, {-1, 0}, 0, true},
        {"muted", true, AUDIO_OK, {AUDIO_OK}, {0}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each case, so one case's mute setting does not carry into the next.
        engine.pConfiguration->setBool(L"OvxAudio", L"bNoAudio", c.bMuted);
        auto out = std::make_unique<ScriptedAudioOutput>();
        out->defaultResult = c.defaultResult;
        for (size_t i = 0; i < c.deviceResults.size(); ++i)
            out->devices.push_back({"Output " + std::to_string(i + 1), "scripted", c.deviceResults[i]});
        // Kept before the move so the output can still be read once OvxAudio owns it.
        ScriptedAudioOutput* o = out.get();
        auto audio = std::make_unique<OvxAudio>(std::move(out));
        EXPECT_EQ(o->attempts, c.attempts);
        EXPECT_EQ(o->opened, c.opened);
        EXPECT_EQ(audio->bNoAudio, c.bNoAudio);
        // The frequency is passed on open even when only the silent device is opened.
        EXPECT_EQ(o->openFrequency, 22050);
        // activeMixer is read through engine.pOvxAudio, which is cleared again before audio is
        // destroyed at the end of the iteration so the engine keeps no pointer to a freed service.
        engine.pOvxAudio = audio.get();
        EXPECT_EQ(OvxAudio::activeMixer() != nullptr, !c.bNoAudio);
        engine.pOvxAudio = nullptr;
    }
}

TEST_F(OvxAudioFixture, LogsTheDevicesTheAttemptsAndWhatTheOutputReports)
{
    auto out = std::make_unique<ScriptedAudioOutput>();
    // Device -1 fails with a driver error, device 1 with an init error, and device 2 opens; the
    // empty driver name of the second device is logged as driver=none.
    out->defaultResult = AUDIO_ERROR_DRIVER;
    out->devices.push_back({"Speakers", "scripted", AUDIO_ERROR_INIT});
    out->devices.push_back({"Headphones", "", AUDIO_OK});
    engine.pOvxAudio = new OvxAudio(std::move(out));
    const std::string text = log();
    const std::string f = "OvxAudio::OvxAudio(): ";
    size_t at = 0;
    // Each line is searched for after the end of the previous match, which checks order as well as
    // presence.
    for (const std::string& line : {
             f + "Starting...\r\n",
             f + "Using BASS version 02040a08\r\n",
             f + "Available audio devices: \r\n",
             f + "-1.  (default device)\r\n",
             f + "0.  No sound (driver=none) flags=ENABLED  \r\n",
             f + "1.  Speakers (driver=scripted) flags=ENABLED DEFAULT \r\n",
             f + "2.  Headphones (driver=none) flags=ENABLED  \r\n",
             f + "Creating audio: 22050 Hz.\r\n",
             f + "Attempting to initialize device -1...\r\n",
             f + "... failed with 'BASS_ERROR_DRIVER'\r\n",
             f + "Attempting to initialize device 1...\r\n",
             f + "... failed with 'BASS_ERROR_INIT'\r\n",
             f + "Attempting to initialize device 2...\r\n",
             f + "...success!\r\n",
             std::string("OvxAudio::dumpInfo(): \tinfo.flags: DSCAPS_CONTINUOUSRATE DSCAPS_EMULDRIVER "
                         "DSCAPS_SECONDARYSTEREO DSCAPS_SECONDARY16BIT\r\n"),
             std::string("OvxAudio::dumpInfo(): \t(unsupported)  DSCAPS_CERTIFIED DSCAPS_SECONDARYMONO "
                         "DSCAPS_SECONDARY8BIT\r\n"),
             std::string("OvxAudio::dumpInfo(): \tinfo.hwsize: 0\r\n"),
             std::string("OvxAudio::dumpInfo(): \tinfo.eax: false\r\n"),
             std::string("OvxAudio::dumpInfo(): \tinfo.speakers: 2\r\n"),
             f + "Started.\r\n",
         }) {
        size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line;
        if (found != std::string::npos)
            at = found + line.size();
    }
    // No mute line, since a real device opened.
    EXPECT_FALSE(has(text, "(mute)"));
}

TEST_F(OvxAudioFixture, MutedAudioTriesNoRealDevice)
{
    engine.pConfiguration->setBool(L"OvxAudio", L"bNoAudio", true);
    startAudio();
    // Only the silent device is tried.
    EXPECT_EQ(output->attempts, std::vector<int>{0});
    const std::string text = log();
    EXPECT_TRUE(has(text, "OvxAudio::OvxAudio(): Sound has been muted.\r\n"));
    EXPECT_TRUE(has(text, "OvxAudio::OvxAudio(): Attempting to initialize device 0 (mute)...\r\n"));
    // Nothing about a frequency is logged when muted.
    EXPECT_FALSE(has(text, "Creating audio"));
    EXPECT_EQ(OvxAudio::activeMixer(), nullptr);
}

TEST_F(OvxAudioFixture, FailureOfTheSilentDeviceIsFatal)
{
    auto out = std::make_unique<ScriptedAudioOutput>();
    out->defaultResult = AUDIO_ERROR_DRIVER;
    out->silentResult = AUDIO_ERROR_INIT;
    // Device -1 fails, there are no listed devices and the silent device fails too, so
    // construction ends in a fatal error whose message expectFatal returns.
    std::wstring text = expectFatal([&] { OvxAudio audio(std::move(out)); });
    // rfind from position 0 is a prefix test; the number after "Line: " is left unchecked.
    EXPECT_EQ(text.rfind(L"Error: BASS_ERROR_INIT\n Statement: BASS_Init(0,frequency,BASS_DEVICE_3D,"
                         L"ovx->hWindowHandle,NULL)\n Function: OvxAudio::OvxAudio()\n File: OvxAudio.cpp\n Line: ",
                         0),
              0u);
}

TEST_F(OvxAudioFixture, FrequencyComesFromTheFileAndGoesBackToIt)
{
    struct Case {
        const wchar_t* stored;
        int used;
        const wchar_t* written;
    };
    // Entries that are not numbers, negative, or out of range (5 and 9999999 here) fall back to
    // 22050; the value used is the one the device opens with and the mixer runs at.
    const Case cases[] = {
        {L"44100", 44100, L"44100"},
        {L"11025", 11025, L"11025"},
        {L"5", 22050, L"22050"},
        {L"-44100", 22050, L"22050"},
        {L"fast", 22050, L"22050"},
        {L"9999999", 22050, L"22050"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.stored));
        engine.pConfiguration->setString(L"OvxAudio", L"frequency", c.stored);
        startAudio();
        EXPECT_EQ(engine.pOvxAudio->frequency, c.used);
        EXPECT_EQ(output->openFrequency, c.used);
        EXPECT_EQ(mixer().getOutputFrequency(), c.used);
        delete engine.pOvxAudio;
        engine.pOvxAudio = nullptr;
        // After the service is deleted the configuration holds the value used, so bad entries are
        // replaced by 22050.
        EXPECT_EQ(engine.pConfiguration->getString(L"OvxAudio", L"frequency"), c.written);
    }
}

TEST_F(OvxAudioFixture, ErrorCodesHaveTheirNamesAndUnknownOnesAPlaceholder)
{
    struct Case {
        int code;
        const wchar_t* name;
    };
    // -1 has a name; codes without one print as eight hex digits of their 32-bit value, so 10
    // gives 0000000a and -2 gives fffffffe.
    const Case cases[] = {
        {0, L"BASS_OK"},
        {1, L"BASS_ERROR_MEM"},
        {5, L"BASS_ERROR_HANDLE"},
        {14, L"BASS_ERROR_ALREADY"},
        {18, L"BASS_ERROR_NOCHAN"},
        {27, L"BASS_ERROR_NOTFILE"},
        {37, L"BASS_ERROR_NOTAVAIL"},
        {41, L"BASS_ERROR_FILEFORM"},
        {46, L"BASS_ERROR_BUSY"},
        {-1, L"BASS_ERROR_UNKNOWN"},
        {10, L"Unknown BASS error: 0000000a"},
        {12345678, L"Unknown BASS error: 00bc614e"},
        {-2, L"Unknown BASS error: fffffffe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OvxAudio::getBASSErrorString(c.code), c.name) << c.code;
    int named = 0;
    for (int code = -5; code < 100; ++code)
        if (OvxAudio::getBASSErrorString(code).rfind(L"BASS_", 0) == 0)
            ++named;
    // Exactly 36 codes from -5 to 99 have a name.
    EXPECT_EQ(named, 36);
    // Every code the mixer gives has a name.
    for (int code : {AUDIO_ERROR_MEM, AUDIO_ERROR_FILEOPEN, AUDIO_ERROR_DRIVER, AUDIO_ERROR_HANDLE, AUDIO_ERROR_FORMAT,
                     AUDIO_ERROR_POSITION, AUDIO_ERROR_INIT, AUDIO_ERROR_NOCHAN, AUDIO_ERROR_ILLPARAM,
                     AUDIO_ERROR_NOPLAY, AUDIO_ERROR_DEVICE, AUDIO_ERROR_FILEFORM, AUDIO_ERROR_UNKNOWN})
        EXPECT_EQ(OvxAudio::getBASSErrorString(code).rfind(L"BASS_", 0), 0u) << code;
}

TEST_F(OvxAudioFixture, ModeStepsPauseAndStartAllOutput)
{
    startAudio();
    struct Step {
        int from, to;
        bool bPaused;
    };
    // In these steps the output is paused after each change except those into mode 3.
    const Step steps[] = {{3, 2, true}, {2, 1, true}, {1, 2, true}, {2, 3, false}, {3, 2, true}, {2, 3, false}};
    for (const Step& s : steps) {
        engine.pOvxAudio->onOVXmodeChange(s.from, s.to);
        EXPECT_EQ(mixer().isOutputPaused(), s.bPaused) << s.from << " to " << s.to;
    }
}

TEST_F(OvxAudioFixture, GlobalVolumesReachTheMixer)
{
    OvxAudio& audio = startAudio();
    // Each global volume goes to the mixer's matching group unchanged.
    audio.setSampleVolume(0.25f);
    audio.setStreamVolume(0.5f);
    audio.setMusicVolume(0.75f);
    EXPECT_FLOAT_EQ(mixer().getGlobalVolume(AudioVolume::SAMPLES), 0.25f);
    EXPECT_FLOAT_EQ(mixer().getGlobalVolume(AudioVolume::STREAMS), 0.5f);
    EXPECT_FLOAT_EQ(mixer().getGlobalVolume(AudioVolume::MUSIC), 0.75f);
    // getCPU only has to be non-negative here.
    EXPECT_GE(audio.getCPU(), 0.0);
}

TEST_F(OvxAudioFixture, WithoutAnOutputOnlyTheSilentDeviceIsThere)
{
    // With no output given, the only device is the silent one: the default fails with a device
    // error and device 0 is opened muted.
    engine.pOvxAudio = new OvxAudio();
    EXPECT_TRUE(engine.pOvxAudio->bNoAudio);
    const std::string text = log();
    EXPECT_TRUE(has(text, "OvxAudio::OvxAudio(): 0.  No sound (driver=none) flags=ENABLED  \r\n"));
    EXPECT_TRUE(has(text, "OvxAudio::OvxAudio(): Attempting to initialize device -1...\r\n"));
    EXPECT_TRUE(has(text, "OvxAudio::OvxAudio(): ... failed with 'BASS_ERROR_DEVICE'\r\n"));
    EXPECT_TRUE(has(text, "OvxAudio::OvxAudio(): Attempting to initialize device 0 (mute)...\r\n"));
}
