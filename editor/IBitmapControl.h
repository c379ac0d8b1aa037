#pragma once

#include "editor/IBitmapStrip.h"
#include "editor/IControl.h"

/// Draws one frame of a bitmap strip, the one nearest to the value among the strip's evenly spaced
/// frames (0 the first, 1 the last).
class IBitmapControl : public IControl {
public:
  /// The rectangle is (x, y) plus one frame of the strip; opacity 1.
  IBitmapControl(IPlugBase* plugin, int x, int y, int parameterIndex, const IBitmapStrip& strip,
                 int32_t blendMethod);

  bool Render(IGraphics& editor) override;

  const IBitmapStrip& Strip() const noexcept { return mStrip; }

private:
  IBitmapStrip mStrip;
};

/// The frame (1-based) of `frames` nearest to value: truncate((frames - 1) * value + 0.5) + 1,
/// limited to 1..frames; 1 for a strip of one frame.
int NearestFrame(int frames, double value) noexcept;
/// Where frame i (1-based) of the strip starts along its stacking direction:
/// truncate(extent * (i - 1) / frames + 0.5), extent the strip's height (width when side by side).
int FrameOffset(const IBitmapStrip& strip, int frame) noexcept;
/// Draws frame i of the strip into the control's rectangle with the control's blend.
bool DrawFrame(IGraphics& editor, const IControl& control, const IBitmapStrip& strip, int frame);
