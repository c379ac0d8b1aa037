// effSetChunk as a host calls it with whatever a project file holds: chunks from this build,
// from another machine or version, damaged ones, and a damaged one arriving on top of a good one.

#include <algorithm>
#include <cstring>

#include "EffectChecks.h"
#include "FuzzInput.h"
#include "FuzzSeeds.h"
#include "FuzzTargets.h"

namespace {

// Feeds one or two chunks decoded from the input to a fresh effect instance, the second on top of
// whatever the first left, then requires sane parameters and a stable state. ChunkRestoreInput
// writes the fields in the order FramedChunk and RestoreChunks read them, so both sides must
// change together.
const uint8_t kMagic[4] = {0x74, 0x66, 0x66, 0x70};
const uint8_t kVersion[4] = {0x00, 0x00, 0x01, 0x00};
// The largest number a 16-bit length can hold; ChunkRestoreInput cuts longer bodies to it, because
// the cast would turn 65536 into 0.
constexpr std::size_t kLongestChunk = 65535;

std::vector<uint8_t> FramedChunk(FuzzInput& in) {
  const auto framing = static_cast<ChunkFraming>(in.Below(3));
  std::vector<uint8_t> chunk;
  if (framing == ChunkFraming::BehindHeader) {
    AppendBytes(chunk, kMagic, 4);
    AppendBytes(chunk, kVersion, 4);
  } else if (framing == ChunkFraming::BehindMagic) {
    const int32_t version = in.Raw<int32_t>();
    AppendBytes(chunk, kMagic, 4);
    AppendBytes(chunk, &version, 4);
  }
  const std::vector<uint8_t> body = in.Bytes(kLongestChunk);
  AppendBytes(chunk, body.data(), body.size());
  return chunk;
}

int RestoreChunks(const uint8_t* data, std::size_t size, ChunkKind kind) {
  FuzzedInstance instance;
  HostedEffect& effect = instance.effect;
  if (!data) return 0;
  FuzzInput in(data, size);
  for (int restore = 0; restore < 2 && !in.Empty(); ++restore) effect.SetChunk(kind, FramedChunk(in));
  RequireSaneParameters(effect);
  RequireStableState(effect);
  return 0;
}

}  // namespace

std::vector<uint8_t> ChunkRestoreInput(ChunkFraming framing, const std::vector<uint8_t>& bytes,
                                       int32_t version) {
  std::vector<uint8_t> input;
  input.push_back(static_cast<uint8_t>(framing));
  // FramedChunk reads a version for this framing alone. Written for another one, its first two
  // bytes would be taken as the body's length.
  if (framing == ChunkFraming::BehindMagic) AppendBytes(input, &version, 4);
  const auto length = static_cast<uint16_t>(std::min(bytes.size(), kLongestChunk));
  AppendBytes(input, &length, 2);
  AppendBytes(input, bytes.data(), length);
  return input;
}

int FuzzProgramChunk(const uint8_t* data, std::size_t size) {
  return RestoreChunks(data, size, ChunkKind::Program);
}

int FuzzBankChunk(const uint8_t* data, std::size_t size) {
  return RestoreChunks(data, size, ChunkKind::Bank);
}
