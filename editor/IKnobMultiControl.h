#pragma once

#include "editor/IBitmapStrip.h"
#include "editor/IKnobControl.h"

/// A knob drawn as one frame of a bitmap strip, the nearest to its value (as IBitmapControl).
class IKnobMultiControl : public IKnobControl {
public:
  /// The rectangle is (x, y) plus one frame of the strip; alpha-blended copy at opacity 1.
  IKnobMultiControl(IPlugBase* plugin, int x, int y, int parameterIndex, const IBitmapStrip& strip,
                    Direction direction, double gearing);

  bool Render(IGraphics& editor) override;

  const IBitmapStrip& Strip() const noexcept { return mStrip; }

private:
  IBitmapStrip mStrip;
};
