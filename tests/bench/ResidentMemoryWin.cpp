/*
 * Reads the process's memory through Win32: the working set from its counters, heap use by summing
 * the busy blocks of its heaps.
 */
#include "ResidentMemory.h"

#include <windows.h>
#include <psapi.h>

#include <malloc.h>

#include <vector>

int64_t ResidentBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<int64_t>(counters.WorkingSetSize);
}

int64_t HeapBytesInUse() {
  // Every heap of the process: the C runtime's allocations may come from one of its own.
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  // The 16 spare slots leave room for heaps created since the count.
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  int64_t busy = 0;
  for (HANDLE heap : heaps) {
    if (!HeapLock(heap)) continue;
    // A null lpData starts HeapWalk at the first block, so each heap needs a fresh entry.
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += static_cast<int64_t>(entry.cbData);
    }
    HeapUnlock(heap);
  }
  return busy;
}

void ReturnFreedMemory() { _heapmin(); }
