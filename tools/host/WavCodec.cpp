/*
 * Converts between RIFF WAVE bytes and AudioData, whose samples are held as one array of doubles
 * per channel. Decoding walks the chunks until it finds the audio, turns the format chunk into a
 * SampleFormat, checks the block size and then splits the interleaved samples into channels.
 * Encoding works out every size first, writes the header from those sizes and interleaves the
 * channels again. Both directions use the same full-scale divisors, so integer codes survive a
 * round trip, and QuantisedSample applies the encoder's rounding without writing a file.
 */
#include "WavCodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Bytes are combined by shifting, low byte first, so the result does not depend on the byte order
// or alignment of the machine.
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The array type admits only four-character literals with their terminator; the terminator is not
// compared.
bool HasId(const std::uint8_t* p, const char (&id)[5]) { return std::memcmp(p, id, 4) == 0; }

struct WavFormat {
  std::uint16_t code = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Reads fields at fixed offsets of the chunk, so the length checks must come before the reads they
// cover: 16 bytes for the plain fields, 40 for the extensible ones.
Result<WavFormat> ParseFormatChunk(std::span<const std::uint8_t> chunk) {
  if (chunk.size() < 16) return Failure{"the format chunk is too short"};
  WavFormat format;
  format.code = ReadU16(&chunk[0]);
  format.channels = ReadU16(&chunk[2]);
  // The stored rate is unsigned 32-bit; capping it keeps the conversion to int from turning
  // negative.
  format.sampleRate = static_cast<int>(std::min<std::uint32_t>(ReadU32(&chunk[4]), 0x7FFFFFFF));
  format.blockAlign = ReadU16(&chunk[12]);
  format.bits = ReadU16(&chunk[14]);
  if (format.code == kFormatExtensible) {
    if (chunk.size() < 40) return Failure{"the extensible format chunk is too short"};
    format.code = ReadU16(&chunk[24]);  // the first two bytes of the sub-format identifier
  }
  // DecodeWav divides by the block size, and a channel count of 0 would let a block size of 0 pass
  // its check.
  if (format.channels == 0) return Failure{"the file has no channels"};
  if (format.sampleRate == 0) return Failure{"the file has a sample rate of 0"};
  return format;
}

// Code and width must match as a pair: 16 bits with the float code, or 8-bit PCM, gives no format
// and DecodeWav reports both numbers.
std::optional<SampleFormat> SampleFormatOf(const WavFormat& format) {
  if (format.code == kFormatPcm && format.bits == 16) return SampleFormat::Pcm16;
  if (format.code == kFormatPcm && format.bits == 24) return SampleFormat::Pcm24;
  if (format.code == kFormatPcm && format.bits == 32) return SampleFormat::Pcm32;
  if (format.code == kFormatFloat && format.bits == 32) return SampleFormat::Float32;
  return std::nullopt;
}

int BytesPerSample(SampleFormat format) {
  switch (format) {
    case SampleFormat::Pcm16:
      return 2;
    case SampleFormat::Pcm24:
      return 3;
    case SampleFormat::Pcm32:
    case SampleFormat::Float32:
      return 4;
  }
  return 4;
}

// Integer codes are divided by 2^(bits-1), so the lowest code gives exactly -1 and the highest
// stays just below 1: for 16 bits, 0x8000 gives -1.0 and 0x7FFF gives 32767/32768. Floats pass
// unscaled and may lie outside that range.
double DecodeSample(const std::uint8_t* p, SampleFormat format) {
  switch (format) {
    case SampleFormat::Pcm16:
      return static_cast<std::int16_t>(ReadU16(p)) / 32768.0;
    case SampleFormat::Pcm24: {
      // The three bytes go to the top of a 32-bit word, so that shifting back extends the sign.
      const std::uint32_t word = (static_cast<std::uint32_t>(p[0]) << 8) | (static_cast<std::uint32_t>(p[1]) << 16) |
                                 (static_cast<std::uint32_t>(p[2]) << 24);
      // Bytes FF FF FF make the word 0xFFFFFF00, which is -256; shifted back by 8 it is the code
      // -1.
      return (static_cast<std::int32_t>(word) >> 8) / 8388608.0;
    }
    case SampleFormat::Pcm32:
      return static_cast<std::int32_t>(ReadU32(p)) / 2147483648.0;
    case SampleFormat::Float32:
      return std::bit_cast<float>(ReadU32(p));
  }
  return 0.0;
}

// Keeps only the low 16 bits of the value, so a negative code converted to unsigned is written as
// two's complement: -1 becomes FF FF.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

void PutId(std::vector<std::uint8_t>& out, const char (&id)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

// Codes are value x 2^(bits-1) rounded to the nearest, as they are read back; values beyond the
// codes' range clip to its ends instead of wrapping round.
std::int64_t QuantiseSample(double value, double fullScale) {
  // Under the default rounding mode, ties go to the even code: 2.5 becomes 2 and 3.5 becomes 4.
  const double code = std::nearbyint(value * fullScale);
  // The range has one more negative code than positive ones: at 16 bits, -1.0 is stored as -32768,
  // but 1.0 gives 32768 and clips to 32767.
  return static_cast<std::int64_t>(std::clamp(code, -fullScale, fullScale - 1.0));
}

void PutSample(std::vector<std::uint8_t>& out, double value, SampleFormat format) {
  switch (format) {
    case SampleFormat::Pcm16:
      PutU16(out, static_cast<std::uint32_t>(QuantiseSample(value, 32768.0)));
      return;
    case SampleFormat::Pcm24: {
      const auto code = static_cast<std::uint32_t>(QuantiseSample(value, 8388608.0));
      out.push_back(static_cast<std::uint8_t>(code));
      out.push_back(static_cast<std::uint8_t>(code >> 8));
      out.push_back(static_cast<std::uint8_t>(code >> 16));
      return;
    }
    case SampleFormat::Pcm32:
      PutU32(out, static_cast<std::uint32_t>(QuantiseSample(value, 2147483648.0)));
      return;
    case SampleFormat::Float32:
      PutU32(out, std::bit_cast<std::uint32_t>(static_cast<float>(value)));
      return;
  }
}

}  // namespace

Result<AudioData> DecodeWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || !HasId(&bytes[0], "RIFF") || !HasId(&bytes[8], "WAVE")) {
    return Failure{"not a WAV file"};
  }
  std::optional<WavFormat> format;
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t position = 12;
  // Needs a complete 8-byte chunk header and stops at the first data chunk, so a format chunk is
  // found only if it comes before the audio. Chunks with other identifiers are skipped by their
  // size.
  while (position + 8 <= bytes.size() && !data) {
    const std::uint8_t* header = &bytes[position];
    const std::size_t declared = ReadU32(header + 4);
    const std::size_t available = bytes.size() - position - 8;
    // The body is cut to the bytes present. A short data chunk is accepted that way, while a short
    // format chunk is refused below.
    const std::span<const std::uint8_t> body = bytes.subspan(position + 8, std::min(declared, available));
    if (HasId(header, "fmt ")) {
      if (declared > available) return Failure{"the file is truncated inside its format chunk"};
      Result<WavFormat> parsed = ParseFormatChunk(body);
      if (!parsed) return parsed.TakeFailure();
      format = *parsed;
    } else if (HasId(header, "data")) {
      data = body;
    }
    // Chunks are padded to an even length.
    position += 8 + declared + (declared & 1);
  }
  if (!format) return Failure{"the file has no format chunk before its audio"};
  if (!data) return Failure{"the file has no audio data chunk"};
  const std::optional<SampleFormat> sampleFormat = SampleFormatOf(*format);
  if (!sampleFormat) {
    return Failure{"unsupported sample format (format code " + std::to_string(format->code) + ", " +
                   std::to_string(format->bits) + " bits); use 16-, 24- or 32-bit PCM or 32-bit float"};
  }
  const int sampleBytes = BytesPerSample(*sampleFormat);
  // The decoding loop steps by sampleBytes while the frame count comes from blockAlign, so the two
  // must agree: 24-bit stereo needs 3 x 2 = 6. Passing this check also makes the divisor below
  // non-zero.
  if (format->blockAlign != sampleBytes * format->channels) {
    return Failure{"the format chunk's block size does not match its channels and bits"};
  }

  AudioData audio;
  audio.sampleRate = format->sampleRate;
  audio.format = *sampleFormat;
  // The division drops an incomplete last frame: 1003 bytes at 4 bytes a frame give 250 frames,
  // and 3 bytes are ignored.
  const std::size_t frames = data->size() / static_cast<std::size_t>(format->blockAlign);
  audio.channels.assign(static_cast<std::size_t>(format->channels), std::vector<double>(frames));
  const std::uint8_t* p = data->data();
  for (std::size_t frame = 0; frame < frames; ++frame) {
    // Samples of one frame lie side by side in channel order, so p moves on after each channel.
    for (auto& channel : audio.channels) {
      channel[frame] = DecodeSample(p, *sampleFormat);
      p += sampleBytes;
    }
  }
  return audio;
}

// Quantises and scales back, giving what DecodeWav would return for the stored sample: 1.0 as
// Pcm16 gives 32767/32768.
double QuantisedSample(double value, SampleFormat format) {
  switch (format) {
    case SampleFormat::Pcm16:
      return static_cast<double>(QuantiseSample(value, 32768.0)) / 32768.0;
    case SampleFormat::Pcm24:
      return static_cast<double>(QuantiseSample(value, 8388608.0)) / 8388608.0;
    case SampleFormat::Pcm32:
      return static_cast<double>(QuantiseSample(value, 2147483648.0)) / 2147483648.0;
    case SampleFormat::Float32:
      return static_cast<float>(value);
  }
  return value;
}

// The channels are indexed without a check, so each must hold at least audio.Frames() samples.
std::vector<std::uint8_t> EncodeWav(const AudioData& audio, SampleFormat format) {
  const auto channels = static_cast<std::uint32_t>(audio.channels.size());
  const auto frames = static_cast<std::uint32_t>(audio.Frames());
  const auto sampleBytes = static_cast<std::uint32_t>(BytesPerSample(format));
  const std::uint32_t blockAlign = channels * sampleBytes;
  const std::uint32_t dataBytes = frames * blockAlign;
  const bool isFloat = format == SampleFormat::Float32;
  // A float file's format chunk ends with an (empty) extension size, and a fact chunk with the
  // frame count follows it, as readers of that format expect.
  const std::uint32_t formatBytes = isFloat ? 18 : 16;
  const std::uint32_t factBytes = isFloat ? 12 : 0;
  // Counts everything after the RIFF size field, including the pad byte. For 100 frames of 16-bit
  // stereo that is 4 + 24 + 0 + 8 + 400 = 436, and the whole file has 444 bytes.
  const std::uint32_t riffBytes = 4 + (8 + formatBytes) + factBytes + 8 + dataBytes + (dataBytes & 1);

  std::vector<std::uint8_t> out;
  out.reserve(8 + riffBytes);
  PutId(out, "RIFF");
  PutU32(out, riffBytes);
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  PutU32(out, formatBytes);
  PutU16(out, isFloat ? kFormatFloat : kFormatPcm);
  PutU16(out, channels);
  PutU32(out, static_cast<std::uint32_t>(audio.sampleRate));
  // Bytes per second: 48000 Hz in 16-bit stereo gives 48000 x 4 = 192000.
  PutU32(out, static_cast<std::uint32_t>(audio.sampleRate) * blockAlign);
  PutU16(out, blockAlign);
  PutU16(out, sampleBytes * 8);
  if (isFloat) {
    PutU16(out, 0);
    PutId(out, "fact");
    PutU32(out, 4);
    PutU32(out, frames);
  }
  PutId(out, "data");
  PutU32(out, dataBytes);
  for (std::uint32_t frame = 0; frame < frames; ++frame) {
    for (const auto& channel : audio.channels) PutSample(out, channel[frame], format);
  }
  // An odd size arises with 24-bit audio, such as one mono frame of 3 bytes. The pad byte is
  // counted in riffBytes but not in the data chunk's own size.
  if (dataBytes & 1) out.push_back(0);
  return out;
}
