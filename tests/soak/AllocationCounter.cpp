#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

// The C library's own allocator, under the names it exports for programs that replace the public
// entry points. Everything else (operator new, the plug-in module, the C++ library) ends up here.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<int64_t> gCounted{0};
// Constant-initialised, so reading it from inside the allocator allocates nothing.
thread_local bool tCounting = false;

void Note() {
  if (tCounting) gCounted.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

AllocationWindow::AllocationWindow() { tCounting = true; }
AllocationWindow::~AllocationWindow() { tCounting = false; }

int64_t CountedAllocations() { return gCounted.load(); }

extern "C" {

void* malloc(std::size_t size) {
  Note();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  Note();
  return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) {
  Note();
  return __libc_realloc(memory, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
  Note();
  void* block = __libc_memalign(alignment, size);
  if (!block) return ENOMEM;
  *memory = block;
  return 0;
}

}  // extern "C"
