#pragma once
// Counts heap allocations made anywhere in the process, the loaded plug-in module included, while
// the calling thread has a counting window open. The soak program replaces the C allocator's entry
// points to see them; it must therefore not be built with a sanitizer, which replaces them too.

#include <cstdint>

/// Counting is on for this thread while the object lives. Windows do not nest.
class AllocationWindow {
public:
  AllocationWindow();
  ~AllocationWindow();
  AllocationWindow(const AllocationWindow&) = delete;
  AllocationWindow& operator=(const AllocationWindow&) = delete;
};

/// Allocations counted so far in every window of every thread.
int64_t CountedAllocations();
