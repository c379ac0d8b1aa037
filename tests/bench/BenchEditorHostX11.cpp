/*
 * Gives the benchmark a parent window on an X server of its own: the first call starts the server,
 * sets up the environment and creates the window, and later calls reuse that result.
 */
#include "BenchEditorHost.h"

#include <memory>

#include "TestHostWindow.h"
#include "XvfbServer.h"

namespace {

struct BenchDisplay {
  BenchDisplay() {
    // Leaves window null, which BenchEditorParent reports as a failure; the static object is built
    // once, so later calls do not retry.
    if (!server.Start()) return;
    environment = std::make_unique<x11test::DisplayEnvironment>(server.DisplayName());
    window = std::make_unique<x11test::TestHostWindow>(server.DisplayName(), 800, 600, 0, 0);
  }
  // The window goes before the server, and the server is stopped by its process id.
  ~BenchDisplay() {
    window.reset();
    environment.reset();
    server.Stop();
  }

  x11test::XvfbServer server;
  std::unique_ptr<x11test::DisplayEnvironment> environment;
  std::unique_ptr<x11test::TestHostWindow> window;
};

}  // namespace

void* BenchEditorParent(std::string* why) {
  static BenchDisplay display;
  if (display.window && display.window->Ready()) return display.window->ParentHandle();
  *why = display.server.Running() ? "no host window on the benchmark's X server" : display.server.Failure();
  return nullptr;
}
