#pragma once
// The input formats of the fuzz targets, written the other way round: the seed corpus writer
// turns real chunks, texts and host sessions into inputs with these, and each target's decoder
// reads exactly what its writer here produces.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

/// Appends size bytes to an input being written.
inline void AppendBytes(std::vector<uint8_t>& to, const void* bytes, std::size_t size) {
  if (size == 0) return;
  const std::size_t at = to.size();
  to.resize(at + size);
  std::memcpy(to.data() + at, bytes, size);
}

/// How a chunk target frames the bytes it restores.
enum class ChunkFraming : uint8_t {
  AsStored = 0,     ///< the bytes as they come (a real chunk brings its own header)
  BehindHeader = 1, ///< a valid header, then the bytes
  BehindMagic = 2,  ///< the magic, a version from the input, then the bytes
};

/// One restore for FuzzProgramChunk or FuzzBankChunk; two of them appended make two restores.
std::vector<uint8_t> ChunkRestoreInput(ChunkFraming framing, const std::vector<uint8_t>& bytes,
                                       int32_t version = 0);

/// One call of FuzzStateReaders: the bank reader or the parameter-state reader at a position.
std::vector<uint8_t> StateReaderInput(bool bank, int16_t position, const std::vector<uint8_t>& bytes);

/// The state blob of a fresh instance with a factory program loaded, for FuzzStateBlob.
std::vector<uint8_t> StateBlobOfProgram(int program);

/// Requests of FuzzHostTexts, appended one after the other.
enum class TextRequest : uint8_t { String2Parameter = 0, SetProgramName = 1, CanDo = 2, SetProgram = 3 };
std::vector<uint8_t> HostTextInput(TextRequest request, int32_t index, const std::string& text,
                                   bool terminated);

/// Builds an input for FuzzDispatcherSequence step by step.
class HostSessionWriter {
public:
  /// Processing off, a sample rate and a block size, processing on.
  HostSessionWriter& Restart(float sampleRate, int32_t blockSize);
  /// processReplacing (0), process (1) or processDoubleReplacing (2) of frames of noise.
  HostSessionWriter& Process(int callback, int32_t frames);
  HostSessionWriter& SetParameter(int32_t index, float value);
  HostSessionWriter& SetProgram(int32_t program);
  HostSessionWriter& GetChunk(int32_t index);
  /// effSetChunk with these bytes and their size.
  HostSessionWriter& SetChunk(int32_t index, const std::vector<uint8_t>& bytes);
  HostSessionWriter& Tempo(double beatsPerMinute);

  const std::vector<uint8_t>& Bytes() const { return mBytes; }

private:
  friend class HostSessionCodec;
  std::vector<uint8_t> mBytes;
};
