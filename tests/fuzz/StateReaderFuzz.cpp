// The plugin base's two readers of stored state, called directly with any bytes at any position,
// as the adapter, a preset load or a later format could call them.

#include <cmath>
#include <cstring>
#include <memory>

#include "EffectChecks.h"
#include "FuzzInput.h"
#include "FuzzSeeds.h"
#include "FuzzTargets.h"
#include "core/IChunkBuffer.h"
#include "vst/IPlugFactory.h"
#include "vst/IPlugVST.h"

namespace {

constexpr std::size_t kLongestState = 65535;

// Every value within its parameter's range, every slot name terminated within its field, and every
// slot that claims values holds a whole parameter state.
void RequireConsistentPlugin(IPlugBase& plug) {
  for (int i = 0; i < plug.ParameterCount(); ++i) {
    const IParameter* parameter = plug.Parameter(i);
    FuzzRequire(std::isfinite(parameter->Value()), "every parameter value is finite");
    FuzzRequire(parameter->Value() >= parameter->Min() && parameter->Value() <= parameter->Max(),
                "every parameter value lies within its range");
  }
  const int stateBytes = plug.ParameterCount() * 8;
  for (int i = 0; i < plug.PresetCount(); ++i) {
    const IPresetSlot* slot = plug.Preset(i);
    FuzzRequire(std::memchr(slot->name, 0, sizeof slot->name) != nullptr, "slot names end within their field");
    FuzzRequire(!slot->initialised || slot->chunk.Size() == stateBytes,
                "an initialised slot holds exactly one parameter state");
  }
}

// The bank the plugin writes reads back completely and writes the same bytes again.
void RequireBankRoundTrip(IPlugBase& plug) {
  IChunkBuffer first;
  FuzzRequire(plug.SerializePresets(first), "the bank is written");
  FuzzRequire(plug.UnserializePresets(first, 0) == first.Size(), "the bank written is read back whole");
  IChunkBuffer second;
  FuzzRequire(plug.SerializePresets(second), "the bank is written again");
  FuzzRequire(first.Size() == second.Size() && std::memcmp(first.Data(), second.Data(), first.Size()) == 0,
              "the bank read back writes the same bytes");
}

}  // namespace

std::vector<uint8_t> StateReaderInput(bool bank, int16_t position, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> input;
  input.push_back(bank ? 1 : 0);
  AppendBytes(input, &position, sizeof position);
  AppendBytes(input, bytes.data(), bytes.size());
  return input;
}

int FuzzStateReaders(const uint8_t* data, std::size_t size) {
  // One host for every input, keeping no list of the calls however many inputs run.
  static TestHost host;
  host.recordsCalls = false;
  TestHost::Construction hosting(host);
  std::unique_ptr<IPlugVST> plug(CreatePlugin(&TestHost::Callback));
  FuzzRequire(plug != nullptr, "the effect is built");
  if (!data) return 0;
  FuzzInput in(data, size);
  const bool bank = in.Flag();
  const int position = in.Raw<int16_t>();
  const std::vector<uint8_t> bytes = in.Rest();
  IChunkBuffer chunk;
  FuzzRequire(chunk.PutBytes(bytes.data(), static_cast<int>(std::min(bytes.size(), kLongestState))),
              "the chunk buffer takes the bytes");

  IPluginLockGuard hold(plug->Lock());
  const int end = bank ? plug->UnserializePresets(chunk, position) : plug->UnserializeParams(chunk, position);
  FuzzRequire(end == -1 || (end >= position && end <= chunk.Size()),
              "a reader ends at -1 or between its start and the end of the chunk");
  RequireConsistentPlugin(*plug);
  RequireBankRoundTrip(*plug);
  RequireConsistentPlugin(*plug);
  return 0;
}
