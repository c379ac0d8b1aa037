// What the X11 editor costs the host's user-interface thread: one idle call with nothing to do (a
// host makes 20 to 60 a second), the repaint of one knob's rectangle as a redraw tick does it
// (background and knob drawn into the back buffer, the rectangle put into the window, flushed to
// the server), and idle calls while a selector's menu is open, with the longest of them (what a
// host that times its idle calls sees). The whole repaint and the knob's with its readout at each
// scale too (the argument: the scale's index, 0 for 1, 1 for 1.5, 2 for 2). Starts an X server of
// its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "SyntheticInput.h"
#include "TestHost.h"
#include "TestHostWindow.h"
#include "XvfbServer.h"
#include "core/IPluginLock.h"
#include "editor/IContentScale.h"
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
    // Room for the editor at its largest scale.
    window = std::make_unique<TestHostWindow>(server.DisplayName(), 1500, 1100, 0, 0);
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
  /// The host's scale of index k, the window resized and painted whole.
  void Scale(long k) {
    IPluginLockGuard hold(plug->Lock());
    editor->SetContentScale(kContentScales[k]);
  }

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

// The same with the knob's readout shown: the pointer rests on it, so every repaint writes the
// plate and the text as well.
void KnobRectangleRepaintWithReadout(benchmark::State& state) {
  OpenEditor open;
  if (!open.opened) return state.SkipWithError("no editor window");
  open.Scale(state.range(0));
  const IRectangle knob = open.editor->Control(1)->Rectangle();
  open.editor->PointerMoved((knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2);
  for (auto _ : state) {
    open.editor->RepaintRegion(knob);
    open.Idle();
  }
  state.SetLabel(std::to_string(knob.Width()) + " x " + std::to_string(knob.Height()) +
                 " pixels with the readout: background, knob, plate and text, one XPutImage, flushed");
}

void WholeEditorRepaint(benchmark::State& state) {
  OpenEditor open;
  if (!open.opened) return state.SkipWithError("no editor window");
  open.Scale(state.range(0));
  const IRectangle whole{0, 0, open.editor->Width(), open.editor->Height()};
  for (auto _ : state) {
    open.editor->RepaintRegion(whole);
    open.Idle();
  }
  state.SetLabel(std::to_string(whole.Width()) + " x " + std::to_string(whole.Height()) +
                 " pixels: all 25 controls drawn, one XPutImage, flushed (opening, exposure)");
}

// The "Pan mode" selector's centre, and the "Delay time" knob's parameter, in the delay's layout.
constexpr int kSelectorX = 400;
constexpr int kSelectorY = 296;
constexpr int kKnobParameter = 0;

// Every call serves the open menu and the window; with an argument n, the host's automation moves
// a knob before every n-th call, whose repaint the next redraw tick makes.
void IdleWithTheMenuOpen(benchmark::State& state) {
  OpenEditor open;
  if (!open.opened) return state.SkipWithError("no editor window");
  SyntheticInput input(open.window->Connection());
  input.MoveTo(kSelectorX, kSelectorY);
  input.Press(kLeftButton);
  input.Release(kLeftButton);
  for (int call = 0; call < 1000 && !open.editor->PopupMenuOpen(); ++call) open.Idle();
  if (!open.editor->PopupMenuOpen()) return state.SkipWithError("no menu opened");
  using Clock = std::chrono::steady_clock;
  const long automationEvery = state.range(0);
  Clock::duration longest{};
  long calls = 0;
  for (auto _ : state) {
    if (automationEvery > 0 && ++calls % automationEvery == 0) {
      open.effect->setParameter(open.effect, kKnobParameter, (calls / automationEvery) % 2 ? 0.8f : 0.2f);
    }
    const Clock::time_point start = Clock::now();
    open.Idle();
    longest = std::max(longest, Clock::now() - start);
  }
  if (!open.editor->PopupMenuOpen()) return state.SkipWithError("the menu closed");
  state.counters["longest_us"] = std::chrono::duration<double, std::micro>(longest).count();
  state.SetLabel(automationEvery > 0 ? "menu open, a knob automated every n-th call" : "menu open, nothing else");
}

BENCHMARK(IdleWithNothingToDo)->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleWithTheMenuOpen)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(KnobRectangleRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(KnobRectangleRepaintWithReadout)->DenseRange(0, kContentScaleCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeEditorRepaint)->DenseRange(0, kContentScaleCount - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
