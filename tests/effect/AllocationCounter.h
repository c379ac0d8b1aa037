#pragma once

// Counts the allocations of this test program while armed: every operator new on every target,
// and on the GNU C library also every malloc, calloc and realloc.
namespace enginetest {

void ArmAllocationCounter();
/// Disarms the counter and returns what it counted since it was armed.
long DisarmAllocationCounter();
/// Called by the replaced allocation functions.
void CountAllocation();

}  // namespace enginetest
