// Ogg Vorbis decoding, whole and as a stream, from files made in the test.
#include "OggFixture.h"
#include "platform/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

float peak(const std::vector<int16_t>& values)
{
    // Widened to int before abs so -32768 gives 32768 instead of overflowing; a peak of 16384
    // reads as 0.5.
    int m = 0;
    for (int16_t v : values)
        m = std::max(m, std::abs(static_cast<int>(v)));
    return static_cast<float>(m) / 32768.0f;
}

} // namespace

TEST(OggVorbisTest, DecodesWholeFilesWithTheirRateChannelsAndLength)
{
    struct Case {
        int channels, rate;
        double seconds;
    };
    const Case cases[] = {{1, 22050, 0.25}, {2, 44100, 0.1}, {1, 11025, 0.5}};
    // Each format is encoded from a 0.5-amplitude 440 Hz sine; decoding must give the same
    // channels and rate, exactly the encoded frame count, and a peak within 0.05 of 0.5, since
    // lossy coding moves it slightly.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
        std::string file = encodeOggVorbis(sineWave(c.seconds, c.channels, c.rate, 440.0, 0.5), c.channels, c.rate);
        ASSERT_FALSE(file.empty());
        PcmData pcm;
        ASSERT_EQ(decodeOggVorbis(file.data(), file.size(), pcm), AUDIO_OK);
        EXPECT_EQ(pcm.channels, c.channels);
        EXPECT_EQ(pcm.frequency, c.rate);
        EXPECT_EQ(pcm.frames(), static_cast<int64_t>(c.seconds * c.rate));
        EXPECT_NEAR(peak(pcm.values), 0.5f, 0.05f);
    }
}

TEST(OggVorbisTest, RefusesWhatIsNotAPlayableFile)
{
    std::string good = encodeOggVorbis(sineWave(0.1, 1, 22050, 440.0, 0.5), 1, 22050);
    std::string threeChannels = encodeOggVorbis(sineWave(0.1, 3, 22050, 440.0, 0.5), 3, 22050);
    // The encoder must accept three channels so that the refusal checked below comes from the
    // decoders.
    ASSERT_FALSE(threeChannels.empty());
    std::string headerOnly = good.substr(0, 40);
    std::string damaged = good;
    // From the middle on, every seventh byte has bits flipped, so the headers stay intact.
    for (size_t i = good.size() / 2; i < good.size(); i += 7)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    struct Case {
        const char* name;
        std::string bytes;
        int error;
    };
    const Case cases[] = {
        {"empty", "", AUDIO_ERROR_FILEFORM},
        {"text", "this is not an ogg file, only words", AUDIO_ERROR_FILEFORM},
        {"three channels", threeChannels, AUDIO_ERROR_FORMAT},
        {"cut in its header", headerOnly, AUDIO_ERROR_FILEFORM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcmData pcm;
        // Whole decode and stream open must report the same error, and a refused open leaves the
        // pointer null.
        EXPECT_EQ(decodeOggVorbis(c.bytes.data(), c.bytes.size(), pcm), c.error);
        std::unique_ptr<PcmSource> source;
        EXPECT_EQ(openOggVorbisSource(c.bytes.data(), c.bytes.size(), source), c.error);
        EXPECT_EQ(source, nullptr);
    }
    // Damage after the headers gives at most the frames of the whole file.
    PcmData pcm;
    // Damaged data may still decode; if it does, it gives no more than the 2205 frames of the 0.1
    // s file at 22050 Hz.
    if (decodeOggVorbis(damaged.data(), damaged.size(), pcm) == AUDIO_OK) {
        EXPECT_LE(pcm.frames(), 2205);
    }
    std::unique_ptr<PcmSource> source;
    if (openOggVorbisSource(damaged.data(), damaged.size(), source) == AUDIO_OK) {
        std::vector<int16_t> out(4096);
        int total = 0;
        // A read of 0 frames ends the stream.
        while (int got = source->read(out.data(), 4096))
            total += got;
        EXPECT_LE(total, 2205);
    }
}

TEST(OggVorbisTest, StreamReadsAndSeeksAsTheWholeDecodeHasIt)
{
    const int rate = 22050;
    std::string file = encodeOggVorbis(sineWave(0.5, 2, rate, 330.0, 0.4), 2, rate);
    PcmData whole;
    ASSERT_EQ(decodeOggVorbis(file.data(), file.size(), whole), AUDIO_OK);

    std::unique_ptr<PcmSource> source;
    ASSERT_EQ(openOggVorbisSource(file.data(), file.size(), source), AUDIO_OK);
    EXPECT_EQ(source->channels(), 2);
    EXPECT_EQ(source->frequency(), rate);
    EXPECT_EQ(source->lengthFrames(), whole.frames());

    std::vector<int16_t> read(static_cast<size_t>(whole.frames() * 2 + 200));
    int total = 0;
    // Stereo frames take two interleaved values, so the write position is total * 2; the buffer
    // keeps 200 spare values for the last read.
    while (int got = source->read(read.data() + total * 2, 1000))
        total += got;
    EXPECT_EQ(total, whole.frames());
    read.resize(static_cast<size_t>(total) * 2);
    // Streamed samples must equal the whole decode exactly.
    EXPECT_TRUE(read == whole.values);

    const int64_t at = whole.frames() / 3;
    ASSERT_TRUE(source->seek(at));
    std::vector<int16_t> after(200);
    // 100 frames are 200 values; after a seek each may differ by up to 2 from the whole decode.
    ASSERT_EQ(source->read(after.data(), 100), 100);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR(after[i], whole.values[static_cast<size_t>(at) * 2 + i], 2) << "value " << i;
    // Seeking further than one frame past the end, or before the start, must fail.
    EXPECT_FALSE(source->seek(whole.frames() + 1));
    EXPECT_FALSE(source->seek(-1));
}

TEST(OggVorbisTest, MixerPlaysOggSamplesAndStreams)
{
    const int rate = 22050;
    std::string file = encodeOggVorbis(sineWave(0.2, 1, rate, 440.0, 0.5), 1, rate);
    AudioMixer mixer(rate);
    AudioHandle sample = mixer.loadSample(file.data(), file.size(), 1, 0);
    ASSERT_NE(sample, 0u);
    AudioSampleInfo info;
    ASSERT_TRUE(mixer.getSampleInfo(sample, info));
    // 0.2 s at 22050 Hz is 4410 frames, 8820 bytes at 2 bytes a frame for this mono file.
    EXPECT_EQ(info.lengthFrames, 4410);
    EXPECT_EQ(info.lengthBytes, 8820);

    AudioHandle stream = mixer.createStream(file.data(), file.size(), 0);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(mixer.getLength(stream), 4410);
    mixer.play(stream, false);
    std::vector<float> out(2 * 1000);
    // 1000 frames of stereo output are 2000 floats; the mixer's rate matches the file, so the
    // stream advances by exactly 1000 frames.
    mixer.mix(out.data(), 1000);
    EXPECT_EQ(mixer.getPosition(stream), 1000);
    float loudest = 0;
    for (float v : out)
        loudest = std::max(loudest, std::fabs(v));
    EXPECT_NEAR(loudest, 0.5f, 0.05f);
}
