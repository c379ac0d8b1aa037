// Our WAV codec, which the Windows hosts read and write every audio file with.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tools/host/WavCodec.h"

namespace {

// Builds RIFF files chunk by chunk, so that each case states only what it changes.
class WavBuilder {
 public:
  // Writes the 16-byte format body. The block size is passed in and not worked out, so that a case
  // can give a wrong one; the byte rate follows from it, for example 44100 x 4 = 176400.
  WavBuilder& Format(std::uint16_t code, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                     std::uint16_t blockAlign) {
    std::vector<std::uint8_t> body;
    Put16(body, code);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * blockAlign);
    Put16(body, blockAlign);
    Put16(body, bits);
    return Chunk("fmt ", body);
  }
  // Writes the 40-byte form: the 16 bytes of the plain format, the extension's size, then its 22
  // bytes. The header's own code only says "extensible", and the real sample type is the number
  // that opens the 16-byte sub-format identifier. The other 14 bytes are zero here, so these files
  // decode only if the codec goes by that number.
  WavBuilder& ExtensibleFormat(std::uint16_t subformat, std::uint16_t channels, std::uint16_t bits) {
    std::vector<std::uint8_t> body;
    Put16(body, 0xFFFE);
    Put16(body, channels);
    Put32(body, 48000);
    Put32(body, 48000u * channels * bits / 8);
    Put16(body, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(body, bits);
    Put16(body, 22);  // extension size
    Put16(body, bits);
    Put32(body, 3);  // front left and right
    Put16(body, subformat);
    body.resize(40, 0);  // rest of the sub-format identifier
    return Chunk("fmt ", body);
  }
  // A declared size other than 0 replaces the true one in the header, which lets a case claim more
  // data than it has; 0 means the true size. The id is an array of five characters, four letters
  // and the terminator, of which the letters are written.
  WavBuilder& Chunk(const char (&id)[5], const std::vector<std::uint8_t>& body, std::uint32_t declared = 0) {
    mBody.insert(mBody.end(), id, id + 4);
    Put32(mBody, declared ? declared : static_cast<std::uint32_t>(body.size()));
    mBody.insert(mBody.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets. The pad byte is not counted in the size: a body of 3
    // bytes says 3 and takes 4.
    if (body.size() & 1) mBody.push_back(0);
    return *this;
  }
  std::vector<std::uint8_t> Build(const char (&form)[5] = "WAVE") const {
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header but includes the four letters of the form,
    // hence the 4.
    Put32(file, static_cast<std::uint32_t>(mBody.size() + 4));
    file.insert(file.end(), form, form + 4);
    file.insert(file.end(), mBody.begin(), mBody.end());
    return file;
  }

  // Lowest byte first, as WAV files store numbers. Bits above the sixteenth are dropped.
  static void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  // The low half goes first, so 44100, or 0x0000AC44, becomes 44 AC 00 00.
  static void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
  }

 private:
  // The chunks in the order of the calls, without the RIFF header, which Build puts in front.
  std::vector<std::uint8_t> mBody;
};

// Both sides need the same number of samples, as a frame takes one from each. The sample format is
// left alone because the tests pass it to EncodeWav.
AudioData Stereo(std::vector<double> left, std::vector<double> right, int rate = 44100) {
  AudioData audio;
  audio.sampleRate = rate;
  audio.channels = {std::move(left), std::move(right)};
  return audio;
}

// The distance between neighbouring codes when full scale is 1.0: one over 2^15, 2^23 or 2^31.
// Float has no fixed step and gives 0, so the round trip test uses a tolerance of its own for it.
double LeastStep(SampleFormat format) {
  switch (format) {
    case SampleFormat::Pcm16:
      return 1.0 / 32768.0;
    case SampleFormat::Pcm24:
      return 1.0 / 8388608.0;
    case SampleFormat::Pcm32:
      return 1.0 / 2147483648.0;
    case SampleFormat::Float32:
      return 0.0;
  }
  return 0.0;
}

}  // namespace

// -1.0 is among the values but 1.0 is not: integer codes stop one step short of it, which is more
// than the half step allowed here.
TEST(WavCodec, RoundTripKeepsLayoutAndValuesWithinHalfAStepOfEachFormat) {
  const AudioData original = Stereo({0.0, 0.5, -0.5, 0.999, -1.0, 0.123456789}, {0.25, -0.25, 1e-3, -1e-3, 0.75, -0.75}, 96000);
  for (SampleFormat format : {SampleFormat::Pcm16, SampleFormat::Pcm24, SampleFormat::Pcm32, SampleFormat::Float32}) {
    SCOPED_TRACE(SampleFormatName(format));
    Result<AudioData> decoded = DecodeWav(EncodeWav(original, format));
    ASSERT_TRUE(decoded) << decoded.Message();
    EXPECT_EQ(decoded->sampleRate, 96000);
    EXPECT_EQ(decoded->format, format);
    ASSERT_EQ(decoded->channels.size(), 2u);
    ASSERT_EQ(decoded->Frames(), original.Frames());
    // Half a step demands rounding to the nearest code. In 16 bits 1e-3 is 32.768 steps: 33 is
    // within the limit, while cutting to 32 would be 0.77 of a step off. A float below 1 is off by
    // at most about 3e-8, well under 1e-7.
    const double tolerance = format == SampleFormat::Float32 ? 1e-7 : LeastStep(format) / 2;
    for (std::size_t channel = 0; channel < 2; ++channel) {
      for (std::size_t frame = 0; frame < original.Frames(); ++frame) {
        EXPECT_NEAR(decoded->channels[channel][frame], original.channels[channel][frame], tolerance)
            << "channel " << channel << " frame " << frame;
      }
    }
  }
}

// 1.0 itself is clipped as well: 16 bits would need code 32768, and the highest is 32767. The
// expected values are exact in a double, so they are compared without a tolerance.
TEST(WavCodec, IntegerFormatsClipBeyondFullScaleWhileFloatKeepsTheValue) {
  const AudioData loud = Stereo({1.5, -3.0}, {1.0, -1.0});
  for (SampleFormat format : {SampleFormat::Pcm16, SampleFormat::Pcm24, SampleFormat::Pcm32}) {
    SCOPED_TRACE(SampleFormatName(format));
    Result<AudioData> decoded = DecodeWav(EncodeWav(loud, format));
    ASSERT_TRUE(decoded);
    // Clipped to the ends of the codes' range, not wrapped round to the other sign.
    EXPECT_EQ(decoded->channels[0][0], 1.0 - LeastStep(format));
    EXPECT_EQ(decoded->channels[0][1], -1.0);
    EXPECT_EQ(decoded->channels[1][0], 1.0 - LeastStep(format));
  }
  Result<AudioData> floats = DecodeWav(EncodeWav(loud, SampleFormat::Float32));
  ASSERT_TRUE(floats);
  EXPECT_EQ(floats->channels[0][0], 1.5);
  EXPECT_EQ(floats->channels[0][1], -3.0);
}

TEST(WavCodec, SixteenBitFileHasTheStandardHeader) {
  // One stereo frame of 4 bytes makes a file of 48 bytes, and the RIFF size of 40 is that less its
  // first 8.
  const std::vector<std::uint8_t> bytes = EncodeWav(Stereo({0.5}, {-1.0}), SampleFormat::Pcm16);
  const std::vector<std::uint8_t> expected = {
      'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E',
      'f', 'm', 't', ' ', 16, 0, 0, 0,
      1, 0,                          // PCM
      2, 0,                          // channels
      0x44, 0xAC, 0, 0,              // 44100 Hz
      0x10, 0xB1, 2, 0,              // 176400 bytes per second
      4, 0, 16, 0,                   // block size, bits
      'd', 'a', 't', 'a', 4, 0, 0, 0,
      0x00, 0x40, 0x00, 0x80,        // 0.5 and -1.0 as 16384 and -32768
  };
  EXPECT_EQ(bytes, expected);
}

// The bytes are lowest first, and the value is the signed code over 2^(bits - 1). Three bytes of
// FF must read as -1, which needs the sign carried up from bit 23; without that they would read as
// 16777215.
TEST(WavCodec, DecodesSignedCodesAtBothEndsOfEachIntegerFormat) {
  struct Case {
    const char* name;
    std::uint16_t bits;
    std::vector<std::uint8_t> sample;
    double value;
  };
  const Case cases[] = {
      {"16-bit most negative", 16, {0x00, 0x80}, -1.0},
      {"16-bit most positive", 16, {0xFF, 0x7F}, 32767.0 / 32768.0},
      {"24-bit most negative", 24, {0x00, 0x00, 0x80}, -1.0},
      {"24-bit minus one step", 24, {0xFF, 0xFF, 0xFF}, -1.0 / 8388608.0},
      {"24-bit most positive", 24, {0xFF, 0xFF, 0x7F}, 8388607.0 / 8388608.0},
      {"32-bit most negative", 32, {0x00, 0x00, 0x00, 0x80}, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With one channel the block size is the size of a sample: 2, 3 or 4 bytes. The 3-byte samples
    // also get a pad byte from the builder, which must not count as audio.
    const auto size = static_cast<std::uint16_t>(c.sample.size());
    const std::vector<std::uint8_t> file = WavBuilder().Format(1, 1, 8000, c.bits, size).Chunk("data", c.sample).Build();
    Result<AudioData> decoded = DecodeWav(file);
    ASSERT_TRUE(decoded) << decoded.Message();
    ASSERT_EQ(decoded->Frames(), 1u);
    EXPECT_EQ(decoded->channels[0][0], c.value);
  }
}

TEST(WavCodec, ReadsTheFilesOtherWritersLeave) {
  const std::vector<std::uint8_t> oneFrame = {0x00, 0x40, 0x00, 0xC0};  // stereo 16-bit: 0.5, -0.5
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    std::size_t frames;
    SampleFormat format;
  };
  // The overlong data chunk holds 6 bytes, so one whole frame of 4 is read and the last 2 are
  // dropped. In the 24-bit case 0x400000 is 4194304 of 8388608 steps, or 0.5. An empty data chunk
  // is a valid file of 0 frames, unlike a missing one, which the next test has refused.
  const Case cases[] = {
      {"an odd-sized chunk before the format is skipped with its pad byte",
       WavBuilder().Chunk("LIST", {1, 2, 3}).Format(1, 2, 44100, 16, 4).Chunk("data", oneFrame).Build(), 1,
       SampleFormat::Pcm16},
      {"a data chunk longer than the file yields the whole frames present",
       WavBuilder().Format(1, 2, 44100, 16, 4).Chunk("data", {0, 0x40, 0, 0xC0, 0, 0x40}, 0xFFFFFFF0u).Build(), 1,
       SampleFormat::Pcm16},
      {"the extensible format with float samples",
       WavBuilder().ExtensibleFormat(3, 2, 32).Chunk("data", {0, 0, 0x80, 0x3F, 0, 0, 0x80, 0xBF}).Build(), 1,
       SampleFormat::Float32},
      {"the extensible format with 24-bit integers",
       WavBuilder().ExtensibleFormat(1, 2, 24).Chunk("data", {0, 0, 0x40, 0, 0, 0xC0}).Build(), 1,
       SampleFormat::Pcm24},
      {"an empty data chunk", WavBuilder().Format(3, 2, 44100, 32, 8).Chunk("data", {}).Build(), 0,
       SampleFormat::Float32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<AudioData> decoded = DecodeWav(c.file);
    ASSERT_TRUE(decoded) << decoded.Message();
    EXPECT_EQ(decoded->Frames(), c.frames);
    EXPECT_EQ(decoded->format, c.format);
    // Guards the indexing, as the empty case has no first frame. The float case stores 1.0 and
    // -1.0, the integer cases 0.5 and -0.5.
    if (c.frames == 1) {
      EXPECT_EQ(decoded->channels[0][0], c.format == SampleFormat::Float32 ? 1.0 : 0.5);
      EXPECT_EQ(decoded->channels[1][0], c.format == SampleFormat::Float32 ? -1.0 : -0.5);
    }
  }
}

TEST(WavCodec, RefusesWhatIsNoAudioItCanRead) {
  const std::vector<std::uint8_t> frame = {0, 0, 0, 0};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* message;
  };
  // Each file breaks one rule, so the message shows which check refused it. The text is 13 bytes,
  // longer than the 12 a RIFF file opens with, so its length alone does not rule it out. With no
  // channels, a block size of 0 is consistent and only the channel count is wrong. The last two
  // cases hold the same 4 bytes of format: stated as 4 they are too short, stated as 16 the file
  // is truncated.
  const Case cases[] = {
      {"an empty file", {}, "not a WAV file"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a WAV file"},
      {"another RIFF form", WavBuilder().Format(1, 2, 44100, 16, 4).Chunk("data", frame).Build("AVI "),
       "not a WAV file"},
      {"no format chunk", WavBuilder().Chunk("data", frame).Build(), "no format chunk"},
      {"no data chunk", WavBuilder().Format(1, 2, 44100, 16, 4).Build(), "no audio data"},
      {"8-bit samples", WavBuilder().Format(1, 2, 44100, 8, 2).Chunk("data", frame).Build(), "unsupported"},
      {"64-bit float samples", WavBuilder().Format(3, 1, 44100, 64, 8).Chunk("data", frame).Build(), "unsupported"},
      {"a block size that does not match", WavBuilder().Format(1, 2, 44100, 16, 3).Chunk("data", frame).Build(),
       "block size"},
      {"no channels", WavBuilder().Format(1, 0, 44100, 16, 0).Chunk("data", frame).Build(), "no channels"},
      {"a sample rate of 0", WavBuilder().Format(1, 2, 0, 16, 4).Chunk("data", frame).Build(), "sample rate"},
      {"a format chunk cut short", WavBuilder().Chunk("fmt ", {1, 0, 2, 0}).Chunk("data", frame).Build(),
       "too short"},
      {"a file that ends inside its format chunk", WavBuilder().Chunk("fmt ", {1, 0, 2, 0}, 16).Build(),
       "truncated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<AudioData> decoded = DecodeWav(c.file);
    // Ends the test at the first file that decodes, since there is then no reason to read from the
    // result.
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.Message().find(c.message), std::string::npos) << decoded.Message();
  }
}
