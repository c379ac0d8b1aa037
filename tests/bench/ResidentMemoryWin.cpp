#include "ResidentMemory.h"

#include <windows.h>
#include <psapi.h>

#include <malloc.h>

int64_t ResidentBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<int64_t>(counters.WorkingSetSize);
}

void ReturnFreedMemory() { _heapmin(); }
