// The GNU C library lets a program define the malloc family itself and reach the library's own
// through these names; only the Linux build uses this file.
#include <cstddef>

#include "AllocationCounter.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size) {
  enginetest::CountAllocation();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  enginetest::CountAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) {
  enginetest::CountAllocation();
  return __libc_realloc(memory, size);
}
void free(void* memory) { __libc_free(memory); }
}
