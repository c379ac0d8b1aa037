/*
 * Replaces the global operator new and delete so that the forms defined here report to one
 * process-wide count, which grows only while armed. Arming starts it from zero and disarming
 * returns it, allocations of other threads included. Where malloc is replaced too, one new counts
 * twice, so tests can rely on zero or a lower bound.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace enginetest {
namespace {

std::atomic<bool> gArmed{false};
std::atomic<long> gCount{0};

}  // namespace

void ArmAllocationCounter() {
  // Zeroed before arming, so nothing counted after arming is wiped.
  gCount = 0;
  gArmed = true;
}

long DisarmAllocationCounter() {
  gArmed = false;
  return gCount;
}

void CountAllocation() {
  if (gArmed.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace enginetest

// The program's own global allocation functions replace the library's (the over-aligned forms,
// which nothing here uses, stay the library's).
namespace {

void* Allocate(std::size_t size) {
  enginetest::CountAllocation();
  // malloc(0) may return null, which would be mistaken here for exhausted memory.
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

