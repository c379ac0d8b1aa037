// The Windows module's entry and exit functions. Some hosts refuse a module without both; the
// module needs no global set-up (DllMain records the module handle), so they only count: calls nest.

#include <atomic>

#include "vst3/Vst3Entry.h"

namespace {
std::atomic<int> gEntries{0};
}  // namespace

VST3_EXPORT bool InitDll() noexcept {
  ++gEntries;
  return true;
}

VST3_EXPORT bool ExitDll() noexcept { return --gEntries >= 0; }
