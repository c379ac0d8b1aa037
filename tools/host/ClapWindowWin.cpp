/*
 * Wraps the parent window handle for CLAP on Windows, passing the pointer on unchanged.
 */
#include "ClapWindow.h"

clap_window ClapWindowOf(void* parent) {
  clap_window window{};
  window.api = CLAP_WINDOW_API_WIN32;
  window.win32 = parent;
  return window;
}
