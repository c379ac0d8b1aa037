#pragma once
// Our own RIFF WAVE reader and writer. The Windows builds of the host read and write audio with it
// (they have no libsndfile); the Linux build uses it only through its tests, which check it against
// libsndfile.

#include <cstdint>
#include <span>
#include <vector>

#include "AudioData.h"
#include "Result.h"

/// Decodes a whole WAV file held in memory: 16-, 24- and 32-bit integer PCM and 32-bit float, in
/// the plain and the extensible format. A data chunk that claims more bytes than the file holds
/// yields the whole frames that are there (streaming writers leave such files). Messages name the
/// problem but not the file.
Result<AudioData> DecodeWav(std::span<const std::uint8_t> bytes);

/// Encodes audio as a WAV file. Integer formats store round(value x 2^(bits-1)), clipped to the
/// codes' range, so that decoding gives back every value on that grid; float keeps every value as
/// it is.
std::vector<std::uint8_t> EncodeWav(const AudioData& audio, SampleFormat format);

/// The value that a file in `format` holds for `value`: on the integer grid as EncodeWav stores it,
/// or as a 32-bit float. Every audio writer of the host stores exactly these values.
double QuantisedSample(double value, SampleFormat format);
