/*
 * Shows a control's value as one picture out of a strip. Render turns the value into a 1-based
 * frame number, FrameOffset turns that into a pixel position, and DrawFrame passes it to the
 * editor, which clips and blits.
 */
#include "editor/IBitmapControl.h"

#include "editor/IGraphics.h"

IBitmapControl::IBitmapControl(IPlugBase* plugin, int x, int y, int parameterIndex,
                               const IBitmapStrip& strip, int32_t blendMethod)
    : IControl(plugin, strip.FrameAt(x, y), parameterIndex, blendMethod, 1.0f), mStrip(strip) {}

bool IBitmapControl::Render(IGraphics& editor) {
  return DrawFrame(editor, *this, mStrip, NearestFrame(mStrip.frameCount, Value()));
}

int NearestFrame(int frames, double value) noexcept {
  if (frames <= 1) return 1;
  // With 5 frames, 0.5 gives 2.5 and so frame 3; 1.0 gives 4.5 and so frame 5.
  const double nearest = static_cast<double>(frames - 1) * value + 0.5;
  // Limited before the conversion, so that no value can make it overflow.
  if (!(nearest >= 0.0)) return 1;
  if (nearest >= frames) return frames;
  const int frame = static_cast<int>(nearest) + 1;
  return frame > frames ? frames : frame;
}

int FrameOffset(const IBitmapStrip& strip, int frame) noexcept {
  if (strip.frameCount <= 1 || frame <= 1) return 0;
  const double extent = strip.framesSideBySide ? strip.width : strip.height;
  // Scaling the whole extent keeps rounding from adding up: 100 pixels in 3 frames start at 0, 33
  // and 67.
  return static_cast<int>(extent * (frame - 1) / strip.frameCount + 0.5);
}

bool DrawFrame(IGraphics& editor, const IControl& control, const IBitmapStrip& strip, int frame) {
  const int offset = FrameOffset(strip, frame);
  const IBlendMode blend = control.Blend();
  return editor.DrawStripFrame(strip, control.Rectangle(), strip.framesSideBySide ? offset : 0,
                               strip.framesSideBySide ? 0 : offset, &blend);
}
