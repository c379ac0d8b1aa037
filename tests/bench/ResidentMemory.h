#pragma once
// The process's resident memory, for benchmarks that weigh what instances hold.

#include <cstdint>

/// Bytes of the process's memory resident now (its working set on Windows).
int64_t ResidentBytes();

/// Hands memory the heap keeps free back to the system, so that a following measurement counts
/// the pages an allocation touches again rather than reusing ones still resident.
void ReturnFreedMemory();
