// The Linux module's entry and exit functions, which hosts require before they ask for the
// factory. The module needs no global set-up, so they only count: calls nest.

#include <atomic>

#include "vst3/Vst3Entry.h"

namespace {
std::atomic<int> gEntries{0};
}  // namespace

VST3_EXPORT bool ModuleEntry(void*) noexcept {
  ++gEntries;
  return true;
}

VST3_EXPORT bool ModuleExit() noexcept { return --gEntries >= 0; }
