#include "ResidentMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

int64_t ResidentBytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
  std::fclose(statm);
  return read ? static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE) : 0;
}

int64_t HeapBytesInUse() {
  // The arenas' chunks in use and the blocks mapped for large allocations.
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
}

void ReturnFreedMemory() { malloc_trim(0); }
