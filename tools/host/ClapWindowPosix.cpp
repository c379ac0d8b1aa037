/*
 * Wraps the parent window for CLAP on X11, where the pointer carries the window id itself and is
 * never dereferenced.
 */
#include <cstdint>

#include "ClapWindow.h"

clap_window ClapWindowOf(void* parent) {
  clap_window window{};
  window.api = CLAP_WINDOW_API_X11;
  window.x11 = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(parent));
  return window;
}
