// What the delay's editor costs to draw at each of its scales (1, 1.5 and 2): one whole repaint
// (every control drawn into the back buffer, as at an opening or an exposure of all of it; goal at
// scale 2: at most 4 ms) and one knob's repaint with its readout shown (background, knob, plate and
// text: what a drag or the wheel costs each redraw tick). The editor is the build's own, taken at
// the scale as a host's scale, with its window closed, so that these are the drawing alone on
// every build (the window's part: editor_x11_bench and editor_repaint_bench).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "HostedDelay.h"
#include "core/IPluginLock.h"
#include "editor/IContentScale.h"
#include "editor/IGraphics.h"
#include "effect/TavroDelay.h"

namespace {

using enginetest::HostedDelay;

// The "Delay time" knob's place in the control list.
constexpr int kDelayTimeKnob = 1;

// The delay with its editor at scale index state.range(0), drawn once.
struct ScaledEditor {
  explicit ScaledEditor(const benchmark::State& state)
      : scale(kContentScales[state.range(0)]), delay(44100.0, 512, 120.0, true), editor(delay.Delay().Graphics()) {
    if (!editor) return;
    IPluginLockGuard hold(delay.Plug().Lock());
    editor->SetContentScale(scale);
    editor->RepaintRegion(Whole());
  }
  IRectangle Whole() const { return IRectangle{0, 0, editor->Width(), editor->Height()}; }
  std::string Label(const char* what) const {
    char label[128];
    std::snprintf(label, sizeof(label), "scale %.1f, %d x %d: %s", scale, editor->Width(), editor->Height(), what);
    return label;
  }

  double scale;
  HostedDelay delay;
  IGraphics* editor;
};

void WholeRepaint(benchmark::State& state) {
  ScaledEditor open(state);
  if (!open.editor) return state.SkipWithError("no editor in this build");
  const IRectangle whole = open.Whole();
  for (auto _ : state) benchmark::DoNotOptimize(open.editor->RepaintRegion(whole));
  state.SetLabel(open.Label("all 25 controls into the back buffer"));
}

void KnobRepaintWithReadout(benchmark::State& state) {
  ScaledEditor open(state);
  if (!open.editor) return state.SkipWithError("no editor in this build");
  const IRectangle knob = open.editor->Control(kDelayTimeKnob)->Rectangle();
  open.editor->PointerMoved((knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2);
  for (auto _ : state) benchmark::DoNotOptimize(open.editor->RepaintRegion(knob));
  state.SetLabel(open.Label("one knob's rectangle with its readout (background, knob, plate, text)"));
}

BENCHMARK(WholeRepaint)->DenseRange(0, kContentScaleCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(KnobRepaintWithReadout)->DenseRange(0, kContentScaleCount - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
