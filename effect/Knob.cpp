#include "effect/Knob.h"

#include "editor/IBitmapControl.h"

Knob::Knob(IPlugBase* plugin, int x, int y, int parameterIndex, const IBitmapStrip& strip, double gearing)
    : IKnobMultiControl(plugin, x, y, parameterIndex, strip, kVertical, gearing) {}

bool Knob::Render(IGraphics& editor) {
  return DrawFrame(editor, *this, Strip(), KnobFrame(Strip().frameCount, Value()));
}

int KnobFrame(int frames, double value) noexcept {
  const double scaled = static_cast<double>(frames) * value;
  // Limited before the conversion, so that no value can make it overflow.
  if (!(scaled >= 1.0)) return 1;
  if (scaled >= frames) return frames;
  return static_cast<int>(scaled);
}
