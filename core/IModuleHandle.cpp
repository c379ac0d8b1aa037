/*
 * Shares one library handle between threads through an atomic, pairing a release store with
 * acquire loads.
 */
#include "core/IModuleHandle.h"

#include <atomic>

namespace {
std::atomic<void*> gModuleHandle{nullptr};
}  // namespace

void* ModuleHandle() noexcept { return gModuleHandle.load(std::memory_order_acquire); }

void SetModuleHandle(void* handle) noexcept { gModuleHandle.store(handle, std::memory_order_release); }
