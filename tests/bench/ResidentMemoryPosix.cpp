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

void ReturnFreedMemory() { malloc_trim(0); }
