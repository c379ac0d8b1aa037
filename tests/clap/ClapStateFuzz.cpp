/*
 * Loads arbitrary bytes as plug-in state and aborts unless a refused load leaves the saved state
 * unchanged and an accepted one saves to bytes that load and save back identically.
 */
#include "ClapStateFuzz.h"

#include <cstdlib>
#include <vector>

#include "ClapModule.h"

namespace claptest {
namespace {

const ClapModule& Module() {
  // Static, so the plug-in loads once and later inputs reuse it.
  static const ClapModule module(TAVRO_CLAP_PATH);
  return module;
}

void Require(bool promise) {
  if (!promise) std::abort();
}

}  // namespace
}  // namespace claptest

int FuzzClapState(const uint8_t* data, std::size_t size) {
  using namespace claptest;
  const ClapModule& module = Module();
  Require(module.Loaded());
  if (!data) return 0;
  // The first byte picks the stream's piece size (1 to 256 bytes), the rest is the state.
  const uint64_t piece = size > 0 ? uint64_t{data[0]} + 1 : 1;
  // With size 0 both ends equal data, giving an empty state.
  const std::vector<uint8_t> bytes(data + (size > 0 ? 1 : 0), data + size);
  ClapInstance instance(module);
  Require(instance.plugin != nullptr);
  instance.Set(6, -0.3);
  const std::vector<uint8_t> before = instance.Save();
  MemoryIn in(bytes, piece);
  if (!instance.State().load(instance.plugin, in.Stream())) {
    Require(instance.Save() == before);
    return 0;
  }
  // Compares saves with each other, since accepted input may differ from what Save writes.
  const std::vector<uint8_t> loaded = instance.Save();
  Require(!loaded.empty());
  MemoryIn again(loaded, piece);
  Require(instance.State().load(instance.plugin, again.Stream()));
  Require(instance.Save() == loaded);
  return 0;
}
