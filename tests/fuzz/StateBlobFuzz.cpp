// The versioned state blob's reader with any bytes, as a format's host hands saved state back:
// it restores a whole blob or changes nothing, and what it restored saves and restores again.

#include <cmath>
#include <cstring>
#include <memory>

#include "EffectChecks.h"
#include "FuzzSeeds.h"
#include "FuzzTargets.h"
#include "TestHost.h"
#include "core/IChunkBuffer.h"
#include "core/IStateBlob.h"
#include "vst/IPlugFactory.h"
#include "vst/IPlugVST.h"

namespace {

// 1048576 bytes; FuzzStateBlob ignores whatever follows them in a longer input.
constexpr std::size_t kLongestBlob = 1 << 20;

std::unique_ptr<IPlugVST> NewPlugin() {
  // One host for every input, keeping no list of the calls however many inputs run.
  static TestHost host;
  // Set before the plug-in is created, so calls made during its construction are not listed
  // either.
  host.recordsCalls = false;
  TestHost::Construction hosting(host);
  std::unique_ptr<IPlugVST> plug(CreatePlugin(&TestHost::Callback));
  FuzzRequire(plug != nullptr, "the effect is built");
  return plug;
}

// Copies the bytes out of the chunk buffer, so two states can be compared with ==.
std::vector<uint8_t> BlobOf(IPlugBase& plug, const IStateBlob& blob) {
  IChunkBuffer chunk;
  FuzzRequire(blob.Write(plug, chunk), "the blob is written");
  return {chunk.Data(), chunk.Data() + chunk.Size()};
}

// The size is narrowed to int, so bytes must hold no more than an int can count.
IChunkBuffer ChunkOf(const std::vector<uint8_t>& bytes) {
  IChunkBuffer chunk;
  FuzzRequire(chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size())), "the chunk buffer takes the bytes");
  return chunk;
}

void RequireValuesInRange(IPlugBase& plug) {
  for (int i = 0; i < plug.ParameterCount(); ++i) {
    const IParameter* parameter = plug.Parameter(i);
    // A NaN fails here too, since both comparisons are false for it.
    FuzzRequire(parameter->Value() >= parameter->Min() && parameter->Value() <= parameter->Max(),
                "every parameter value lies within its range");
  }
  for (int i = 0; i < plug.PresetCount(); ++i) {
    const IPresetSlot* slot = plug.Preset(i);
    FuzzRequire(std::memchr(slot->name, 0, sizeof slot->name) != nullptr, "slot names end within their field");
    // Eight bytes per parameter: with 10 parameters an initialised slot must hold 80.
    FuzzRequire(!slot->initialised || slot->chunk.Size() == plug.ParameterCount() * 8,
                "an initialised slot holds exactly one parameter state");
  }
}

}  // namespace

std::vector<uint8_t> StateBlobOfProgram(int program) {
  std::unique_ptr<IPlugVST> plug = NewPlugin();
  // Declared after plug, so the lock is released before the plug-in is destroyed.
  IPluginLockGuard hold(plug->Lock());
  plug->LoadPreset(program);
  IStateBlob blob;
  // Even programs store 0 and odd ones 1, so the seeds carry both values.
  blob.SetExtra("bypass", program % 2);
  return BlobOf(*plug, blob);
}

int FuzzStateBlob(const uint8_t* data, std::size_t size) {
  std::unique_ptr<IPlugVST> plug = NewPlugin();
  if (!data) return 0;
  IPluginLockGuard hold(plug->Lock());
  IStateBlob blob;
  // Taken before the read, as the reference for a refused blob.
  const std::vector<uint8_t> before = BlobOf(*plug, blob);
  const std::vector<uint8_t> input(data, data + std::min(size, kLongestBlob));
  // The same blob object is written again after a refusal, so a change left in it or in the
  // plug-in would show in the bytes.
  if (!blob.Read(*plug, ChunkOf(input))) {
    FuzzRequire(BlobOf(*plug, blob) == before, "a blob refused changes nothing");
    return 0;
  }
  RequireValuesInRange(*plug);
  const std::vector<uint8_t> saved = BlobOf(*plug, blob);
  // A second, fresh plug-in and blob take the saved bytes, so nothing left over in the first pair
  // can hide a value missing from them. The comparison is with saved, not with the input, which
  // need not match what the writer produces.
  std::unique_ptr<IPlugVST> other = NewPlugin();
  IStateBlob otherBlob;
  FuzzRequire(otherBlob.Read(*other, ChunkOf(saved)), "a blob written is read back");
  FuzzRequire(BlobOf(*other, otherBlob) == saved, "the blob read back writes the same bytes");
  return 0;
}
