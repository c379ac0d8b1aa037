// How long the Windows editor takes to repaint one knob's rectangle, as the redraw tick has it
// done: the rectangle invalidated and painted at once, which draws the background and the knob
// into the back buffer and copies the rectangle to the window with one BitBlt; and the drawing
// alone. Needs an X display under Wine: tools/with-xvfb.sh runs it with one of its own.

#include <benchmark/benchmark.h>

#include "WindowTestSupport.h"
#include "WindowedPlug.h"
#include "core/IModuleHandle.h"

using namespace windowtest;

namespace {

void KnobRectangleRepaint(benchmark::State& state) {
  SetModuleHandle(GetModuleHandleA(nullptr));  // the program carries the plug-in's images
  HostFrame frame;
  bool destroyed = false;
  vsttest::TestPlugVST* plug = MakeWindowedPlug(&destroyed);
  AEffect* effect = plug->Effect();
  effect->dispatcher(effect, effEditOpen, 0, 0, frame.Window(), 0.f);
  PumpMessages(100);
  IGraphicsWin& editor = EditorOf(*plug);
  const auto window = static_cast<HWND>(editor.NativeWindow());
  const IRectangle knob = editor.Control(kDelayKnob)->Rectangle();
  const RECT area{knob.left, knob.top, knob.right, knob.bottom};
  for (auto _ : state) {
    InvalidateRect(window, &area, FALSE);
    UpdateWindow(window);
    GdiFlush();
  }
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f);
  state.SetLabel("96 x 96 pixels: background and knob drawn, one BitBlt");
}

// The drawing part alone: with the window closed there is nothing to present, so RepaintRegion
// only draws the background and the knob into the back buffer.
void KnobRectangleDrawing(benchmark::State& state) {
  SetModuleHandle(GetModuleHandleA(nullptr));
  bool destroyed = false;
  vsttest::TestPlugVST* plug = MakeWindowedPlug(&destroyed);
  IGraphicsWin& editor = EditorOf(*plug);
  const IRectangle knob = editor.Control(kDelayKnob)->Rectangle();
  for (auto _ : state) benchmark::DoNotOptimize(editor.RepaintRegion(knob));
  plug->Effect()->dispatcher(plug->Effect(), effClose, 0, 0, nullptr, 0.f);
  state.SetLabel("96 x 96 pixels into the back buffer, nothing presented");
}

BENCHMARK(KnobRectangleRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(KnobRectangleDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
