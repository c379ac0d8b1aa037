#pragma once

#include "editor/IKnobMultiControl.h"

/// The delay editor's knob: a vertical IKnobMultiControl, alpha-blended at opacity 1, that chooses
/// its frame by truncation: frame k for values from k/N up to (k + 1)/N, the first frame for every
/// value below 2/N and the last only at 1 itself (N the strip's frame count).
class Knob final : public IKnobMultiControl {
public:
  Knob(IPlugBase* plugin, int x, int y, int parameterIndex, const IBitmapStrip& strip, double gearing);

  bool Render(IGraphics& editor) override;
};

/// The frame (1-based) Knob draws for value: truncate(frames * value) limited to 1..frames.
int KnobFrame(int frames, double value) noexcept;
