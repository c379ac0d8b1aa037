#pragma once
// The process's memory, for benchmarks that weigh what instances hold.

#include <cstdint>

/// Bytes of the process's memory resident now (its working set on Windows).
int64_t ResidentBytes();

/// Bytes of the heap allocated and not yet freed: what the program holds, apart from what the
/// allocator keeps in reserve once it has been freed (which ResidentBytes still counts).
int64_t HeapBytesInUse();

/// Hands memory the heap keeps free back to the system, so that a following measurement counts
/// the pages an allocation touches again rather than reusing ones still resident.
void ReturnFreedMemory();
