// On Linux the host reads and writes audio through libsndfile, on Windows through our own codec:
// the two must agree on every sample, or a render would differ between the targets.

#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "tools/host/AudioFile.h"
#include "tools/host/WavCodec.h"

namespace {

AudioData TestSignal() {
  AudioData audio;
  audio.sampleRate = 48000;
  audio.channels.assign(2, std::vector<double>(64));
  for (std::size_t frame = 0; frame < 64; ++frame) {
    audio.channels[0][frame] = -1.0 + static_cast<double>(frame) / 31.5;  // -1 up to +1
    audio.channels[1][frame] = (frame % 2 ? 1 : -1) * 0.001 * static_cast<double>(frame);
  }
  audio.channels[0][10] = 1.25;  // beyond full scale: clipped by both writers
  return audio;
}

}  // namespace

TEST(WavInterop, OurFilesReadTheSameThroughLibsndfileAndLibsndfileFilesThroughUs) {
  ScratchFolder folder;
  const AudioData signal = TestSignal();
  for (SampleFormat format : {SampleFormat::Pcm16, SampleFormat::Pcm24, SampleFormat::Pcm32, SampleFormat::Float32}) {
    SCOPED_TRACE(SampleFormatName(format));
    const std::string ours = folder.File(std::string("ours-") + SampleFormatName(format) + ".wav");
    const std::string theirs = folder.File(std::string("theirs-") + SampleFormatName(format) + ".wav");
    WriteBytes(ours, EncodeWav(signal, format));
    ASSERT_TRUE(WriteAudioFile(theirs, signal, format));

    Result<AudioData> oursThroughLibsndfile = ReadAudioFile(ours);
    ASSERT_TRUE(oursThroughLibsndfile) << oursThroughLibsndfile.Message();
    const AudioData oursThroughUs = ReadWav(ours);
    const AudioData theirsThroughUs = ReadWav(theirs);
    EXPECT_EQ(oursThroughLibsndfile->format, format);
    EXPECT_EQ(oursThroughLibsndfile->sampleRate, 48000);
    EXPECT_EQ(oursThroughLibsndfile->channels, oursThroughUs.channels);
    // Both writers quantise the same way.
    EXPECT_EQ(theirsThroughUs.channels, oursThroughUs.channels);
  }
}
