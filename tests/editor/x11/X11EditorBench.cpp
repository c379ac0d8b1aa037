// What the X11 editor costs the host's user-interface thread: one idle call with nothing to do (a
// host makes 20 to 60 a second), and the repaint of one knob's rectangle as a redraw tick does it
// (background and knob drawn into the back buffer, the rectangle put into the window, flushed to
// the server). Starts an X server of its own.

#include <benchmark/benchmark.h>

#include "TestHost.h"
#include "TestHostWindow.h"
#include "XvfbServer.h"
#include "editor/IGraphics.h"
#include "vst/IPlugFactory.h"
#include "vst/IPlugVST.h"

namespace {

using namespace x11test;

// The delay plug-in with its editor open in a host window of a server of the benchmark's own.
struct OpenEditor {
  OpenEditor() {
    if (!server.Start()) return;
    display = std::make_unique<DisplayEnvironment>(server.DisplayName());
    window = std::make_unique<TestHostWindow>(server.DisplayName(), 800, 600, 0, 0);
    {
      TestHost::Construction building(host);
      plug = CreatePlugin(&TestHost::Callback);
    }
    effect = plug->Effect();
    host.Adopt(effect);
    host.recordsCalls = false;
    opened = effect->dispatcher(effect, effEditOpen, 0, 0, window->ParentHandle(), 0.f) == 1;
    editor = dynamic_cast<IGraphics*>(plug->Editor());
  }
  ~OpenEditor() {
    if (effect) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f);
  }
  void Idle() { effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.f); }

  XvfbServer server;
  std::unique_ptr<DisplayEnvironment> display;
  std::unique_ptr<TestHostWindow> window;
  TestHost host;
  IPlugVST* plug = nullptr;
  AEffect* effect = nullptr;
  IGraphics* editor = nullptr;
  bool opened = false;
};

void IdleWithNothingToDo(benchmark::State& state) {
  OpenEditor open;
  if (!open.opened) return state.SkipWithError("no editor window");
  for (int settle = 0; settle < 20; ++settle) open.Idle();
  for (auto _ : state) open.Idle();
  state.SetLabel("effEditIdle: the connection read, no event, no repaint");
}

void KnobRectangleRepaint(benchmark::State& state) {
  OpenEditor open;
  if (!open.opened) return state.SkipWithError("no editor window");
  const IRectangle knob = open.editor->Control(1)->Rectangle();
  for (auto _ : state) {
    open.editor->RepaintRegion(knob);
    open.Idle();  // flushes the put image to the server
  }
  state.SetLabel("96 x 96 pixels: background and knob drawn, one XPutImage, flushed");
}

void WholeEditorRepaint(benchmark::State& state) {
  OpenEditor open;
  if (!open.opened) return state.SkipWithError("no editor window");
  const IRectangle whole{0, 0, open.editor->Width(), open.editor->Height()};
  for (auto _ : state) {
    open.editor->RepaintRegion(whole);
    open.Idle();
  }
  state.SetLabel("736 x 512 pixels: all 23 controls drawn, one XPutImage, flushed (opening, exposure)");
}

BENCHMARK(IdleWithNothingToDo)->Unit(benchmark::kMicrosecond);
BENCHMARK(KnobRectangleRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeEditorRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
